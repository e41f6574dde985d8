#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One owner per device on the whole computer: the window for a run, a player for its whole
// play, anyone for one transaction. A claim is named by the device itself (the device node a
// port's links lead to; on Windows the COM port), so every drive root and every user meets
// the same one, and the kernel lets it go when its holder ends, however it ends: a lock on a
// file of the host's lock folder (<host root>/run/lock/kxt-generator, else the temporary
// folder) on Linux, a named mutex on Windows. Whoever holds it leaves a description beside
// it that a second party reads to say who holds the device.
namespace platform {

struct ClaimHolder {
    QString program; // "kxt-play", "KXT GENER"
    qint64 pid = 0;  // this process's when taken with none
    QString user;    // this account's when taken with none
    QDateTime since;
    QString port;   // "COM3"
    QString device; // the host device
    QString what;   // what it plays, where it is: free text, one line
    // The same for programs that read it (kxt-play status --json): named values, numbers as
    // numbers; empty when the holder tells none.
    QJsonObject facts;
};

class DeviceClaim {
public:
    ~DeviceClaim();
    DeviceClaim(const DeviceClaim &) = delete;
    DeviceClaim &operator=(const DeviceClaim &) = delete;

    // The claim of `device` for this process, at once; nothing when someone else holds it
    // (`holder`, when given, then says who, as far as its description tells). Claims this
    // process holds already are shared: the device is free again when the last one goes.
    static std::unique_ptr<DeviceClaim> take(const QString &device, const ClaimHolder &me,
                                             ClaimHolder *holder = nullptr);
    // The description of every claim held on this computer now.
    static QList<ClaimHolder> held();
    // Whether anyone holds the claim of `device` now (this process included).
    static bool isHeld(const QString &device);

    // Rewrites this claim's description (what it plays, where it is).
    void describe(const QString &what, const QJsonObject &facts = {});

    // A sentence for a person: who holds the device since when, doing what.
    static QString holderText(const ClaimHolder &holder);

    // What the claims of one device in this process share.
    struct Shared;

private:
    explicit DeviceClaim(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

} // namespace platform

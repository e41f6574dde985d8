#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>
#include <thread>

namespace sim {

// Programs that open serial ports through Qt leave a lock file named by the terminal
// ("LCK..pts_5"). A live program that still holds the lock of a number the kernel has handed
// out again refuses everyone that number, though the terminal behind it is new. The lock of a
// program that is gone (killed, or ended without removing it) is stale: the next opener takes
// it over, so it keeps no number from use.
const QStringList &serialLockFolders();
bool serialLockHeld(const QString &slavePath, const QStringList &folders);

// The device end of a pseudo-terminal: the program under test writes to the slave as to a
// serial port, this object reads the master side and records each command with its time.
// Like the real device it never writes to the line.
//
// A command is what the program hands to the port in one write; bytes that arrive within
// a few milliseconds of each other are taken as one command (real commands are at least
// a second apart, those of tests some tens of milliseconds).
//
// One descriptor of the slave stays open for the object's whole life: otherwise the
// master would see a hang-up each time the program closes the port between transactions.
class PtyDevice : public QObject {
    Q_OBJECT
public:
    struct Received {
        QByteArray bytes;
        double atMs; // since the device was opened
    };

    explicit PtyDevice(QObject *parent = nullptr);
    ~PtyDevice() override;

    bool isOpen() const { return m_master >= 0; }
    // Why the pseudo-terminal could not be opened.
    QString errorString() const { return m_error; }

    // The slave device, e.g. /dev/pts/4.
    QString slavePath() const { return m_slavePath; }

    // Makes `linkPath` a symbolic link to the slave, replacing an existing link (never a
    // file or folder). The link is removed again when the device goes away.
    bool linkAs(const QString &linkPath);
    // The device is unplugged: the pseudo-terminal goes away, its links are left dangling.
    // Its number stays taken until this object goes.
    void hangUp();

    // Every command so far, in order of arrival. Safe from any thread.
    QList<Received> received() const;
    int count() const;

    // Bytes of all the commands so far. Safe from any thread.
    qint64 bytesReceived() const;
    // Every byte so far, in order, whatever the silences between them: what a program in
    // another process sent, which no delay of this object's reader can change. Safe from any
    // thread.
    QByteArray stream() const;
    // Serves Qt events of the calling thread until the bytes so far begin with `expected`.
    // False as soon as they differ from it, or when `timeoutMs` passes first.
    bool waitForStream(const QByteArray &expected, int timeoutMs);
    // Blocks, without serving events, until the commands so far hold at least `n` bytes: what
    // the program wrote has been read and recorded. False when `timeoutMs` passes first.
    bool waitForBytes(qint64 n, int timeoutMs) const;
    // Serves Qt events of the calling thread (the program under test may run in it)
    // until at least `n` commands have arrived; false when `timeoutMs` passes first. Only
    // for a test that times the commands itself: a late reader takes two commands a few
    // milliseconds apart as one.
    bool waitForCount(int n, int timeoutMs);

    // Milliseconds since the device was opened, on the clock of Received::atMs.
    double elapsedMs() const;

signals:
    // Emitted in the object's thread for each command, in order.
    void commandReceived(const QByteArray &bytes, double atMs);

private:
    void readLoop();
    void stopReader();
    void record(const QByteArray &bytes, double atMs);

    int m_master = -1;
    int m_slave = -1; // held open, never read
    int m_wake[2] = {-1, -1};
    QString m_slavePath;
    QString m_error;
    QStringList m_links;
    QElapsedTimer m_clock;

    mutable std::mutex m_mutex;
    QList<Received> m_received;
    QByteArray m_stream;
    std::thread m_reader;
};

} // namespace sim

#pragma once
// Where a play that was cut off (device lost, the player killed) stands, kept on drive C per
// port, so that a later play can go on from the next tick instead of from the start.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace player {

struct Checkpoint {
    QString file;        // the program file, an absolute host path
    QByteArray sha256;   // of its bytes when the play began, in hex
    QList<int> programs; // the programs of the play, by number in the list, in play order
    int repeat = 1;      // passes through them
    bool newFirmware = false;
    QString client; // the client file, an absolute host path; empty without one
    // Where the play stands: pass (from 1), position in `programs` (from 0), the program line
    // (from 1) and the whole ticks of that program's run already played.
    int pass = 1;
    int index = 0;
    int line = 1;
    qint64 tick = 0;

    friend bool operator==(const Checkpoint &, const Checkpoint &) = default;
};

// The folder of the players' checkpoints, claims and work files on drive C.
QString playerFolder();

// The name a port's files take in that folder: "COM3", or the device path with every character
// but letters, digits, '.', '-' and '_' turned into '_' ("/dev/ttyUSB0" -> "_dev_ttyUSB0"), so
// a port argument never names a file elsewhere.
QString portKey(const QString &port);

// Windows path of a port's checkpoint.
QString checkpointFile(const QString &port);

// Written whole (beside it, then renamed), so a kill never leaves half a checkpoint.
// Throws platform::IoError.
void writeCheckpoint(const QString &windowsPath, const Checkpoint &checkpoint);
// Nothing when the file is missing; throws platform::IoError when it is not a checkpoint.
std::optional<Checkpoint> readCheckpoint(const QString &windowsPath);

} // namespace player

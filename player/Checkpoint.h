#pragma once
// Where a play that was cut off (device lost, the player killed) stands, kept on drive C per
// port, so that a later play can go on from the next tick instead of from the start.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace player {

// How far the program at the checkpoint's place has come, so that a play that goes on does
// only what is left: a program whose lines were all sent is never played again, its end codes
// go out again only when they may not have, and its protocol entry is written once.
enum class Stage {
    Playing,   // its lines are going out; line and tick say where
    LinesDone, // every line sent; the end codes may not have gone out
    EndSent,   // the end codes sent; the protocol entry may still be open
    Done,      // the whole play is over: nothing is left to go on with
};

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
    Stage stage = Stage::Playing;
    // The player's work copy of the protocol holds this program's entry, opened and not yet
    // finished: a play that goes on finishes that one rather than writing another.
    bool entryOpen = false;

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
// Nothing when the file is missing; throws platform::IoError when it is not a checkpoint or
// one of its numbers cannot be (a pass beyond the repeats, a place past the programs, an
// unknown firmware or stage). A checkpoint written before stages were kept is one of a
// program that is playing.
std::optional<Checkpoint> readCheckpoint(const QString &windowsPath);

// The most passes a play makes.
inline constexpr int mostRepeats = 999;

} // namespace player

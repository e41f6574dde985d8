#pragma once
// kxt-play: program files listed, planned and played on the device without a window, with the
// window's commands (the run plan) and the window's pacing.
#include "clients/ClientFile.h"
#include "playback/ProgramFile.h"
#include "playback/Run.h"
#include "player/Checkpoint.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace player {

// A file, program, port or client the player cannot use: one line for standard error, and the
// player ends with 1 before it writes anything.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit Failure(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// The language kxt-play speaks: the drive's (its language file, else the desktop's). A drive C
// that is not there yet has no language file, and is not made just to learn that.
int drivesLanguage();

// Says `text` on standard error as one line "kxt-play: text", its control characters shown
// so that they cannot steer the terminal.
void tell(const QString &text);

// The host path of a file given on the command line: a host path (from the current folder) or
// one of the program's own Windows forms, C:\... on drive C and Z:\... for any host path, as
// the window shows them.
QString hostPathOf(const QString &argument);

struct LoadedFile {
    QString hostPath; // absolute
    QStringList lines;
    QByteArray sha256; // hex, of the file's bytes
    QString soborJm;
    playback::ProgramList list;
};
// Reads a program file as the window does (code page, byte-order marks, any line ends).
LoadedFile loadFile(const QString &path);

struct Program {
    int number = 0;    // in the list, from 1
    QString entry;     // the list's text
    QStringList lines; // heading, then the data lines
    playback::HeadingRow heading;
    std::optional<qint32> seconds; // the block total; nothing when a time field is unreadable
};
Program programOf(const LoadedFile &file, int number);
// A program named by its number in the list or by its name (the list's text, blanks around it
// ignored, or the text between the heading's brackets).
int findProgram(const LoadedFile &file, const QString &which);

// A client file read and checked: one that is missing, a folder, a program file, far too large
// to be one, or names no protocol file (or one elsewhere) raises Failure.
clients::StoredClient readClient(const QString &path);
inline constexpr qint64 mostClientFileBytes = 1 << 20;

// A program of the list: the total its countdown counts, and how long a run of it with the
// list's firmware really takes (without a protocol entry), in whole seconds; nothing where a
// line cannot be read.
struct ListedProgram {
    int number = 0;
    QString entry; // the list's text
    QString name;  // what PROGRAM names it by
    std::optional<qint32> seconds;
    std::optional<qint64> runSeconds;
};
QList<ListedProgram> listedPrograms(const LoadedFile &file, bool newFirmware);

// "number TAB list entry TAB block total TAB real length" for each program: the block total as
// the program writes it (CasPrevod), the real length as h:mm:ss. A question mark where a line
// cannot be read.
QStringList listText(const LoadedFile &file, bool newFirmware);
// The same as one JSON object: the file, the firmware and each program with its number, entry,
// name, seconds and runSeconds (null where a line cannot be read).
QJsonObject listJson(const LoadedFile &file, bool newFirmware);

// The light settings of drive C as the window uses them for a run just after a file was opened:
// light mode "predefined", every light switch on.
playback::RunSettings runSettings(bool newFirmware, bool zrtrin);
// Whether drive C says the device has the new firmware.
bool newFirmwareByDefault();

// The run plan. Throws Failure on an unreadable line.
playback::RunPlan planOf(const Program &program, const playback::RunSettings &settings);
// "tick TAB command TAB meaning TAB seconds" a line: the tick of the program's countdown it goes
// out in, and when it really goes out (`times`, the plan's), in seconds since the run began,
// with one decimal. With `hidden` (a program whose frequencies the window hides), its lines'
// commands are not shown, only when they go out.
QStringList planText(const playback::RunPlan &plan, const playback::RunTimes &times,
                     bool hidden = false);
// The same as one JSON object: the program, whether its frequencies are hidden, its ticks and
// real length, and each command with its tick, line, command, meaning and atSeconds; a hidden
// program's line commands have neither command nor meaning.
QJsonObject planJson(const Program &program, const playback::RunPlan &plan,
                     const playback::RunTimes &times, bool newFirmware, bool hidden);

// Raises Failure when the checkpoint's place cannot be one of `file`: a program it has not,
// a line or tick past the program's.
void checkPlace(const Checkpoint &checkpoint, const LoadedFile &file);

struct PlayRequest {
    QString port; // "COM3" or a device path
    LoadedFile file;
    QList<int> programs;
    int repeat = 1;
    bool newFirmware = false;
    QString client; // host path of a client file; empty without one
    std::optional<Checkpoint> resumeFrom;
    // A play cut off on this port is kept unless the user says to start anew (--replace).
    bool replaceCutOff = false;
};
// Plays and gives the exit code: 0 played to the end, 1 the port failed, 128 + the signal when
// stopped by SIGINT or SIGTERM. Throws Failure before anything was sent or written.
int play(const PlayRequest &request);

// "COM3" for COM3 / com3 (1 to 99), a device path as given; empty for anything else.
QString portArgument(const QString &text);
// The window's port: COM_Nr.dat's number, else COM3.
QString defaultPort();

// The plays that hold a device on this computer now, one line each: port, device, program,
// who since when, what it plays and where it is. "no play is running" when none does.
QStringList statusText();
// The same as one JSON object: "plays", each with its port, device, program, user, pid, since
// and what; a player's also with the file, program, line and seconds left it plays.
QJsonObject statusJson();

// kxt-play ports: "COMn TAB device TAB what it is" for each port number that names a device,
// the default port said so (and said when no device answers to it), and every USB serial
// adapter no number reaches. One line saying so when no number reaches a device. Gives the exit
// code in `code`: 0 when a number reaches a device, 1 when none does.
QStringList portsText(int &code);
// Ends the play on `port` as Stop does (its holder hears SIGTERM) and waits up to
// `waitMs` for it to let the device go. Raises Failure when no play holds the port's device,
// the window holds it, or the play would not end (or cannot be reached, on Windows).
void stopPlay(const QString &port, int waitMs = 60000);

} // namespace player

#pragma once
#include "platform/Translations.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

#include <utility>

class QCommandLineParser;

// The programs' command line, read before any application object exists: --help and
// --version answer without a display and without touching a file or the port, and a
// mistake is refused the same way.
namespace platform {

// What a program takes on its command line and how it introduces itself.
struct CommandLineTerms {
    QString program;                   // the name the answers start with ("ZRTherapy")
    QString description;               // what --help says the program is, below the usage
    QList<QCommandLineOption> options; // the program's own, besides --help and --version
    // Accept the options a Qt GUI application takes for itself (-platform, -style ...), so
    // that they reach it.
    bool guiOptions = false;
    // The words that follow the options in the usage line ("COMMAND FILE ..."); a program
    // that names them takes positional arguments, which stay in the parser for it to judge.
    QString arguments;
    // The commands among those arguments, each as typed ("list FILE") with what it does, and
    // a line below them that says what their words stand for.
    QList<std::pair<QString, QString>> commands;
    QString commandsNote;
    // The program paces what it does by $ZRT_TIME_SCALE: a value it cannot use is refused
    // before it starts, rather than played at another pace than asked for.
    bool paced = false;
    // The language the help and the refusals speak (a catalogue index): the one the program
    // speaks to its user, and its description and options are written in.
    int language = english;
};

struct CommandLineAnswer {
    enum Kind {
        Run,       // the program goes on: its own options are in the parser
        Help,      // `text` for standard output, exit 0
        Version,   // `text` for standard output, exit 0
        Refused,   // `text`, one line, for standard error, exit 2
        NoDisplay, // `text`, one line, for standard error, exit 1: no desktop to show a window on
    } kind = Run;
    QString text;
    // A refusal that a program with windows also shows in a message box, since whoever started
    // it from a menu sees no standard error: there is a display to show it on.
    bool worthAWindow = false;
};

// The program's version, as the build gives it ("1.6.04").
QString programVersion();

// Reads `arguments` (argv, the program's path first) into `parser`.
CommandLineAnswer readCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                  const CommandLineTerms &terms);

// The line that refuses a command line: "kxt-play: what; try --help", in `language`.
QString refusalText(const QString &program, const QString &what, int language);

// Prints a Help, Version or Refused answer where it belongs and gives the exit code;
// -1 for Run.
int answerCommandLine(const CommandLineAnswer &answer);

// argv as text (the locale's 8-bit encoding, as QCoreApplication reads it).
QStringList argumentList(int argc, char *argv[]);

// Writes `text` to standard output or standard error as the reader sees it: a Windows console
// is written in UTF-16, since the code page of its window is seldom the one the programs'
// 8-bit text is in (Czech and Russian letters would come out as others); a file, a pipe or a
// Unix terminal gets the 8-bit text, UTF-8 on Linux, or UTF-8 itself with `utf8`.
void writeText(std::FILE *stream, const QString &text, bool utf8 = false);

// Standard error is a terminal (a person reads it as it comes), not a file or a pipe.
bool standardErrorIsTerminal();

// The width of the terminal standard error shows in, in columns (the console's window on
// Windows); 0 when it is no terminal or will not say.
int terminalColumns();

// `text` as a terminal may show it: control characters (below 0x20 but TAB, DEL, and the C1
// controls 0x80 to 0x9F) written as \xHH, so that the bytes of a file or a variable can
// neither move the cursor, clear the screen nor cut the line they are shown in.
QString printable(const QString &text);

// Before a graphical application object that only draws (pictures to files, nothing shown):
// where the host needs a display for that, its platform draws without one. Windows draws
// with its own fonts and needs none.
void drawWithoutDisplay();

// From here on, what the program makes on drive C is its user's alone (files 0600, folders
// 0700): clients, protocols and checkpoints are health data. Windows keeps a user's files
// private by their folders' rights already.
void keepNewFilesPrivate();

} // namespace platform

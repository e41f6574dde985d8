#include "platform/CommandLine.h"

#include "platform/Codepage.h"
#include "platform/Texts.h"
#include "platform/TimeScale.h"
#include "platform/Translations.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// What QGuiApplication, QApplication and the X11 platform take from the command line. They
// are accepted here and left in argv for the application object to consume.
QList<QCommandLineOption> guiApplicationOptions() {
    QList<QCommandLineOption> options;
    const char *withValue[] = {"platform",        "platformpluginpath",
                               "platformtheme",   "plugin",
                               "qwindowgeometry", "qwindowtitle",
                               "qwindowicon",     "geometry",
                               "title",           "icon",
                               "display",         "name",
                               "session",         "style",
                               "stylesheet",      "visual",
                               "qmljsdebugger"};
    const char *flags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    }
    return options;
}

// The argument as the user typed it for the first unknown option the parser met.
QString typedOption(const QStringList &arguments, const QString &name) {
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--")) break;
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        bare = bare.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1Char('-')) && bare == name) return argument;
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString refusal(const CommandLineTerms &terms, const QString &what) {
    return QStringLiteral("%1: %2; try --help").arg(terms.program, what);
}

} // namespace

QString programVersion() {
    return QStringLiteral(KXT_VERSION);
}

QStringList argumentList(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
#ifndef Q_OS_WIN
        // A file name copied from Windows keeps its code page's bytes, which UTF-8 cannot
        // read: taken in that code page, the host layer finds the file by the same bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(QByteArrayView(argv[i]));
        // (Qt reads every 8-bit text of a Unix host as UTF-8.)
        if (utf8.hasError()) {
            arguments.append(fromCodePage(QByteArray(argv[i])));
            continue;
        }
#endif
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

CommandLineAnswer readCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                  const CommandLineTerms &terms) {
    // Qt's own options come with one dash and whole words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(terms.description);
    // Not addHelpOption(): its --help-all lists Qt's options, which takes an application object.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions(terms.options);
    if (terms.guiOptions) parser.addOptions(guiApplicationOptions());

    const bool parsed = parser.parse(arguments);
    // Help and version win over any mistake beside them, as users expect.
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name. The usage
        // names the program as it was called (kxt-generator-setup, a link to Setup), so that
        // the line can be typed as it reads.
        QString calledAs = QFileInfo(arguments.value(0)).fileName();
        if (calledAs.isEmpty()) calledAs = terms.program;
        QString text = parser.helpText();
        const qsizetype endOfUsage = text.indexOf(QLatin1Char('\n'));
        QString usage = QStringLiteral("Usage: %1 [options]").arg(calledAs);
        if (!terms.arguments.isEmpty()) usage += QLatin1Char(' ') + terms.arguments;
        text.replace(0, endOfUsage, usage);
        return {CommandLineAnswer::Help, text};
    }
    if (parser.isSet(version))
        return {CommandLineAnswer::Version,
                QStringLiteral("%1 %2\n").arg(terms.program, programVersion())};
    if (!parser.unknownOptionNames().isEmpty())
        return {CommandLineAnswer::Refused,
                refusal(terms, QStringLiteral("unknown option '%1'")
                                   .arg(typedOption(arguments,
                                                    parser.unknownOptionNames().constFirst())))};
    if (!parsed) {
        // "Missing value after '--port'." as one clause of our line.
        QString what = parser.errorText();
        if (what.endsWith(QLatin1Char('.'))) what.chop(1);
        if (!what.isEmpty()) what[0] = what[0].toLower();
        return {CommandLineAnswer::Refused, refusal(terms, what)};
    }
    if (terms.arguments.isEmpty() && !parser.positionalArguments().isEmpty())
        return {CommandLineAnswer::Refused,
                refusal(terms, QStringLiteral("unexpected argument '%1'")
                                   .arg(parser.positionalArguments().constFirst()))};
    bool noDisplay = false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    noDisplay = terms.guiOptions && !parser.isSet(QStringLiteral("platform")) &&
                !parser.isSet(QStringLiteral("display")) &&
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                qEnvironmentVariableIsEmpty("DISPLAY") &&
                qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
    if (terms.paced) {
        if (const QString problem = timeScaleProblem(terms.program); !problem.isEmpty())
            return {CommandLineAnswer::Refused, problem, terms.guiOptions && !noDisplay};
    }
    // Without a display Qt aborts the program with advice to reinstall it; the person (or the
    // service) that started it needs to hear what is missing instead.
    if (noDisplay)
        return {CommandLineAnswer::NoDisplay,
                // Before any language file is read: the desktop's language is what is known.
                text(TextId::NoDisplay, desktopLanguage()).arg(terms.program)};
    return {};
}

int answerCommandLine(const CommandLineAnswer &answer) {
    switch (answer.kind) {
    case CommandLineAnswer::Run:
        return -1;
    case CommandLineAnswer::Help:
    case CommandLineAnswer::Version:
        std::fputs(answer.text.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return 0;
    case CommandLineAnswer::Refused:
        std::fprintf(stderr, "%s\n", answer.text.toLocal8Bit().constData());
        return 2;
    case CommandLineAnswer::NoDisplay:
        std::fprintf(stderr, "%s\n", answer.text.toLocal8Bit().constData());
        return 1;
    }
    return -1;
}

bool standardErrorIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

int terminalColumns() {
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO console;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &console)) return 0;
    return console.srWindow.Right - console.srWindow.Left + 1;
#else
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
#endif
}

QString printable(const QString &text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool control = (code < 0x20 && code != u'\t') || (code >= 0x7F && code <= 0x9F);
        if (control)
            shown += QStringLiteral("\\x%1").arg(QString::number(code, 16).toUpper(), 2,
                                                 QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void drawWithoutDisplay() {
#ifndef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

void keepNewFilesPrivate() {
#ifndef Q_OS_WIN
    ::umask(077);
#endif
}

} // namespace platform

#include "platform/CommandLine.h"

#include "platform/Codepage.h"
#include "platform/Texts.h"
#include "platform/TimeScale.h"
#include "platform/Translations.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <utility>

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
    return refusalText(terms.program, what, terms.language);
}

// How wide the help's lines are at most: a terminal's 80 columns, less one, as Qt's parser
// keeps them.
constexpr qsizetype helpWidth = 79;

// `text` broken at blanks into lines of at most `width` characters (a word longer than that
// stands on a line of its own).
QStringList wrapped(const QString &text, qsizetype width) {
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

// Names, then what they do in a column beside them, wrapped before the 80th column, as Qt's
// parser lays out options; names too wide for the column push their text onto the next line.
QString columns(const QList<std::pair<QString, QString>> &entries) {
    constexpr qsizetype widestColumn = 30;
    qsizetype namesWidth = 0;
    for (const auto &entry : entries)
        if (entry.first.size() <= widestColumn)
            namesWidth = std::max(namesWidth, entry.first.size());
    const qsizetype indent = 2 + namesWidth + 2;
    QString laidOut;
    for (const auto &[names, description] : entries) {
        QString lead = QStringLiteral("  ") + names;
        if (lead.size() > indent - 2) {
            laidOut += lead + QLatin1Char('\n');
            lead.clear();
        }
        const QStringList lines = wrapped(description, helpWidth - indent);
        for (qsizetype i = 0; i < lines.size(); ++i)
            laidOut +=
                (i == 0 ? lead : QString()).leftJustified(indent) + lines.at(i) + QLatin1Char('\n');
        if (lines.isEmpty() && !lead.isEmpty()) laidOut += lead + QLatin1Char('\n');
    }
    return laidOut;
}

// The help laid out as Qt's parser does, but in the program's language: the parser's own words
// are English.
QString helpText(const CommandLineTerms &terms, const QString &calledAs,
                 const QList<QCommandLineOption> &options) {
    QString usage = text(TextId::HelpUsage, terms.language).arg(calledAs);
    if (!terms.arguments.isEmpty()) usage += QLatin1Char(' ') + terms.arguments;
    QString help = usage + QLatin1Char('\n');
    for (const QString &paragraph : terms.description.split(QLatin1Char('\n')))
        help += wrapped(paragraph, helpWidth).join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!terms.commands.isEmpty()) {
        help += QLatin1Char('\n') + text(TextId::HelpCommands, terms.language) + QLatin1Char('\n') +
                columns(terms.commands);
        if (!terms.commandsNote.isEmpty())
            help +=
                wrapped(terms.commandsNote, helpWidth).join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    QList<std::pair<QString, QString>> entries;
    for (const QCommandLineOption &option : options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp) continue;
        QStringList names;
        for (const QString &name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString shown = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) shown += QStringLiteral(" <%1>").arg(option.valueName());
        entries.append({shown, option.description()});
    }
    return help + QLatin1Char('\n') + text(TextId::HelpOptions, terms.language) +
           QLatin1Char('\n') + columns(entries);
}

// Qt's parser says what it could not read in English, naming the option: the same in the
// program's language.
QString parseProblem(const QCommandLineParser &parser, int language) {
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString error = parser.errorText();
    if (const QRegularExpressionMatch match = missing.match(error); match.hasMatch())
        return text(TextId::MissingValue, language).arg(match.captured(1));
    if (const QRegularExpressionMatch match = unexpected.match(error); match.hasMatch())
        return text(TextId::UnexpectedValue, language).arg(match.captured(1));
    QString what = error;
    if (what.endsWith(QLatin1Char('.'))) what.chop(1);
    if (!what.isEmpty()) what[0] = what[0].toLower();
    return what;
}

} // namespace

QString refusalText(const QString &program, const QString &what, int language) {
    return text(TextId::TryHelp, language).arg(program, what);
}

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
        text(TextId::HelpOptionHelp, terms.language));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     text(TextId::HelpOptionVersion, terms.language));
    const QList<QCommandLineOption> shown = QList{help, version} + terms.options;
    parser.addOptions(shown);
    if (terms.guiOptions) parser.addOptions(guiApplicationOptions());

    const bool parsed = parser.parse(arguments);
    // Help and version win over any mistake beside them, as users expect.
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name. The usage
        // names the program as it was called (kxt-generator-setup, a link to Setup), so that
        // the line can be typed as it reads.
        QString calledAs = QFileInfo(arguments.value(0)).fileName();
        if (calledAs.isEmpty()) calledAs = terms.program;
        return {CommandLineAnswer::Help, helpText(terms, calledAs, shown)};
    }
    if (parser.isSet(version))
        return {CommandLineAnswer::Version,
                QStringLiteral("%1 %2\n").arg(terms.program, programVersion())};
    if (!parser.unknownOptionNames().isEmpty())
        return {CommandLineAnswer::Refused,
                refusal(terms, text(TextId::UnknownOption, terms.language)
                                   .arg(typedOption(arguments,
                                                    parser.unknownOptionNames().constFirst())))};
    if (!parsed)
        return {CommandLineAnswer::Refused, refusal(terms, parseProblem(parser, terms.language))};
    if (terms.arguments.isEmpty() && !parser.positionalArguments().isEmpty())
        return {CommandLineAnswer::Refused,
                refusal(terms, text(TextId::UnexpectedArgument, terms.language)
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
        if (const QString problem = timeScaleProblem(terms.program, terms.language);
            !problem.isEmpty())
            return {CommandLineAnswer::Refused, problem, terms.guiOptions && !noDisplay};
    }
    // Without a display Qt aborts the program with advice to reinstall it; the person (or the
    // service) that started it needs to hear what is missing instead.
    if (noDisplay)
        return {CommandLineAnswer::NoDisplay,
                text(TextId::NoDisplay, terms.language).arg(terms.program)};
    return {};
}

int answerCommandLine(const CommandLineAnswer &answer) {
    switch (answer.kind) {
    case CommandLineAnswer::Run:
        return -1;
    case CommandLineAnswer::Help:
    case CommandLineAnswer::Version:
        writeText(stdout, answer.text);
        std::fflush(stdout);
        return 0;
    case CommandLineAnswer::Refused:
        writeText(stderr, answer.text + QLatin1Char('\n'));
        return 2;
    case CommandLineAnswer::NoDisplay:
        writeText(stderr, answer.text + QLatin1Char('\n'));
        return 1;
    }
    return -1;
}

void writeText(std::FILE *stream, const QString &text, bool utf8) {
#ifdef Q_OS_WIN
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
                      &written, nullptr);
        return;
    }
#endif
    std::fputs((utf8 ? text.toUtf8() : text.toLocal8Bit()).constData(), stream);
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

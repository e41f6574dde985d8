// kxt-play list FILE | plan FILE PROGRAM | plot FILE PROGRAM -o OUT | play FILE PROGRAM... |
// check FILE... | import FILE -o OUT | status | stop --port COMn | ports
// Plays therapy programs on the device without a window: the window's commands at the
// window's pace, one player per port.
#include "player/Check.h"
#include "player/Player.h"
#include "player/PlayerTexts.h"

#include "platform/CommandLine.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "platform/Translations.h"
#include "timeline/Timeline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using player::PlayerText;
using player::say;

// Everything printed may hold bytes of a file or an argument: shown so that none of them can
// steer the terminal.
int refuse(const QString &what) {
    // Refusals end with 2, for a command line that cannot be used as typed; failed() gives 1, for
    // work that was tried and did not succeed. The line break is added after printable() has run,
    // so it is not among the characters shown.
    platform::writeText(stderr, platform::printable(platform::refusalText(
                                    QStringLiteral("kxt-play"), what, platform::textLanguage())) +
                                    u'\n');
    return 2;
}

// Callers pass the first positional argument beyond what the command takes, so the user sees which
// word was too much.
QString unexpectedArgument(const QString &argument) {
    return platform::text(platform::TextId::UnexpectedArgument).arg(argument);
}

// The flush comes once, after the last line, so that a reader on a pipe has the whole answer
// before the program goes on or ends.
void print(const QStringList &lines) {
    for (const QString &line : lines)
        platform::writeText(stdout, platform::printable(line) + u'\n');
    std::fflush(stdout);
}

// One document, in UTF-8 as JSON is read. Its writer escapes the controls below 0x20; DEL and
// the C1 controls, which a terminal may obey as well, are escaped here, inside the strings
// where alone they can stand.
void printJson(const QJsonObject &object) {
    // Decoded to UTF-16 first, because in UTF-8 a C1 control is two bytes and could not be told
    // apart by looking at single ones.
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x7F && c.unicode() <= 0x9F)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // The indented form already ends with a line break, so none is added here, unlike in print().
    platform::writeText(stdout, shown, true);
    std::fflush(stdout);
}

// Failure stores its text as UTF-8 (toStdString), so it is decoded as UTF-8 again here.
int failed(const char *what) {
    player::tell(QString::fromUtf8(what));
    return 1;
}

} // namespace

// The command line is judged first, and most refusals come before any program file is opened.
// import, check, status, stop and ports each finish in a block of their own; list, plan, plot and
// play share the rest. Exit codes: 2 for a refused command line, 1 for a Failure or an
// input/output error, otherwise what the command itself gives.
int main(int argc, char *argv[]) {
    // Everything it says, its help included, in the language of the drive it plays for.
    const int language = player::drivesLanguage();
    // Must stand before the options are built: each one takes its help text when it is
    // constructed, so a language set later would not reach them.
    platform::useLanguage(language);
    // The third argument names a value, and that is what makes an option take one. --resume,
    // --replace and --json have no such name and are plain switches, asked about with isSet()
    // alone.
    const QCommandLineOption portOption(QStringLiteral("port"), player::text(PlayerText::HelpPort),
                                        QStringLiteral("COMn|DEVICE"));
    const QCommandLineOption clientOption(
        QStringLiteral("client"), player::text(PlayerText::HelpClient), QStringLiteral("FILE"));
    const QCommandLineOption repeatOption(
        QStringLiteral("repeat"), player::text(PlayerText::HelpRepeat), QStringLiteral("N"));
    const QCommandLineOption firmwareOption(QStringLiteral("firmware"),
                                            player::text(PlayerText::HelpFirmware),
                                            QStringLiteral("old|new"));
    const QCommandLineOption resumeOption(QStringLiteral("resume"),
                                          player::text(PlayerText::HelpResume));
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
                                           player::text(PlayerText::HelpReplace));
    // The short name comes first and the long one last; optionNotFor() relies on that order to
    // name the long form.
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          player::text(PlayerText::HelpOutput),
                                          QStringLiteral("OUT"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        say(PlayerText::HelpSize, QStringLiteral("%1x%2")
                                      .arg(timeline::defaultPictureSize.width())
                                      .arg(timeline::defaultPictureSize.height())),
        QStringLiteral("WxH"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), player::text(PlayerText::HelpJson));
    platform::CommandLineTerms terms;
    terms.program = QStringLiteral("kxt-play");
    terms.description = player::text(PlayerText::HelpAbout);
    // These entries describe the commands; the words themselves are compared again further down. A
    // new command needs both an entry here and a place in those comparisons.
    terms.commands = {
        {QStringLiteral("list FILE"), player::text(PlayerText::HelpList)},
        {QStringLiteral("plan FILE PROGRAM"), player::text(PlayerText::HelpPlan)},
        {QStringLiteral("plot FILE PROGRAM -o OUT [--size WxH]"),
         player::text(PlayerText::HelpPlot)},
        {QStringLiteral("play FILE PROGRAM..."), player::text(PlayerText::HelpPlay)},
        {QStringLiteral("check FILE..."), player::text(PlayerText::HelpCheck)},
        {QStringLiteral("import FILE -o OUT"), player::text(PlayerText::HelpImport)},
        {QStringLiteral("status"), player::text(PlayerText::HelpStatus)},
        {QStringLiteral("stop --port COMn"), player::text(PlayerText::HelpStop)},
        {QStringLiteral("ports"), player::text(PlayerText::HelpPorts)},
    };
    terms.commandsNote = player::text(PlayerText::HelpProgramIs);
    terms.options = {portOption,    clientOption, repeatOption, firmwareOption, resumeOption,
                     replaceOption, outputOption, sizeOption,   jsonOption};
    terms.arguments = QStringLiteral(
        "list|plan|plot|play FILE [PROGRAM...] | check FILE... | import FILE -o OUT | status "
        "| stop | ports");
    terms.paced = true;
    terms.language = language;
    QCommandLineParser parser;
    // The arguments come from argc and argv directly, since no application object exists yet. The
    // parser is filled by this call and is asked for values until the end of main.
    const platform::CommandLineAnswer answer =
        platform::readCommandLine(parser, platform::argumentList(argc, argv), terms);
    // A code of 0 or more means the command line has been dealt with and the program ends with it;
    // a negative one means there is a command to carry out.
    if (const int code = platform::answerCommandLine(answer); code >= 0) return code;

    // Stands ahead of every branch that can write a file, import and plot included.
    platform::keepNewFilesPrivate();
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return refuse(player::text(PlayerText::CommandMissing));
    // Taking the command off leaves only its own arguments: FILE at index 0 and the programs from
    // index 1. The check for an empty list has to come first, as takeFirst() needs an element.
    const QString command = arguments.takeFirst();
    const bool status = command == QLatin1String("status");
    const bool stopping = command == QLatin1String("stop");
    const bool checking = command == QLatin1String("check");
    const bool importing = command == QLatin1String("import");
    const bool listingPorts = command == QLatin1String("ports");
    // Every other word is refused here, so once plot, list and plan have returned below, the
    // command can only be play and is not tested again.
    if (command != QLatin1String("list") && command != QLatin1String("plan") &&
        command != QLatin1String("plot") && command != QLatin1String("play") && !status &&
        !stopping && !checking && !importing && !listingPorts)
        return refuse(say(PlayerText::UnknownCommand, command));
    const bool playing = command == QLatin1String("play");
    for (const QCommandLineOption *option :
         {&clientOption, &repeatOption, &resumeOption, &replaceOption})
        if (!playing && parser.isSet(*option))
            return refuse(say(PlayerText::OptionForPlay, option->names().constFirst()));
    // stop needs a port to know which play to end, and play needs one to play on; the other
    // commands take none.
    if (!playing && !stopping && parser.isSet(portOption))
        return refuse(player::text(PlayerText::PortForPlayAndStop));
    const bool json = parser.isSet(jsonOption);
    if (json && command != QLatin1String("list") && command != QLatin1String("plan") && !status &&
        !checking)
        return refuse(player::text(PlayerText::JsonFor));
    // Gives the exit code as well as the message, so callers return its result directly. For the
    // output option it names "output", the last of its names, not "o".
    const auto optionNotFor = [&](const QCommandLineOption &option) {
        return refuse(say(PlayerText::OptionNotFor, option.names().constLast(), command));
    };
    if (importing) {
        for (const QCommandLineOption *option : {&firmwareOption, &sizeOption})
            if (parser.isSet(*option)) return optionNotFor(*option);
        // With a size other than 1 the list is either empty or has at least two entries, so at(1)
        // exists and is the first argument too many.
        if (arguments.size() != 1)
            return refuse(arguments.isEmpty() ? player::text(PlayerText::ImportNeedsFile)
                                              : unexpectedArgument(arguments.at(1)));
        // An empty value covers both a missing -o and one given with an empty name.
        if (parser.value(outputOption).isEmpty())
            return refuse(player::text(PlayerText::ImportNeedsOutput));
        // Only one application object may exist at a time. Each of the early branches makes its
        // own and returns from inside the block, before the shared one further down is created.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
        QStringList out;
        const int code = player::importFile(arguments.first(), parser.value(outputOption),
                                            platform::textLanguage(), out);
        print(out);
        return code;
    }
    if (checking) {
        for (const QCommandLineOption *option : {&firmwareOption, &outputOption, &sizeOption})
            if (parser.isSet(*option)) return optionNotFor(*option);
        if (arguments.isEmpty()) return refuse(player::text(PlayerText::CheckNeedsFiles));
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
        const QList<player::FileCheck> checked = player::checkedFiles(arguments);
        if (json)
            printJson(player::checkJson(checked, platform::textLanguage()));
        else
            print(player::checkText(checked, platform::textLanguage()));
        // The exit code comes from the same results that were printed, so text and JSON output end
        // with the same code.
        return player::checkExitCode(checked);
    }
    if (status || stopping || listingPorts) {
        for (const QCommandLineOption *option : {&firmwareOption, &outputOption, &sizeOption})
            if (parser.isSet(*option)) return optionNotFor(*option);
        if (!arguments.isEmpty()) return refuse(unexpectedArgument(arguments.first()));
        if (stopping && !parser.isSet(portOption))
            return refuse(player::text(PlayerText::StopNeedsPort));
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
        // One handler for all three commands: whatever standard exception they raise becomes a
        // line on standard error and exit code 1.
        try {
            if (listingPorts) {
                // portsText() sets the code: 0 when a port number reaches a device, 1 when none
                // does. The list is printed in both cases.
                int code = 0;
                print(player::portsText(code));
                return code;
            }
            if (status) {
                if (json)
                    printJson(player::statusJson());
                else
                    print(player::statusText());
            } else {
                // The port is put in its normal form, so "com3" is handled and reported as COM3.
                // An empty result means it was no port at all, which is a refusal (2) and not a
                // failure (1).
                const QString port = player::portArgument(parser.value(portOption));
                if (port.isEmpty())
                    return refuse(say(PlayerText::BadPort, parser.value(portOption)));
                // Waits up to a minute, the default, for the play to let the device go, and throws
                // when it does not. The message below is therefore reached only after the play has
                // ended.
                player::stopPlay(port);
                print({say(PlayerText::PlayEnded, port)});
            }
            return 0;
        } catch (const std::exception &error) {
            return failed(error.what());
        }
    }
    const bool plotting = command == QLatin1String("plot");
    if (!plotting && parser.isSet(outputOption))
        return refuse(player::text(PlayerText::OutputForPlotAndImport));
    if (!plotting && parser.isSet(sizeOption)) return refuse(player::text(PlayerText::SizeForPlot));
    // Empty only when --size was given and could not be read as an allowed size. The commands that
    // do not draw get the default, which they never use.
    const std::optional<QSize> size = parser.isSet(sizeOption)
                                          ? timeline::pictureSizeOf(parser.value(sizeOption))
                                          : timeline::defaultPictureSize;
    if (!size)
        return refuse(say(PlayerText::SizeNotASize, QString::number(timeline::smallestPictureSide),
                          QString::number(timeline::largestPictureSide), parser.value(sizeOption)));
    const QString output = parser.value(outputOption);
    // The picture's format follows from the ending of the output name, so a name without a known
    // ending is refused before the program file is read. The kinds are listed with dots: two kinds
    // a and b read ".a, .b".
    if (plotting && timeline::pictureKindOf(output).isEmpty()) {
        const QString kinds =
            QLatin1Char('.') + timeline::pictureKinds().join(QStringLiteral(", ."));
        return refuse(output.isEmpty() ? say(PlayerText::PlotNeedsOutput, kinds)
                                       : say(PlayerText::PictureEnding, kinds, output));
    }
    // These four settings are kept in the checkpoint, and a second value could contradict it.
    // --port stays allowed, because it chooses which checkpoint is read.
    const bool resume = parser.isSet(resumeOption);
    if (resume)
        for (const QCommandLineOption *option :
             {&clientOption, &repeatOption, &firmwareOption, &replaceOption})
            if (parser.isSet(*option))
                return refuse(say(PlayerText::ResumeTakesAll, option->names().constFirst()));
    // Also the index of the first argument too many: "list a.txt 3" has wanted 1, and at(1) is the
    // "3" that gets reported. play has no upper limit, since it takes any number of programs.
    const qsizetype wanted = command == QLatin1String("list") ? 1 : 2;
    // A play that goes on needs nothing: the checkpoint names its file and programs.
    if (!resume && arguments.size() < wanted)
        return refuse(player::text(wanted == 1 ? PlayerText::FileMissing
                                               : PlayerText::FileAndProgramMissing));
    if (command != QLatin1String("play") && arguments.size() > wanted)
        return refuse(unexpectedArgument(arguments.at(wanted)));
    // Stays empty without --firmware, which is different from "old" (false): only when it is empty
    // does drive C's setting count.
    std::optional<bool> firmware;
    if (parser.isSet(firmwareOption)) {
        const QString value = parser.value(firmwareOption);
        if (value != QLatin1String("old") && value != QLatin1String("new"))
            return refuse(say(PlayerText::BadFirmware, value));
        firmware = value == QLatin1String("new");
    }
    int repeat = 1;
    if (parser.isSet(repeatOption)) {
        bool ok = false;
        // toInt() clears ok for text, fractions and numbers too large for an int, so "2.5" fails
        // there, while "0" and "-1" fail the range test.
        repeat = parser.value(repeatOption).toInt(&ok);
        if (!ok || repeat < 1 || repeat > player::mostRepeats)
            return refuse(say(PlayerText::BadRepeat, parser.value(repeatOption)));
    }
    // Stays empty when --port is not given; the default port is filled in when the request is
    // built.
    QString port;
    if (parser.isSet(portOption)) {
        port = player::portArgument(parser.value(portOption));
        if (port.isEmpty()) return refuse(say(PlayerText::BadPort, parser.value(portOption)));
    }

    // Drawing needs fonts, which come with a graphical application object; nothing is shown,
    // so no desktop is needed. Every other command runs on Qt's core alone.
    std::unique_ptr<QCoreApplication> app;
    if (plotting) {
        // Has to come before the QGuiApplication is constructed, because Qt chooses its display
        // platform in that constructor.
        platform::drawWithoutDisplay();
        // Qt's remarks on the session it finds (no runtime folder on a box without a desktop)
        // say nothing about the picture; the player's own errors are its one line.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            // Warnings and critical messages are dropped too; only a fatal one still ends the
            // program, at once.
            if (type == QtFatalMsg) std::abort();
        });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
    // The program FILE PROGRAM names, with its run as the device would hear it.
    struct Named {
        player::LoadedFile file;
        player::Program program;
        playback::RunSettings settings;
        // Kept together with the settings it was made from, since runTimes() needs both.
        playback::RunPlan plan;
    };
    // Call this only inside the try block below, as each step can throw Failure, and only for plot
    // and plan, whose two arguments have been checked. The order is fixed: the program's heading
    // supplies zrtrin for the settings, and the settings shape the plan.
    const auto named = [&] {
        Named it{player::loadFile(arguments.at(0)), {}, {}, {}};
        it.program = programOf(it.file, player::findProgram(it.file, arguments.at(1)));
        it.settings = player::runSettings(firmware.value_or(player::newFirmwareByDefault()),
                                          it.program.heading.zrtrin);
        it.plan = player::planOf(it.program, it.settings);
        return it;
    };
    try {
        if (plotting) {
            const Named shown = named();
            const timeline::Timeline picture = timeline::buildTimeline(
                shown.program.lines, shown.plan, playback::runTimes(shown.plan, shown.settings),
                timeline::hiddenFrequencies(shown.program.lines, shown.file.soborJm, false));
            // No run of it goes on: the picture says how long one takes, not when it would end.
            const QByteArray bytes = timeline::picture({picture}, timeline::pictureKindOf(output),
                                                       *size, timeline::PictureOptions());
            // Whole or not at all: a picture cut short would look like a short program.
            QSaveFile out(output);
            // The tests run in order and stop at the first that fails, so without picture data the
            // output is not even opened. QSaveFile writes to a temporary file and puts it in place
            // on commit(), so until then an existing file of that name keeps its content.
            if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) ||
                out.write(bytes) != bytes.size() || !out.commit())
                throw player::Failure(
                    say(PlayerText::CannotWritePicture, output, out.errorString()));
            return 0;
        }
        if (command == QLatin1String("list")) {
            const player::LoadedFile file = player::loadFile(arguments.at(0));
            const bool newFirmware = firmware.value_or(player::newFirmwareByDefault());
            if (json)
                printJson(player::listJson(file, newFirmware));
            else
                print(player::listText(file, newFirmware));
            return 0;
        }
        if (command == QLatin1String("plan")) {
            const Named shown = named();
            const playback::RunTimes times = playback::runTimes(shown.plan, shown.settings);
            // Decided from the program's lines and the file's soborJm. When true, the commands of
            // the program's lines are left out and only their times are shown.
            const bool hidden =
                timeline::hiddenFrequencies(shown.program.lines, shown.file.soborJm, false);
            if (json) {
                QJsonObject plan = player::planJson(shown.program, shown.plan, times,
                                                    shown.settings.newFirmware, hidden);
                // Added here because planJson() receives only the program, which does not know the
                // path of its file.
                plan.insert(QStringLiteral("file"), shown.file.hostPath);
                printJson(plan);
            } else {
                print(player::planText(shown.plan, times, hidden));
            }
            return 0;
        }
        player::PlayRequest request;
        request.port = port.isEmpty() ? player::defaultPort() : port;
        if (resume) {
            // Checkpoints are found by port, so the port must be settled before this point.
            const QString file = player::checkpointFile(request.port);
            std::optional<player::Checkpoint> checkpoint;
            try {
                // Two outcomes are kept apart: a checkpoint that cannot be read throws and is
                // reported with its file and the reason, while an empty result means there is
                // nothing to resume on this port.
                checkpoint = player::readCheckpoint(file);
            } catch (const platform::IoError &error) {
                throw player::Failure(say(PlayerText::CheckpointUnreadable,
                                          platform::hostPath(file),
                                          QString::fromUtf8(error.what())));
            }
            if (!checkpoint) throw player::Failure(say(PlayerText::NothingToResume, request.port));
            if (checkpoint->stage == player::Stage::Done) {
                // Killed after its last program, before its checkpoint went: nothing is left.
                platform::removeFile(file);
                player::tell(say(PlayerText::PlayedToItsEnd, request.port));
                return 0;
            }
            if (!arguments.isEmpty() && player::hostPathOf(arguments.at(0)) != checkpoint->file)
                throw player::Failure(say(PlayerText::CutOffOfOtherFile, request.port,
                                          checkpoint->file, arguments.at(0)));
            // Looked at before loading, so that a missing file is reported as gone since the play
            // was cut off and not merely as not found. Anything that is neither a file nor
            // missing, such as a folder, takes the default case.
            switch (platform::entryKind(platform::windowsPath(checkpoint->file))) {
            case platform::EntryKind::File:
                break;
            case platform::EntryKind::Missing:
                throw player::Failure(
                    say(PlayerText::FileGoneSinceCut, checkpoint->file, request.port));
            default:
                throw player::Failure(say(PlayerText::CheckpointNamesNoFile,
                                          platform::hostPath(file), checkpoint->file));
            }
            request.file = player::loadFile(checkpoint->file);
            // The checkpoint holds program numbers, a line and a tick, which mean something only
            // in the file they were taken from. After any change to its bytes they could point to
            // another place, so the play is refused.
            if (request.file.sha256 != checkpoint->sha256)
                throw player::Failure(say(PlayerText::FileChangedSinceCut, checkpoint->file,
                                          request.port, QString::fromLatin1(checkpoint->sha256),
                                          QString::fromLatin1(request.file.sha256)));
            if (arguments.size() > 1) {
                QList<int> named;
                for (const QString &which : arguments.mid(1))
                    named.append(player::findProgram(request.file, which));
                // Order and repeats count: after a play of programs 3 and 5, naming "5 3" or only
                // "3" is refused. Names and numbers may be mixed, since both are resolved to
                // numbers first.
                if (named != checkpoint->programs)
                    throw player::Failure(say(PlayerText::CutOffOfOtherPrograms, request.port));
            }
            // A matching hash vouches for the program file, not for the numbers in the checkpoint,
            // so the place is still tested against the file's programs, lines and ticks.
            player::checkPlace(*checkpoint, request.file);
            request.programs = checkpoint->programs;
            request.repeat = checkpoint->repeat;
            request.newFirmware = checkpoint->newFirmware;
            request.client = checkpoint->client;
            // Setting this is what makes the request a resumed play; for a new one it stays empty.
            request.resumeFrom = checkpoint;
        } else {
            request.file = player::loadFile(arguments.at(0));
            // The programs keep the order they were typed in, and one named twice is in the list
            // twice. An unknown name throws here, before play() is called.
            for (const QString &which : arguments.mid(1))
                request.programs.append(player::findProgram(request.file, which));
            request.repeat = repeat;
            request.replaceCutOff = parser.isSet(replaceOption);
            request.newFirmware = firmware.value_or(player::newFirmwareByDefault());
            // A client file's name holds blanks ("Novak Jan  05031980.txt"), which a user
            // unit's option list cannot carry: its own variable can.
            request.client = parser.isSet(clientOption) ? parser.value(clientOption)
                                                        : qEnvironmentVariable("KXT_PLAY_CLIENT");
            // Every program's lines are read before the device hears anything.
            for (int number : std::as_const(request.programs)) {
                const player::Program program = player::programOf(request.file, number);
                // The plan is thrown away; the call is made for the Failure it raises on an
                // unreadable line. Without it, a fault in the third program would show only after
                // the first two had played. The settings are made for each program because zrtrin
                // comes from its heading.
                player::planOf(program,
                               player::runSettings(request.newFirmware, program.heading.zrtrin));
            }
        }
        // The code passes through unchanged: 0 when played to the end, 1 when the port failed, or
        // 128 plus the signal, so SIGTERM (15) gives 143.
        return player::play(request);
    } catch (const player::Failure &failure) {
        return failed(failure.what());
    } catch (const platform::IoError &error) {
        return failed(error.what());
    }
}

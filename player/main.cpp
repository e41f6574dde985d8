// kxt-play list FILE | plan FILE PROGRAM | plot FILE PROGRAM -o OUT | play FILE PROGRAM...
// Plays therapy programs on the device without a window: the window's commands at the
// window's pace, one player per port.
#include "player/Check.h"
#include "player/Player.h"

#include "i18n/Language.h"
#include "platform/CommandLine.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "timeline/Timeline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Everything printed may hold bytes of a file or an argument: shown so that none of them can
// steer the terminal.
int refuse(const QString &what) {
    std::fprintf(stderr, "kxt-play: %s; try --help\n",
                 platform::printable(what).toLocal8Bit().constData());
    return 2;
}

void print(const QStringList &lines) {
    for (const QString &line : lines)
        std::printf("%s\n", platform::printable(line).toLocal8Bit().constData());
    std::fflush(stdout);
}

int failed(const char *what) {
    std::fprintf(stderr, "kxt-play: %s\n",
                 platform::printable(QString::fromUtf8(what)).toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port of the device: COM1 to COM99 or a device path "
                       "(default: the window's port, COM3 unless set)."),
        QStringLiteral("COMn|DEVICE"));
    const QCommandLineOption clientOption(
        QStringLiteral("client"),
        QStringLiteral("Client file whose protocol gets an entry for each program played "
                       "(default: $KXT_PLAY_CLIENT, when set)."),
        QStringLiteral("FILE"));
    const QCommandLineOption repeatOption(
        QStringLiteral("repeat"), QStringLiteral("Play the programs N times over (default 1)."),
        QStringLiteral("N"));
    const QCommandLineOption firmwareOption(
        QStringLiteral("firmware"),
        QStringLiteral("The device's firmware: old or new (default: as the settings say)."),
        QStringLiteral("old|new"));
    const QCommandLineOption resumeOption(
        QStringLiteral("resume"),
        QStringLiteral("Go on with the play on this port that was cut off, from its next tick."));
    const QCommandLineOption replaceOption(
        QStringLiteral("replace"),
        QStringLiteral("Start the play anew even where one was cut off on the port, discarding "
                       "its place."));
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("What plot or import writes: for plot a picture ending in .png, .pdf or (on "
                       "Linux) .svg; for import a new program file."),
        QStringLiteral("OUT"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("The picture plot draws, in pixels (default %1x%2).")
            .arg(timeline::defaultPictureSize.width())
            .arg(timeline::defaultPictureSize.height()),
        QStringLiteral("WxH"));
    platform::CommandLineTerms terms;
    terms.program = QStringLiteral("kxt-play");
    terms.description = QStringLiteral(
        "Lists, plans and plays therapy programs on the device without a window.\n"
        "  list FILE               the programs of FILE with their total time and how long\n"
        "                          a run of each really takes\n"
        "  plan FILE PROGRAM       the commands of a run, their ticks and when they go out\n"
        "  plot FILE PROGRAM -o OUT [--size WxH]  the run's timeline as a PNG, PDF or SVG\n"
        "                          picture\n"
        "  play FILE PROGRAM...    plays the programs on the device\n"
        "  check FILE...           what is wrong in program files, as FILE:LINE:COLUMN: ...\n"
        "  import FILE -o OUT      a CSV file, a list of steps or programs as a new program file\n"
        "  status                  the plays running on this computer\n"
        "  stop --port COMn        ends the play on that port as Stop does\n"
        "PROGRAM is a program's number in the list or its name.");
    terms.options = {portOption,   clientOption,  repeatOption, firmwareOption,
                     resumeOption, replaceOption, outputOption, sizeOption};
    terms.arguments = QStringLiteral(
        "list|plan|plot|play FILE [PROGRAM...] | check FILE... | import FILE -o OUT | status "
        "| stop");
    terms.paced = true;
    QCommandLineParser parser;
    const platform::CommandLineAnswer answer =
        platform::readCommandLine(parser, platform::argumentList(argc, argv), terms);
    if (const int code = platform::answerCommandLine(answer); code >= 0) return code;

    platform::keepNewFilesPrivate();
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return refuse(QStringLiteral("a command is missing"));
    const QString command = arguments.takeFirst();
    const bool status = command == QLatin1String("status");
    const bool stopping = command == QLatin1String("stop");
    const bool checking = command == QLatin1String("check");
    const bool importing = command == QLatin1String("import");
    if (command != QLatin1String("list") && command != QLatin1String("plan") &&
        command != QLatin1String("plot") && command != QLatin1String("play") && !status &&
        !stopping && !checking && !importing)
        return refuse(QStringLiteral("unknown command '%1'").arg(command));
    const bool playing = command == QLatin1String("play");
    for (const QCommandLineOption *option :
         {&clientOption, &repeatOption, &resumeOption, &replaceOption})
        if (!playing && parser.isSet(*option))
            return refuse(QStringLiteral("--%1 is for play").arg(option->names().constFirst()));
    if (!playing && !stopping && parser.isSet(portOption))
        return refuse(QStringLiteral("--port is for play and stop"));
    if (importing) {
        for (const QCommandLineOption *option : {&firmwareOption, &sizeOption})
            if (parser.isSet(*option))
                return refuse(
                    QStringLiteral("--%1 is not for import").arg(option->names().constLast()));
        if (arguments.size() != 1)
            return refuse(arguments.isEmpty()
                              ? QStringLiteral("import needs FILE")
                              : QStringLiteral("unexpected argument '%1'").arg(arguments.at(1)));
        if (parser.value(outputOption).isEmpty())
            return refuse(QStringLiteral("import needs -o OUT: the program file to write"));
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
        QStringList out;
        const int code = player::importFile(arguments.first(), parser.value(outputOption),
                                            i18n::readStartupLanguage(), out);
        print(out);
        return code;
    }
    if (checking) {
        for (const QCommandLineOption *option : {&firmwareOption, &outputOption, &sizeOption})
            if (parser.isSet(*option))
                return refuse(
                    QStringLiteral("--%1 is not for check").arg(option->names().constLast()));
        if (arguments.isEmpty()) return refuse(QStringLiteral("check needs FILE..."));
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
        QStringList out;
        const int code = player::checkFiles(arguments, i18n::readStartupLanguage(), out);
        print(out);
        return code;
    }
    if (status || stopping) {
        for (const QCommandLineOption *option : {&firmwareOption, &outputOption, &sizeOption})
            if (parser.isSet(*option))
                return refuse(
                    QStringLiteral("--%1 is not for %2").arg(option->names().constLast(), command));
        if (!arguments.isEmpty())
            return refuse(QStringLiteral("unexpected argument '%1'").arg(arguments.first()));
        if (stopping && !parser.isSet(portOption))
            return refuse(QStringLiteral("stop needs --port COMn: the port of the play to end"));
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kxt-play"));
        try {
            if (status) {
                print(player::statusText());
            } else {
                const QString port = player::portArgument(parser.value(portOption));
                if (port.isEmpty())
                    return refuse(
                        QStringLiteral("--port is COM1 to COM99 or a device path, not '%1'")
                            .arg(parser.value(portOption)));
                player::stopPlay(port);
                std::printf("%s: the play ended\n", qPrintable(platform::printable(port)));
            }
            return 0;
        } catch (const std::exception &error) {
            return failed(error.what());
        }
    }
    const bool plotting = command == QLatin1String("plot");
    if (!plotting && parser.isSet(outputOption))
        return refuse(QStringLiteral("--output is for plot and import"));
    if (!plotting && parser.isSet(sizeOption)) return refuse(QStringLiteral("--size is for plot"));
    const std::optional<QSize> size = parser.isSet(sizeOption)
                                          ? timeline::pictureSizeOf(parser.value(sizeOption))
                                          : timeline::defaultPictureSize;
    if (!size)
        return refuse(QStringLiteral("--size is WIDTHxHEIGHT in pixels, each from %1 to %2, not "
                                     "'%3'")
                          .arg(timeline::smallestPictureSide)
                          .arg(timeline::largestPictureSide)
                          .arg(parser.value(sizeOption)));
    const QString output = parser.value(outputOption);
    if (plotting && timeline::pictureKindOf(output).isEmpty()) {
        const QString kinds =
            QLatin1Char('.') + timeline::pictureKinds().join(QStringLiteral(", ."));
        return refuse(output.isEmpty()
                          ? QStringLiteral("plot needs -o OUT with one of %1").arg(kinds)
                          : QStringLiteral("-o names a file ending in one of %1, not '%2'")
                                .arg(kinds, output));
    }
    const bool resume = parser.isSet(resumeOption);
    if (resume)
        for (const QCommandLineOption *option :
             {&clientOption, &repeatOption, &firmwareOption, &replaceOption})
            if (parser.isSet(*option))
                return refuse(QStringLiteral("--%1 cannot change a play that goes on; --resume "
                                             "takes it from the checkpoint")
                                  .arg(option->names().constFirst()));
    const qsizetype wanted = command == QLatin1String("list") ? 1 : 2;
    // A play that goes on needs nothing: the checkpoint names its file and programs.
    if (!resume && arguments.size() < wanted)
        return refuse(wanted == 1 ? QStringLiteral("FILE is missing")
                                  : QStringLiteral("FILE and PROGRAM are missing"));
    if (command != QLatin1String("play") && arguments.size() > wanted)
        return refuse(QStringLiteral("unexpected argument '%1'").arg(arguments.at(wanted)));
    std::optional<bool> firmware;
    if (parser.isSet(firmwareOption)) {
        const QString value = parser.value(firmwareOption);
        if (value != QLatin1String("old") && value != QLatin1String("new"))
            return refuse(QStringLiteral("--firmware is old or new, not '%1'").arg(value));
        firmware = value == QLatin1String("new");
    }
    int repeat = 1;
    if (parser.isSet(repeatOption)) {
        bool ok = false;
        repeat = parser.value(repeatOption).toInt(&ok);
        if (!ok || repeat < 1 || repeat > player::mostRepeats)
            return refuse(QStringLiteral("--repeat is a number from 1 to 999, not '%1'")
                              .arg(parser.value(repeatOption)));
    }
    QString port;
    if (parser.isSet(portOption)) {
        port = player::portArgument(parser.value(portOption));
        if (port.isEmpty())
            return refuse(QStringLiteral("--port is COM1 to COM99 or a device path, not '%1'")
                              .arg(parser.value(portOption)));
    }

    // Drawing needs fonts, which come with a graphical application object; nothing is shown,
    // so no desktop is needed. Every other command runs on Qt's core alone.
    std::unique_ptr<QCoreApplication> app;
    if (plotting) {
        platform::drawWithoutDisplay();
        // Qt's remarks on the session it finds (no runtime folder on a box without a desktop)
        // say nothing about the picture; the player's own errors are its one line.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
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
        playback::RunPlan plan;
    };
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
            if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) ||
                out.write(bytes) != bytes.size() || !out.commit())
                throw player::Failure(QStringLiteral("cannot write %1: %2")
                                          .arg(output, out.errorString())
                                          .toStdString());
            return 0;
        }
        if (command == QLatin1String("list")) {
            print(player::listText(player::loadFile(arguments.at(0)),
                                   firmware.value_or(player::newFirmwareByDefault())));
            return 0;
        }
        if (command == QLatin1String("plan")) {
            const Named shown = named();
            print(player::planText(
                shown.plan, playback::runTimes(shown.plan, shown.settings),
                timeline::hiddenFrequencies(shown.program.lines, shown.file.soborJm, false)));
            return 0;
        }
        player::PlayRequest request;
        request.port = port.isEmpty() ? player::defaultPort() : port;
        if (resume) {
            const QString file = player::checkpointFile(request.port);
            std::optional<player::Checkpoint> checkpoint;
            try {
                checkpoint = player::readCheckpoint(file);
            } catch (const platform::IoError &error) {
                throw player::Failure(
                    QStringLiteral("%1: %2; start the play anew with --replace")
                        .arg(platform::hostPath(file), QString::fromUtf8(error.what()))
                        .toStdString());
            }
            if (!checkpoint)
                throw player::Failure(QStringLiteral("no play on %1 was cut off: nothing to resume")
                                          .arg(request.port)
                                          .toStdString());
            if (checkpoint->stage == player::Stage::Done) {
                // Killed after its last program, before its checkpoint went: nothing is left.
                platform::removeFile(file);
                std::fprintf(stderr,
                             "kxt-play: the play on %s had played to its end: nothing left to "
                             "play\n",
                             qPrintable(request.port));
                return 0;
            }
            if (!arguments.isEmpty() && player::hostPathOf(arguments.at(0)) != checkpoint->file)
                throw player::Failure(QStringLiteral("the play cut off on %1 was of %2, not of %3")
                                          .arg(request.port, checkpoint->file, arguments.at(0))
                                          .toStdString());
            switch (platform::entryKind(platform::windowsPath(checkpoint->file))) {
            case platform::EntryKind::File:
                break;
            case platform::EntryKind::Missing:
                throw player::Failure(QStringLiteral("%1 is gone since the play on %2 was cut off")
                                          .arg(checkpoint->file, request.port)
                                          .toStdString());
            default:
                throw player::Failure(QStringLiteral("%1: the checkpoint names %2, which is no "
                                                     "program file; start the play anew with "
                                                     "--replace")
                                          .arg(platform::hostPath(file), checkpoint->file)
                                          .toStdString());
            }
            request.file = player::loadFile(checkpoint->file);
            if (request.file.sha256 != checkpoint->sha256)
                throw player::Failure(
                    QStringLiteral("%1 has changed since the play on %2 was cut off (SHA-256 was "
                                   "%3, is %4): play it anew without --resume")
                        .arg(checkpoint->file, request.port,
                             QString::fromLatin1(checkpoint->sha256),
                             QString::fromLatin1(request.file.sha256))
                        .toStdString());
            if (arguments.size() > 1) {
                QList<int> named;
                for (const QString &which : arguments.mid(1))
                    named.append(player::findProgram(request.file, which));
                if (named != checkpoint->programs)
                    throw player::Failure(
                        QStringLiteral("the play cut off on %1 was of other programs")
                            .arg(request.port)
                            .toStdString());
            }
            player::checkPlace(*checkpoint, request.file);
            request.programs = checkpoint->programs;
            request.repeat = checkpoint->repeat;
            request.newFirmware = checkpoint->newFirmware;
            request.client = checkpoint->client;
            request.resumeFrom = checkpoint;
        } else {
            request.file = player::loadFile(arguments.at(0));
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
                player::planOf(program,
                               player::runSettings(request.newFirmware, program.heading.zrtrin));
            }
        }
        return player::play(request);
    } catch (const player::Failure &failure) {
        return failed(failure.what());
    } catch (const platform::IoError &error) {
        return failed(error.what());
    }
}

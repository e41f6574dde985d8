#include "player/Player.h"

#include "clients/ClientFile.h"
#include "clients/ClientFolders.h"
#include "device/Commands.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "platform/CommandLine.h"
#include "platform/DeviceClaim.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Pacing.h"
#include "platform/Paths.h"
#include "platform/SerialDevices.h"
#include "platform/SerialPort.h"
#include "platform/Signals.h"
#include "platform/StayAwake.h"
#include "platform/Texts.h"
#include "platform/Waits.h"
#include "playback/ProtocolEntry.h"
#include "playback/Timing.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>

namespace player {

namespace {

QString nameOf(const QString &hostPath) {
    return QFileInfo(hostPath).fileName();
}

// The text between a heading's first '[' and the first ']' after it.
QString bracketName(const QString &heading) {
    const qsizetype open = heading.indexOf(QLatin1Char('['));
    const qsizetype close = heading.indexOf(QLatin1Char(']'), open + 1);
    return close < 0 ? heading.mid(open + 1) : heading.mid(open + 1, close - open - 1);
}

} // namespace

LoadedFile loadFile(const QString &path) {
    LoadedFile file;
    const QFileInfo info(path);
    file.hostPath = info.absoluteFilePath();
    if (!info.exists()) throw Failure(QStringLiteral("%1: no such file").arg(path).toStdString());
    if (!info.isFile()) throw Failure(QStringLiteral("%1: not a file").arg(path).toStdString());
    const QString windows = platform::windowsPath(file.hostPath);
    try {
        file.sha256 =
            QCryptographicHash::hash(platform::readBytes(windows), QCryptographicHash::Sha256)
                .toHex();
        file.lines = platform::readLines(windows);
    } catch (const platform::IoError &error) {
        throw Failure(QStringLiteral("%1: cannot be read: %2")
                          .arg(path, QString::fromUtf8(error.what()))
                          .toStdString());
    }
    file.soborJm = playback::baseName(windows);
    file.list = playback::buildList(file.lines);
    if (file.list.entries.isEmpty())
        throw Failure(QStringLiteral("%1: not a program file: no program heading in it")
                          .arg(path)
                          .toStdString());
    return file;
}

Program programOf(const LoadedFile &file, int number) {
    Program program;
    program.number = number;
    program.entry = file.list.entries.value(number - 1);
    const playback::Block block = playback::blockOf(file.list, file.lines, number - 1);
    if (block.heading < 0)
        throw Failure(QStringLiteral("%1: program %2 maps to no heading")
                          .arg(nameOf(file.hostPath))
                          .arg(number)
                          .toStdString());
    program.lines = file.lines.mid(block.heading, 1 + block.dataCount);
    program.heading = playback::headingRow(program.lines.first(), file.soborJm, false);
    try {
        qint32 h = 0, m = 0, s = 0;
        program.seconds = playback::blockSeconds(program.lines.mid(1), h, m, s);
    } catch (const platform::IoError &) {
        program.seconds.reset();
    }
    return program;
}

int findProgram(const LoadedFile &file, const QString &which) {
    const int count = int(file.list.entries.size());
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(which).hasMatch()) {
        bool ok = false;
        const int number = which.toInt(&ok);
        if (ok && number >= 1 && number <= count) return number;
        throw Failure(QStringLiteral("%1 has no program %2 (its programs are 1 to %3)")
                          .arg(nameOf(file.hostPath), which)
                          .arg(count)
                          .toStdString());
    }
    const QString wanted = which.trimmed();
    QList<int> found;
    for (int k = 0; k < count; ++k) {
        const QString entry = file.list.entries.at(k).trimmed();
        const int heading = file.list.headingLineOf.value(k, -1);
        const QString bracket =
            heading >= 0 ? bracketName(file.lines.at(heading)).trimmed() : QString();
        // A Zrtrin program is listed behind its symbol; its name is what follows.
        const QString shown = entry.startsWith(QStringLiteral("\u25D8 ")) ? entry.mid(2) : entry;
        if (!wanted.isEmpty() && (entry == wanted || shown == wanted || bracket == wanted))
            found.append(k + 1);
    }
    if (found.size() == 1) return found.first();
    if (found.isEmpty())
        throw Failure(QStringLiteral("%1 has no program named '%2' (kxt-play list shows them)")
                          .arg(nameOf(file.hostPath), which)
                          .toStdString());
    QStringList numbers;
    for (int n : found)
        numbers.append(QString::number(n));
    throw Failure(QStringLiteral("%1 has %2 programs named '%3' (%4): give its number")
                      .arg(nameOf(file.hostPath))
                      .arg(found.size())
                      .arg(which, numbers.join(QStringLiteral(", ")))
                      .toStdString());
}

QStringList listText(const LoadedFile &file, bool newFirmware) {
    QStringList text;
    for (int n = 1; n <= file.list.entries.size(); ++n) {
        const Program program = programOf(file, n);
        // How long a run of it really takes, with its light mode, its sends' waits and its end.
        QString real = QStringLiteral("?");
        if (program.seconds) {
            try {
                const playback::RunSettings settings =
                    runSettings(newFirmware, program.heading.zrtrin);
                real = playback::CasPrevod(qint32(playback::wholeSeconds(
                    playback::runTimes(planOf(program, settings), settings).totalMs)));
            } catch (const Failure &) {
                // A line that cannot be read has no run to time.
            }
        }
        text.append(
            QStringLiteral("%1\t%2\t%3\t%4")
                .arg(n)
                .arg(program.entry,
                     program.seconds ? playback::CasPrevod(*program.seconds) : QStringLiteral("?"),
                     real));
    }
    return text;
}

bool newFirmwareByDefault() {
    return platform::fileExists(shell::settingsFile(shell::newFirmwareFlag));
}

playback::RunSettings runSettings(bool newFirmware, bool zrtrin) {
    // A file just opened sets the light mode to "predefined"; after start-up every light switch
    // is on.
    const bool blending = device::isBlending(0, zrtrin);
    const auto stored = shell::storedLightSettings();
    const int rStadby = stored ? shell::radioIndexFromSetting((*stored)[1], 3) : 0;
    const int rPower = stored ? shell::radioIndexFromSetting((*stored)[2], 6) : 0;
    playback::RunSettings settings;
    settings.newFirmware = newFirmware;
    settings.runLight =
        newFirmware ? device::runCode(blending, rPower, true, true) : device::oldRunCode(blending);
    settings.standby = device::standbyCode(rStadby, true);
    settings.lightingOn = true;
    return settings;
}

playback::RunPlan planOf(const Program &program, const playback::RunSettings &settings) {
    try {
        return playback::planRun(program.lines, settings);
    } catch (const platform::IoError &error) {
        throw Failure(QStringLiteral("program %1 (%2) has a line that cannot be read: %3")
                          .arg(program.number)
                          .arg(program.entry.trimmed(), QString::fromUtf8(error.what()))
                          .toStdString());
    }
}

QStringList planText(const playback::RunPlan &plan, const playback::RunTimes &times, bool hidden) {
    QStringList text;
    for (qsizetype k = 0; k < plan.commands.size(); ++k) {
        const playback::PlannedCommand &command = plan.commands.at(k);
        // Last, so that the columns before keep their places: when the command really goes
        // out, in seconds since the run began (every wait is a whole tenth of a second).
        const QString at = QString::number(double(times.sentAtMs.value(k)) / 1000.0, 'f', 1);
        // A program whose frequencies the window hides shows none here either: its lines'
        // commands are the frequencies themselves.
        if (hidden && command.line > 0) {
            text.append(QStringLiteral("%1\t-\tfrequency (hidden)\t%2").arg(command.tick).arg(at));
            continue;
        }
        text.append(QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(command.tick)
                        .arg(QString::fromLatin1(command.command), command.meaning, at));
    }
    return text;
}

QString portArgument(const QString &text) {
    static const QRegularExpression com(QStringLiteral("^[Cc][Oo][Mm]([1-9][0-9]?)$"));
    if (const auto match = com.match(text); match.hasMatch())
        return QStringLiteral("COM") + match.captured(1);
    if (text.startsWith(QLatin1Char('/')) && !text.contains(QLatin1Char('\n'))) return text;
    return {};
}

QString defaultPort() {
    return QStringLiteral("COM%1").arg(shell::storedPortNumber());
}

namespace {
QString deviceOfPort(const QString &port) {
    platform::SerialPort serial;
    if (port.startsWith(QLatin1String("COM")))
        serial.setPortNumber(port.mid(3).toInt());
    else
        serial.setDevicePath(port);
    return serial.devicePath();
}
} // namespace

QStringList statusText() {
    QStringList lines;
    for (const platform::ClaimHolder &holder : platform::DeviceClaim::held())
        lines.append(QStringLiteral("%1\t%2\t%3 (%4, pid %5) since %6\t%7")
                         .arg(holder.port, holder.device, holder.program, holder.user)
                         .arg(holder.pid)
                         .arg(holder.since.toString(Qt::ISODate), holder.what));
    if (lines.isEmpty()) lines.append(QStringLiteral("no play is running"));
    return lines;
}

void stopPlay(const QString &port, int waitMs) {
    const QString device = deviceOfPort(port);
    if (device.isEmpty() || !platform::DeviceClaim::isHeld(device))
        throw Failure(QStringLiteral("%1: no play is running on it").arg(port).toStdString());
    platform::ClaimHolder holder;
    for (const platform::ClaimHolder &held : platform::DeviceClaim::held())
        if (held.device == device || held.port == port) holder = held;
    if (holder.program != QLatin1String("kxt-play") || holder.pid <= 0)
        throw Failure(QStringLiteral("%1: the device is not a player's: %2; end it where it runs")
                          .arg(port, platform::DeviceClaim::holderText(holder))
                          .toStdString());
    if (const QString refused = platform::askToEnd(holder.pid, QStringLiteral("kxt-play"));
        !refused.isEmpty())
        throw Failure(QStringLiteral("%1: %2").arg(port, refused).toStdString());
    QElapsedTimer waited;
    waited.start();
    while (platform::DeviceClaim::isHeld(device)) {
        if (waited.hasExpired(waitMs))
            throw Failure(QStringLiteral("%1: the player %2 did not end")
                              .arg(port)
                              .arg(holder.pid)
                              .toStdString());
        QThread::msleep(50);
    }
}

namespace {

// A program's run split as the window sends it: the run's light mode, each line's commands,
// and the end of the run.
struct LineCommands {
    int line = 0;
    qint64 start = 0; // the run's tick the line begins at
    qint64 end = 0;   // and the one after its last
    QList<playback::PlannedCommand> commands;
};
struct RunShape {
    QList<QByteArray> start;
    QList<LineCommands> lines;
    QList<QByteArray> end;
    qint64 ticks = 0;
};

RunShape shapeOf(const playback::RunPlan &plan) {
    RunShape shape;
    const auto &all = plan.commands;
    for (qsizetype k = 0; k < all.size(); ++k) {
        const playback::PlannedCommand &command = all.at(k);
        if (k < plan.startCommands) {
            shape.start.append(command.command);
        } else if (command.line == 0) {
            shape.end.append(command.command);
        } else {
            if (shape.lines.isEmpty() || shape.lines.last().line != command.line)
                shape.lines.append({command.line, command.tick, command.tick, {}});
            shape.lines.last().commands.append(command);
        }
    }
    for (qsizetype k = 0; k < shape.lines.size(); ++k)
        shape.lines[k].end = k + 1 < shape.lines.size() ? shape.lines[k + 1].start : plan.ticks;
    shape.ticks = plan.ticks;
    return shape;
}

// Stopped by a signal: the run ends like one stopped at the window.
struct Stopped {};

class Engine : public QObject {
public:
    explicit Engine(const PlayRequest &request) : m_request(request) {
        // The window's wait timers, each with its own interval, on the same time scale.
        platform::setUpTimer(m_timer1, platform::commandWaitMs);
        platform::setUpTimer(m_timer3, platform::halfWaitMs);
        platform::setUpTimer(m_timer5, platform::halfWaitMs);
        platform::setUpTimer(m_timer2, platform::halfWaitMs);
        platform::setUpTimer(m_timer6, platform::halfWaitMs);
        platform::setUpTimer(m_timer4, platform::stopWaitMs);
        platform::setUpTimer(m_timerStrtVse, platform::nextProgramPauseMs);
        if (m_request.port.startsWith(QLatin1String("COM")))
            m_port.setPortNumber(m_request.port.mid(3).toInt());
        else
            m_port.setDevicePath(m_request.port);
        m_terminal = platform::standardErrorIsTerminal();
    }

    int run();

private:
    void O() { platform::waitTimer(m_timer1); }
    void T() {
        platform::waitTimer(m_timer3);
        platform::waitTimer(m_timer5);
    }
    void W() {
        platform::waitTimer(m_timer2);
        platform::waitTimer(m_timer6);
    }
    void S() { platform::waitTimer(m_timer4); }

    void transaction(const QByteArray &command, void (Engine::*wait)()) {
        m_port.open();
        if (!command.isEmpty()) m_port.write(command);
        (this->*wait)();
        m_port.close();
    }
    // The new firmware's light bracket: the code between two waits, with its own wait.
    void lightBracket(const QByteArray &command) {
        m_port.open();
        T();
        if (!command.isEmpty()) m_port.write(command);
        T();
        T();
        m_port.close();
    }

    void claimPort();
    void removeCutSaves() const;
    void keepCutOffPlay() const;
    void loadClient();
    // Plays one program of the request; false when a signal stopped it.
    bool playProgram(int index, int pass, int fromLine, qint64 fromTick);
    void saveCheckpoint(int index, int pass, int line, qint64 tick);
    void progress(const Program &program, int line, int lines, qint64 tick,
                  const playback::RunTimes &times, bool force);
    QString workCopy() const {
        return playerFolder() + QLatin1Char('\\') + portKey(m_request.port) +
               QStringLiteral(".protocol.txt");
    }

    PlayRequest m_request;
    platform::SerialPort m_port;
    QTimer m_timer1, m_timer3, m_timer5, m_timer2, m_timer6, m_timer4, m_timerStrtVse;
    std::unique_ptr<platform::DeviceClaim> m_claim;
    QString m_protocolPath;
    std::optional<clients::DerivedNames> m_clientNames; // a client's, read and checked
    playback::ProtocolClient m_client;
    int m_signal = 0;
    bool m_terminal = false;
    bool m_progressShown = false;
    QString m_lastLogged; // the progress line a log got last
    bool m_checkpointWarned = false;
    // This play has kept its place: a --resume goes on with it, not with an older one.
    bool m_checkpointSaved = false;
    // How long the runs after the one playing take, with their pauses.
    qint64 m_afterThisRunMs = 0;
};

void Engine::claimPort() {
    const QString device = m_port.devicePath();
    // The player's folder holds its checkpoints and work copies.
    platform::makeDir(shell::settingsDir);
    platform::makeDir(playerFolder());
    // One owner per device on the whole computer, however its port is named, for the whole
    // play: the window and other players meet the same claim.
    platform::ClaimHolder me;
    me.program = QStringLiteral("kxt-play");
    me.port = m_request.port;
    me.what = QFileInfo(m_request.file.hostPath).fileName();
    platform::ClaimHolder holder;
    m_claim = platform::DeviceClaim::take(device, me, &holder);
    if (!m_claim)
        throw Failure(platform::text(platform::TextId::DeviceInUse)
                          .arg(m_request.port, platform::DeviceClaim::holderText(holder))
                          .toStdString());
}

// A save killed before its rename leaves its temporary file beside the checkpoint or the work
// copy (COM3.checkpoint.Ab12Cd). Once the device is this player's, no other player writes this
// port's files, so what is there is left over.
void Engine::removeCutSaves() const {
    const QDir folder(platform::hostPath(playerFolder()));
    const QString key = portKey(m_request.port);
    static const QRegularExpression leftOver(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    for (const QString &base :
         {key + QStringLiteral(".checkpoint"), key + QStringLiteral(".protocol.txt")})
        for (const QString &name :
             folder.entryList({base + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
            if (leftOver.match(name.mid(base.size())).hasMatch())
                QFile::remove(folder.filePath(name));
}

// A new play would save over the checkpoint of one that was cut off on this port: its place
// is kept, and the user told how to go on with it or to start anew.
void Engine::keepCutOffPlay() const {
    if (m_request.resumeFrom || m_request.replaceCutOff) return;
    const QString file = checkpointFile(m_request.port);
    if (!platform::fileExists(file)) return;
    QString where;
    try {
        if (const std::optional<Checkpoint> cut = readCheckpoint(file))
            where = QStringLiteral(" (%1, program %2 of %3, line %4)")
                        .arg(QFileInfo(cut->file).fileName())
                        .arg(cut->index + 1)
                        .arg(cut->programs.size())
                        .arg(cut->line);
    } catch (const platform::IoError &) {
        // Unreadable, it is still someone's place: the same advice holds.
    }
    throw Failure(QStringLiteral("%1: a play was cut off here%2; go on with it: kxt-play play "
                                 "--resume --port %1, or start this one anew with --replace, "
                                 "which discards it")
                      .arg(m_request.port, where)
                      .toStdString());
}

void Engine::loadClient() {
    if (m_request.client.isEmpty()) return;
    const QFileInfo info(m_request.client);
    if (!info.isFile())
        throw Failure(
            QStringLiteral("%1: no such client file").arg(m_request.client).toStdString());
    clients::StoredClient stored;
    try {
        stored = clients::readClientFile(platform::windowsPath(info.absoluteFilePath()));
    } catch (const platform::IoError &error) {
        throw Failure(QStringLiteral("%1: not a client file: %2")
                          .arg(m_request.client, QString::fromUtf8(error.what()))
                          .toStdString());
    }
    // Its names lead the protocol's path; a file that would lead it elsewhere is no client.
    const clients::NameCheck check = clients::checkLoadedNames(stored.names);
    if (!check.safe)
        throw Failure(QStringLiteral("%1: not a client this program can serve (%2: %3)")
                          .arg(m_request.client, check.field, check.reason)
                          .toStdString());
    const clients::ClientRecord &r = stored.record;
    m_client = {r.Jmeno,           r.Prijmeni,  r.JmenoFix,  r.Datum_naroz_den, r.Datum_naroz_mesic,
                r.Datum_naroz_rok, r.Bydliste1, r.Bydliste2, r.Poznamka1,       r.Poznamka2,
                r.Telefon,         r.Email};
    m_clientNames = stored.names;
}

void Engine::saveCheckpoint(int index, int pass, int line, qint64 tick) {
    Checkpoint checkpoint;
    checkpoint.file = m_request.file.hostPath;
    checkpoint.sha256 = m_request.file.sha256;
    checkpoint.programs = m_request.programs;
    checkpoint.repeat = m_request.repeat;
    checkpoint.newFirmware = m_request.newFirmware;
    checkpoint.client =
        m_request.client.isEmpty() ? QString() : QFileInfo(m_request.client).absoluteFilePath();
    checkpoint.pass = pass;
    checkpoint.index = index;
    checkpoint.line = line;
    checkpoint.tick = tick;
    try {
        writeCheckpoint(checkpointFile(m_request.port), checkpoint);
        m_checkpointSaved = true;
    } catch (const platform::IoError &error) {
        // The play goes on; only a later --resume would miss it.
        if (!std::exchange(m_checkpointWarned, true))
            std::fprintf(stderr, "\nkxt-play: no checkpoint kept: %s\n", error.what());
    }
}

void Engine::progress(const Program &program, int line, int lines, qint64 tick,
                      const playback::RunTimes &times, bool force) {
    // The time left as a run really lasts, from the start of this tick to the end of its run.
    const qint64 left = playback::wholeSeconds(times.leftAtMs(tick));
    const qint64 total = playback::wholeSeconds(times.totalMs);
    const QString text =
        QStringLiteral("%1  %2 %3  line %4/%5  %6 left of %7")
            .arg(m_request.port)
            .arg(program.number)
            .arg(program.entry.trimmed())
            .arg(line)
            .arg(lines)
            .arg(playback::CasPrevod(qint32(left)), playback::CasPrevod(qint32(total)));
    // Whoever asks who holds the device learns when the whole play lets it go.
    if (m_claim)
        m_claim->describe(QStringLiteral("%1 %2 %3, line %4/%5, %6 left")
                              .arg(QFileInfo(m_request.file.hostPath).fileName())
                              .arg(program.number)
                              .arg(program.entry.trimmed())
                              .arg(line)
                              .arg(lines)
                              .arg(playback::CasPrevod(qint32(playback::wholeSeconds(
                                  times.leftAtMs(tick) + m_afterThisRunMs)))));
    if (m_terminal) {
        std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
        m_progressShown = true;
    } else if ((force || tick % 60 == 0) && text != m_lastLogged) {
        // A log gets a line at each program line and once a minute, not every second, and a
        // line's start at a full minute only once.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        m_lastLogged = text;
    }
    std::fflush(stderr);
}

bool Engine::playProgram(int index, int pass, int fromLine, qint64 fromTick) {
    const Program program = programOf(m_request.file, m_request.programs.at(index));
    playback::RunSettings settings = runSettings(m_request.newFirmware, program.heading.zrtrin);
    settings.protocolEntry = playback::protocolWanted(m_protocolPath);
    const playback::RunPlan plan = planOf(program, settings);
    const RunShape shape = shapeOf(plan);
    const playback::RunTimes times = playback::runTimes(plan, settings);
    const bool resumed = fromLine > 1 || fromTick > 0;

    // The run's light mode; the new firmware hears it again once the entry is open.
    if (settings.newFirmware)
        lightBracket(shape.start.value(0));
    else
        transaction(shape.start.value(0), &Engine::T);
    saveCheckpoint(index, pass, fromLine, fromTick);

    bool protocolOpen = playback::protocolWanted(m_protocolPath);
    QStringList entry;
    if (protocolOpen) {
        playback::ProtocolStart start;
        start.protocolPath = m_protocolPath;
        start.workCopy = workCopy();
        start.client = program.entry.contains(QLatin1Char('='))
                           ? playback::clientFromEntry(program.entry)
                           : m_client;
        start.birthCaption = i18n::FATisk(150, i18n::readStartupLanguage());
        start.seconds = program.seconds.value_or(qint32(shape.ticks));
        start.headingRow = program.heading.text;
        start.now = QDateTime::currentDateTime();
        if (resumed)
            start.note = QStringLiteral("Resumed at line %1 after %2")
                             .arg(fromLine)
                             .arg(playback::CasPrevod(qint32(fromTick)));
        try {
            entry = playback::startProtocolEntry(start);
        } catch (const platform::IoError &error) {
            protocolOpen = false;
            std::fprintf(stderr, "kxt-play: %s\n",
                         qPrintable(playback::protocolNotRecordedText(m_protocolPath, error)
                                        .replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
    }
    if (settings.newFirmware) lightBracket(shape.start.value(1));

    const int lines = int(program.lines.size()) - 1;
    bool stopped = false;
    for (const LineCommands &line : shape.lines) {
        if (line.line < fromLine) continue;
        const bool resumesHere = line.line == fromLine && fromTick > line.start;
        if (resumesHere && fromTick >= line.end) continue; // this line was played whole
        qint64 tick = line.start;
        qsizetype next = 1;
        if (resumesHere) {
            // The frequency the device had at the cut, then the ticks after it.
            next = 0;
            while (next + 1 < line.commands.size() && line.commands.at(next + 1).tick < fromTick)
                ++next;
            ++next;
            tick = fromTick;
        }
        progress(program, line.line, lines, tick, times, true);
        transaction(line.commands.at(next - 1).command, &Engine::O);
        saveCheckpoint(index, pass, line.line, tick);
        for (; tick < line.end; ++tick) {
            progress(program, line.line, lines, tick, times, false);
            if (next < line.commands.size() && line.commands.at(next).tick == tick) {
                transaction(line.commands.at(next).command, &Engine::T);
                platform::processPendingEvents();
                ++next;
            } else {
                O();
            }
            saveCheckpoint(index, pass, line.line, tick + 1);
            if (m_signal) {
                stopped = true;
                break;
            }
        }
        if (stopped) break;
    }
    if (m_progressShown) std::fputs("\n", stderr);
    m_progressShown = false;

    // The end of the run, and the device back in stand-by, each command twice.
    S();
    if (settings.newFirmware) {
        transaction(shape.end.value(0), &Engine::S);
        W();
        transaction(shape.end.value(1), &Engine::S);
        transaction(shape.end.value(2), &Engine::S);
        W();
        transaction(shape.end.value(3), &Engine::S);
    } else {
        transaction(shape.end.value(0), &Engine::S);
        W();
        transaction(shape.end.value(1), &Engine::S);
    }
    if (protocolOpen) {
        try {
            playback::finishProtocolEntry(entry, m_protocolPath, workCopy(), [this] { O(); });
        } catch (const platform::IoError &error) {
            std::fprintf(stderr, "kxt-play: %s\n",
                         qPrintable(playback::protocolNotRecordedText(m_protocolPath, error)
                                        .replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
    }
    return !stopped;
}

int Engine::run() {
    const QString device = m_port.devicePath();
    if (device.isEmpty())
        throw Failure(
            QStringLiteral("%1: no device answers to this port").arg(m_request.port).toStdString());
    if (!platform::SerialPort::deviceExists(device))
        throw Failure(
            QStringLiteral("%1: no such device (%2)").arg(m_request.port, device).toStdString());
    // Every refusal before anything is written: the client is read and checked, the device
    // claimed, and only then its protocol's folder made.
    loadClient();
    claimPort();
    removeCutSaves();
    keepCutOffPlay();
    if (m_clientNames)
        m_protocolPath =
            clients::prepareProtocolFile(m_clientNames->AdresaAkt, m_clientNames->PodadrJm);
    const auto released = qScopeGuard([this] { m_claim.reset(); });
    // Hours of therapy must not be cut short by the computer suspending.
    platform::StayAwake awake(QStringLiteral("kxt-play"));
    awake.acquire(QStringLiteral("A program is playing on %1").arg(m_request.port));

    platform::onTerminationSignal(this, [this](int signal) {
        // The first signal ends the run as Stop does; a second one leaves at once.
        if (m_signal) platform::setLeaving(true);
        m_signal = signal;
    });

    // How long each program's run takes, for what is left of the play after the one playing.
    QList<qint64> runsMs;
    for (const int number : std::as_const(m_request.programs)) {
        const Program program = programOf(m_request.file, number);
        playback::RunSettings settings = runSettings(m_request.newFirmware, program.heading.zrtrin);
        settings.protocolEntry = playback::protocolWanted(m_protocolPath);
        runsMs.append(playback::runTimes(planOf(program, settings), settings).totalMs);
    }
    const auto after = [&](int pass, int index) {
        QList<qint64> later = runsMs.mid(index + 1);
        for (int more = pass; more < m_request.repeat; ++more)
            later += runsMs;
        // With the pauses between them, and the one before the first of them.
        return later.isEmpty() ? 0 : playback::playLengthMs(later) + platform::nextProgramPauseMs;
    };

    int pass = 1, index = 0, fromLine = 1;
    qint64 fromTick = 0;
    if (m_request.resumeFrom) {
        pass = m_request.resumeFrom->pass;
        index = m_request.resumeFrom->index;
        fromLine = m_request.resumeFrom->line;
        fromTick = m_request.resumeFrom->tick;
    }
    // Cut short by a signal: the place is kept to go on from. A signal that comes while the
    // last program's end goes out leaves nothing to go on with.
    bool cut = false;
    try {
        bool first = true;
        for (; pass <= m_request.repeat && !cut; ++pass, index = 0) {
            for (; index < m_request.programs.size(); ++index) {
                // A signal in the pause between two programs starts no further one.
                if (!first) platform::waitTimer(m_timerStrtVse);
                first = false;
                m_afterThisRunMs = after(pass, index);
                if (m_signal || !playProgram(index, pass, fromLine, fromTick)) {
                    cut = true;
                    break;
                }
                fromLine = 1;
                fromTick = 0;
            }
        }
    } catch (const platform::PortError &error) {
        // The device went away in the middle of a play (a cable pulled, an adapter reset):
        // nothing can tell it the run's end, but the play keeps its place to go on from.
        if (m_progressShown) std::fputs("\n", stderr);
        std::fprintf(stderr, "kxt-play: %s\n", error.what());
        if (!error.details().empty()) std::fprintf(stderr, "%s\n", error.details().c_str());
        if (m_checkpointSaved)
            std::fprintf(stderr,
                         "kxt-play: the play stopped where the device was lost; once it answers "
                         "again, go on with: kxt-play play --resume --port %s\n",
                         qPrintable(m_request.port));
        return 1;
    } catch (const platform::Leaving &) {
        // Stopped twice: the device hears the end of the run, paced as every end is (it tells
        // commands apart by the silence between them), and nothing else.
        const playback::RunSettings settings = runSettings(m_request.newFirmware, false);
        QList<platform::SerialPort::FinalWord> words;
        for (const device::PacedCode &paced :
             device::endOfRunSequence(settings.newFirmware, settings.standby, settings.lightingOn))
            words.append({paced.code.toLatin1(), paced.silenceBeforeMs});
        if (!m_port.sendOnLeaving(words))
            std::fprintf(stderr, "kxt-play: the device did not hear the end of the run\n");
        return 128 + m_signal;
    }
    if (cut) return 128 + m_signal;
    // Played to the end: nothing to go on from.
    try {
        platform::removeFile(checkpointFile(m_request.port));
    } catch (const platform::IoError &error) {
        std::fprintf(stderr, "kxt-play: the checkpoint stays: %s\n", error.what());
    }
    return m_signal ? 128 + m_signal : 0;
}

} // namespace

int play(const PlayRequest &request) {
    Engine engine(request);
    return engine.run();
}

} // namespace player

#include "player/Player.h"
#include "player/PlayerTexts.h"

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
#include "platform/Translations.h"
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
#include <QJsonArray>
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
    // Without a '[' open is -1, so both the search and the text start at 0: a heading with no
    // brackets comes back whole.
    const qsizetype open = heading.indexOf(QLatin1Char('['));
    const qsizetype close = heading.indexOf(QLatin1Char(']'), open + 1);
    return close < 0 ? heading.mid(open + 1) : heading.mid(open + 1, close - open - 1);
}

// A program's name as PROGRAM names it: a Zrtrin program is listed behind its symbol, and its
// name is what follows.
QString nameOfEntry(const QString &entry) {
    return entry.startsWith(QStringLiteral("\u25D8 ")) ? entry.mid(2) : entry;
}

QString firmwareName(bool newFirmware) {
    return newFirmware ? QStringLiteral("new") : QStringLiteral("old");
}

// A program whose frequencies the window hides shows none here either: its lines' commands are
// the frequencies themselves.
bool hides(bool hidden, const playback::PlannedCommand &command) {
    return hidden && command.line > 0;
}

} // namespace

int drivesLanguage() {
    if (!QFileInfo(platform::driveCRoot()).isDir()) return platform::desktopLanguage();
    return i18n::readStartupLanguage();
}

void tell(const QString &text) {
    platform::writeText(stderr, QStringLiteral("kxt-play: ") + platform::printable(text) + u'\n');
    std::fflush(stderr);
}

QString hostPathOf(const QString &argument) {
    static const QRegularExpression windowsForm(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (windowsForm.match(argument).hasMatch()) return platform::hostPath(argument);
    return QFileInfo(argument).absoluteFilePath();
}

namespace {
// Why the entry a file argument names is not a file to read (a program file, or a client file
// with `client`), for its Failure; empty for a file.
QString notAFile(const QString &argument, const QString &hostPath, bool client) {
    switch (platform::entryKind(platform::windowsPath(hostPath))) {
    case platform::EntryKind::File:
        return {};
    case platform::EntryKind::Missing:
        return say(client ? PlayerText::NoSuchClientFile : PlayerText::NoSuchFile, argument);
    case platform::EntryKind::LinkLoop:
        return say(PlayerText::LinksLoop, argument);
    case platform::EntryKind::Folder:
        return say(client ? PlayerText::FolderNotClientFile : PlayerText::FolderNotFile, argument);
    case platform::EntryKind::Other:
        break;
    }
    return say(client ? PlayerText::DeviceNotClientFile : PlayerText::DeviceNotFile, argument);
}
} // namespace

LoadedFile loadFile(const QString &path) {
    LoadedFile file;
    file.hostPath = hostPathOf(path);
    if (const QString why = notAFile(path, file.hostPath, false); !why.isEmpty())
        throw Failure(why);
    const QString windows = platform::windowsPath(file.hostPath);
    try {
        file.sha256 =
            QCryptographicHash::hash(platform::readBytes(windows), QCryptographicHash::Sha256)
                .toHex();
        file.lines = platform::readLines(windows);
    } catch (const platform::IoError &error) {
        throw Failure(say(PlayerText::CannotBeRead, path, QString::fromUtf8(error.what())));
    }
    file.soborJm = playback::baseName(windows);
    file.list = playback::buildList(file.lines);
    if (file.list.entries.isEmpty()) throw Failure(say(PlayerText::NotAProgramFile, path));
    return file;
}

Program programOf(const LoadedFile &file, int number) {
    Program program;
    program.number = number;
    program.entry = file.list.entries.value(number - 1);
    const playback::Block block = playback::blockOf(file.list, file.lines, number - 1);
    if (block.heading < 0)
        throw Failure(say(PlayerText::NoHeadingForProgram, nameOf(file.hostPath), number));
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
        throw Failure(say(PlayerText::NoProgramNumbered, nameOf(file.hostPath), which, count));
    }
    const QString wanted = which.trimmed();
    QList<int> found;
    for (int k = 0; k < count; ++k) {
        const QString entry = file.list.entries.at(k).trimmed();
        const int heading = file.list.headingLineOf.value(k, -1);
        const QString bracket =
            heading >= 0 ? bracketName(file.lines.at(heading)).trimmed() : QString();
        const QString shown = nameOfEntry(entry);
        if (!wanted.isEmpty() && (entry == wanted || shown == wanted || bracket == wanted))
            found.append(k + 1);
    }
    if (found.size() == 1) return found.first();
    if (found.isEmpty())
        throw Failure(say(PlayerText::NoProgramNamed, nameOf(file.hostPath), which));
    QStringList numbers;
    for (int n : found)
        numbers.append(QString::number(n));
    throw Failure(say(PlayerText::ProgramsOfThatName, nameOf(file.hostPath), found.size(), which,
                      numbers.join(QStringLiteral(", "))));
}

clients::StoredClient readClient(const QString &path) {
    const QString host = hostPathOf(path);
    if (const QString why = notAFile(path, host, true); !why.isEmpty()) throw Failure(why);
    QStringList lines;
    try {
        // A client file holds 25 short lines: anything much larger is some other file, never
        // to be read whole.
        lines = platform::readLines(platform::windowsPath(host), mostClientFileBytes);
    } catch (const platform::IoError &error) {
        throw Failure(say(PlayerText::NotAClientFile, path, QString::fromUtf8(error.what())));
    }
    if (!playback::buildList(lines).entries.isEmpty())
        throw Failure(say(PlayerText::ProgramFileNotClient, path));
    const clients::StoredClient stored = clients::clientFromLines(lines);
    // Its names lead the protocol's path; a file that names no protocol, or would lead it
    // elsewhere, is no client.
    if (stored.names.AdresaAkt.trimmed().isEmpty())
        throw Failure(say(PlayerText::ClientNamesNoProtocol, path));
    const clients::NameCheck check = clients::checkLoadedNames(stored.names);
    if (!check.safe)
        throw Failure(say(PlayerText::ClientNotServed, path, check.field, check.reason));
    return stored;
}

QList<ListedProgram> listedPrograms(const LoadedFile &file, bool newFirmware) {
    QList<ListedProgram> listed;
    for (int n = 1; n <= file.list.entries.size(); ++n) {
        const Program program = programOf(file, n);
        ListedProgram item;
        item.number = n;
        item.entry = program.entry;
        item.name = nameOfEntry(program.entry.trimmed());
        item.seconds = program.seconds;
        // How long a run of it really takes, with its light mode, its sends' waits and its end.
        if (program.seconds) {
            try {
                const playback::RunSettings settings =
                    runSettings(newFirmware, program.heading.zrtrin);
                item.runSeconds = playback::wholeSeconds(
                    playback::runTimes(planOf(program, settings), settings).totalMs);
            } catch (const Failure &) {
                // A line that cannot be read has no run to time.
            }
        }
        listed.append(item);
    }
    return listed;
}

QStringList listText(const LoadedFile &file, bool newFirmware) {
    QStringList text;
    for (const ListedProgram &program : listedPrograms(file, newFirmware))
        text.append(
            QStringLiteral("%1\t%2\t%3\t%4")
                .arg(program.number)
                .arg(program.entry,
                     program.seconds ? playback::CasPrevod(*program.seconds) : QStringLiteral("?"),
                     program.runSeconds ? playback::clockText(*program.runSeconds)
                                        : QStringLiteral("?")));
    return text;
}

QJsonObject listJson(const LoadedFile &file, bool newFirmware) {
    QJsonArray programs;
    for (const ListedProgram &program : listedPrograms(file, newFirmware))
        programs.append(QJsonObject{
            {QStringLiteral("number"), program.number},
            {QStringLiteral("entry"), program.entry},
            {QStringLiteral("name"), program.name},
            {QStringLiteral("seconds"),
             program.seconds ? QJsonValue(*program.seconds) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("runSeconds"),
             program.runSeconds ? QJsonValue(*program.runSeconds) : QJsonValue(QJsonValue::Null)}});
    return {{QStringLiteral("file"), file.hostPath},
            {QStringLiteral("firmware"), firmwareName(newFirmware)},
            {QStringLiteral("programs"), programs}};
}

bool newFirmwareByDefault() {
    return platform::fileExists(shell::settingsFile(shell::newFirmwareFlag));
}

// Without stored light settings both indexes are 0. `zrtrin` reaches only the run light, by way of
// `blending`; stand-by does not depend on it, which the Leaving branch of Engine::run relies on.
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
        throw Failure(say(PlayerText::LineUnreadable, program.number, program.entry.trimmed(),
                          QString::fromUtf8(error.what())));
    }
}

QStringList planText(const playback::RunPlan &plan, const playback::RunTimes &times, bool hidden) {
    QStringList text;
    for (qsizetype k = 0; k < plan.commands.size(); ++k) {
        const playback::PlannedCommand &command = plan.commands.at(k);
        // Last, so that the columns before keep their places: when the command really goes
        // out, in seconds since the run began (every wait is a whole tenth of a second).
        const QString at = QString::number(double(times.sentAtMs.value(k)) / 1000.0, 'f', 1);
        if (hides(hidden, command)) {
            text.append(QStringLiteral("%1\t-\tfrequency (hidden)\t%2").arg(command.tick).arg(at));
            continue;
        }
        text.append(QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(command.tick)
                        .arg(QString::fromLatin1(command.command), command.meaning, at));
    }
    return text;
}

QJsonObject planJson(const Program &program, const playback::RunPlan &plan,
                     const playback::RunTimes &times, bool newFirmware, bool hidden) {
    QJsonArray commands;
    for (qsizetype k = 0; k < plan.commands.size(); ++k) {
        const playback::PlannedCommand &command = plan.commands.at(k);
        QJsonObject item{{QStringLiteral("tick"), command.tick},
                         {QStringLiteral("line"), command.line},
                         {QStringLiteral("atSeconds"), double(times.sentAtMs.value(k)) / 1000.0}};
        if (!hides(hidden, command)) {
            item.insert(QStringLiteral("command"), QString::fromLatin1(command.command));
            item.insert(QStringLiteral("meaning"), command.meaning);
        }
        commands.append(item);
    }
    return {{QStringLiteral("program"),
             QJsonObject{{QStringLiteral("number"), program.number},
                         {QStringLiteral("entry"), program.entry},
                         {QStringLiteral("name"), nameOfEntry(program.entry.trimmed())}}},
            {QStringLiteral("firmware"), firmwareName(newFirmware)},
            {QStringLiteral("hidden"), hidden},
            {QStringLiteral("ticks"), plan.ticks},
            {QStringLiteral("runSeconds"), playback::wholeSeconds(times.totalMs)},
            {QStringLiteral("commands"), commands}};
}

// Gives COM names in capitals, which Engine's constructor tests for: "com7" becomes "COM7".
// Numbers run from 1 to 99 without a leading zero, so "COM0", "COM07" and "COM100" give the empty
// string, as does other text that is no absolute path.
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
        lines.append(holder.port + QLatin1Char('\t') + holder.device + QLatin1Char('\t') +
                     say(PlayerText::HeldSince, holder.program, holder.user, holder.pid,
                         holder.since.toString(Qt::ISODate)) +
                     QLatin1Char('\t') + holder.what);
    if (lines.isEmpty()) lines.append(text(PlayerText::NoPlayRunning));
    return lines;
}

QJsonObject statusJson() {
    QJsonArray plays;
    for (const platform::ClaimHolder &holder : platform::DeviceClaim::held()) {
        QJsonObject play{{QStringLiteral("port"), holder.port},
                         {QStringLiteral("device"), holder.device},
                         {QStringLiteral("program"), holder.program},
                         {QStringLiteral("user"), holder.user},
                         {QStringLiteral("pid"), holder.pid},
                         {QStringLiteral("since"), holder.since.toString(Qt::ISODate)},
                         {QStringLiteral("what"), holder.what}};
        for (auto fact = holder.facts.begin(); fact != holder.facts.end(); ++fact)
            if (!play.contains(fact.key())) play.insert(fact.key(), fact.value());
        plays.append(play);
    }
    return {{QStringLiteral("plays"), plays}};
}

namespace {
// A port's device as a person looks for it: an adapter by its node (/dev/ttyUSB0), not by the
// terminal its links lead to.
QString adapterText(const platform::SerialAdapter &adapter) {
    return say(PlayerText::PortAdapter,
               QStringList{adapter.usbId, adapter.product}.join(QLatin1Char(' ')).trimmed())
        .trimmed();
}
} // namespace

QStringList portsText(int &code) {
    const QList<platform::KnownPort> ports = platform::SerialPort::knownPorts();
    const QString standard = defaultPort();
    QStringList lines;
    QList<int> reached; // the rule's numbers of the adapters some number reaches
    bool standardThere = false;
    for (const platform::KnownPort &port : ports) {
        const QString name = QStringLiteral("COM%1").arg(port.number);
        QStringList what;
        QString device = port.device;
        if (port.adapter) {
            device = port.adapter->devicePath;
            what.append(adapterText(*port.adapter));
            reached.append(port.adapter->comNumber);
        } else if (port.uart) {
            what.append(text(PlayerText::PortUart));
        }
        if (!port.pinnedBy.isEmpty()) {
            what.append(say(PlayerText::PortLinkedAs, port.pinnedBy));
            if (!port.present && !port.linkTarget.isEmpty()) device = port.linkTarget;
        }
        if (!port.present) what.append(text(PlayerText::PortNotThere));
        if (name == standard) {
            what.append(text(PlayerText::PortDefault));
            standardThere = true;
        }
        lines.append(name + QLatin1Char('\t') + device + QLatin1Char('\t') +
                     what.join(QStringLiteral(", ")));
    }
    // An adapter whose number a link took for another device: plugged in, and out of reach.
    for (const platform::SerialAdapter &adapter : platform::serialAdapters(platform::deviceRoot()))
        if (adapter.comNumber <= platform::highestPortNumber &&
            !reached.contains(adapter.comNumber))
            lines.append(QStringLiteral("-\t") + adapter.devicePath + QLatin1Char('\t') +
                         adapterText(adapter) + QStringLiteral(", ") +
                         say(PlayerText::AdapterUnreached, adapter.comNumber));
    code = ports.isEmpty() ? 1 : 0;
    if (ports.isEmpty()) {
        const QString folder = platform::SerialPort::pinFolder();
        lines.append(folder.isEmpty() ? text(PlayerText::NoComPorts)
                                      : say(PlayerText::NoPorts, folder));
    } else if (!standardThere) {
        lines.append(standard + QStringLiteral("\t-\t") + text(PlayerText::DefaultPortNoDevice));
    }
    return lines;
}

void stopPlay(const QString &port, int waitMs) {
    const QString device = deviceOfPort(port);
    if (device.isEmpty() || !platform::DeviceClaim::isHeld(device))
        throw Failure(say(PlayerText::NoPlayOnPort, port));
    platform::ClaimHolder holder;
    for (const platform::ClaimHolder &held : platform::DeviceClaim::held())
        if (held.device == device || held.port == port) holder = held;
    if (holder.program != QLatin1String("kxt-play") || holder.pid <= 0)
        throw Failure(
            say(PlayerText::NotAPlayersDevice, port, platform::DeviceClaim::holderText(holder)));
    if (const QString refused = platform::askToEnd(holder.pid, QStringLiteral("kxt-play"));
        !refused.isEmpty())
        throw Failure(port + QStringLiteral(": ") + refused);
    QElapsedTimer waited;
    waited.start();
    while (platform::DeviceClaim::isHeld(device)) {
        if (waited.hasExpired(waitMs))
            throw Failure(say(PlayerText::PlayerDidNotEnd, port, holder.pid));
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
// Commands are fetched from `start` and `end` with value(), which gives an empty command past the
// end; transaction() and lightBracket() then write nothing but keep their waits.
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
    // Each line lasts until the next begins and the last until the run's end: with starts at 0 and
    // 180 in a run of 300 ticks, the lines take ticks 0 to 179 and 180 to 299.
    for (qsizetype k = 0; k < shape.lines.size(); ++k)
        shape.lines[k].end = k + 1 < shape.lines.size() ? shape.lines[k + 1].start : plan.ticks;
    shape.ticks = plan.ticks;
    return shape;
}

// Whether a line was played whole by a place at `fromLine`, `fromTick`: one before the place,
// or the place's own once its ticks are all counted. A line without ticks at the place is
// played again: its one command is what the device had at the cut.
bool playedWhole(const LineCommands &line, int fromLine, qint64 fromTick) {
    if (line.line != fromLine) return line.line < fromLine;
    return fromTick > line.start && fromTick >= line.end;
}

bool linesLeft(const RunShape &shape, int fromLine, qint64 fromTick) {
    for (const LineCommands &line : shape.lines)
        if (!playedWhole(line, fromLine, fromTick)) return true;
    return false;
}

} // namespace

void checkPlace(const Checkpoint &checkpoint, const LoadedFile &file) {
    const auto beyond = [&](const QString &what) {
        return Failure(
            say(PlayerText::CheckpointBeyond, what, QFileInfo(file.hostPath).fileName()));
    };
    for (const int number : checkpoint.programs)
        if (number > file.list.entries.size()) throw beyond(say(PlayerText::PlaceProgram, number));
    const Program program = programOf(file, checkpoint.programs.at(checkpoint.index));
    const RunShape shape =
        shapeOf(planOf(program, runSettings(checkpoint.newFirmware, program.heading.zrtrin)));
    if (checkpoint.line > std::max<qsizetype>(1, shape.lines.size()))
        throw beyond(say(PlayerText::PlaceLine, checkpoint.line));
    if (checkpoint.tick > shape.ticks) throw beyond(say(PlayerText::PlaceTick, checkpoint.tick));
    if (!shape.lines.isEmpty()) {
        const LineCommands &line = shape.lines.at(checkpoint.line - 1);
        if (checkpoint.tick < line.start || checkpoint.tick > line.end)
            throw beyond(say(PlayerText::PlaceTickOfLine, checkpoint.tick, checkpoint.line));
    }
}

namespace {

// Tests cut a play at a named point to see what going on makes of it:
// KXT_PLAY_CUT_AT=kill:POINT ends the process there as a kill would, stop:POINT acts as SIGTERM
// there. POINT is tick:N (inside the wait of tick N of the first program this process plays),
// lines-done, end-sent, entry-done (each at its first time) or played (after the last
// program, before the checkpoint goes).
struct CutPoint {
    bool kill = false;
    QString at;
};
CutPoint requestedCut() {
    const QString text = qEnvironmentVariable("KXT_PLAY_CUT_AT");
    CutPoint cut;
    if (text.startsWith(QLatin1String("kill:"))) cut = {true, text.mid(5)};
    if (text.startsWith(QLatin1String("stop:"))) cut = {false, text.mid(5)};
    return cut;
}

class Engine : public QObject {
public:
    explicit Engine(const PlayRequest &request) : m_request(request), m_cut(requestedCut()) {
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
    // One tick: one nominal second. T() takes the same second in two halves, so a tick that sends
    // a command is as long as one that does not, and the tick count keeps in step with the clock.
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

    // The port is open only for this one command and its wait. An empty command skips the write
    // but keeps the timing. A wait that throws platform::Leaving also skips the close, so the port
    // may still be open when run() calls sendOnLeaving.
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

    void prepareDrive() const;
    void claimPort();
    void removeCutSaves() const;
    void keepCutOffPlay() const;
    void loadClient();
    // Plays what is left of one program of the request; false when a signal stopped it
    // before its lines were all sent.
    bool playProgram(int index, int pass);
    void openEntry(const Program &program, qint64 ticks, int fromLine, qint64 fromTick);
    void finishEntry();
    void endOfRun(const RunShape &shape, bool newFirmware);
    // False when the checkpoint could not be written.
    bool save();
    void reached(const QString &point);
    // The time left as a run really lasts: `times` are the run's, `tick` where it stands.
    // `finished`: the run is over, end codes and entry included, and nothing of it is left.
    void progress(const Program &program, int line, int lines, qint64 tick,
                  const playback::RunTimes &times, bool force, bool finished = false);
    // The settings of a program's run as this play plays it.
    playback::RunSettings settingsFor(const Program &program) const;
    QString shownName(const Program &program) const;
    void endProgressLine();
    QString workCopy() const {
        return playerFolder() + QLatin1Char('\\') + portKey(m_request.port) +
               QStringLiteral(".protocol.txt");
    }

    PlayRequest m_request;
    const CutPoint m_cut;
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
    // Where the play stands, as the checkpoint keeps it.
    Checkpoint m_place;
    // The place just after the last line command the device took: where a play whose device
    // was lost goes on, since the ticks counted after it may have gone unheard.
    std::optional<Checkpoint> m_lastSent;
    // The run's light went out and its end has not: a play cut here owes the device its end.
    bool m_runUnderWay = false;
    // The seconds of each program of the request's run, for the time left in all.
    QList<qint64> m_runsMs;
    bool m_firstProgram = true; // the first program this process plays
};

// The player keeps its place and its protocol's work copy on drive C: without them a cut
// play could not go on, and the entry could not reach the protocol.
void Engine::prepareDrive() const {
    const QString folder = platform::hostPath(playerFolder());
    QDir().mkpath(folder);
    if (platform::dirExists(playerFolder())) return;
    // What stands in the way: the deepest part of the path that is there.
    QString there = folder;
    while (!QFileInfo::exists(there) && QFileInfo(there).path() != there)
        there = QFileInfo(there).path();
    const QString why = QFileInfo(there).isDir() ? say(PlayerText::NoFolderCanBeMade, there)
                                                 : say(PlayerText::IsNotAFolder, there);
    throw Failure(say(PlayerText::DriveCNoFolder, platform::driveCRoot(), playerFolder(), why));
}

void Engine::claimPort() {
    const QString device = m_port.devicePath();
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
                          .arg(m_request.port, platform::DeviceClaim::holderText(holder)));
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
        const std::optional<Checkpoint> cut = readCheckpoint(file);
        // A play that had played to its end, killed before its checkpoint went: nothing to keep.
        if (cut && cut->stage == Stage::Done) {
            platform::removeFile(file);
            return;
        }
        if (cut)
            where = say(PlayerText::CutOffAt, QFileInfo(cut->file).fileName(), cut->index + 1,
                        cut->programs.size(), cut->line);
    } catch (const platform::IoError &) {
        // Unreadable, it is still someone's place: the same advice holds.
    }
    throw Failure(say(PlayerText::CutOffHere, m_request.port, where));
}

void Engine::loadClient() {
    if (m_request.client.isEmpty()) return;
    const clients::StoredClient stored = readClient(m_request.client);
    const clients::ClientRecord &r = stored.record;
    m_client = {r.Jmeno,           r.Prijmeni,  r.JmenoFix,  r.Datum_naroz_den, r.Datum_naroz_mesic,
                r.Datum_naroz_rok, r.Bydliste1, r.Bydliste2, r.Poznamka1,       r.Poznamka2,
                r.Telefon,         r.Email};
    m_clientNames = stored.names;
}

bool Engine::save() {
    try {
        writeCheckpoint(checkpointFile(m_request.port), m_place);
        m_checkpointSaved = true;
        return true;
    } catch (const platform::IoError &error) {
        // The play goes on; only a later --resume would miss it.
        if (!std::exchange(m_checkpointWarned, true)) {
            endProgressLine();
            tell(say(PlayerText::NoCheckpointKept, QString::fromUtf8(error.what())));
        }
        return false;
    }
}

void Engine::reached(const QString &point) {
    if (m_cut.at != point) return;
    if (m_cut.kill) std::_Exit(128 + 9);
    m_signal = SIGTERM;
}

void Engine::endProgressLine() {
    if (std::exchange(m_progressShown, false)) std::fputs("\n", stderr);
}

// The program as a person knows it: a client heading's own data (birth date, address,
// telephone) stay off the screen and out of logs, the client's name is enough.
QString Engine::shownName(const Program &program) const {
    QString name = program.entry.section(QLatin1Char('='), 0, 0).trimmed();
    const playback::ProtocolClient client = program.entry.contains(QLatin1Char('='))
                                                ? playback::clientFromEntry(program.entry)
                                                : m_client;
    const QString person = QStringList{client.Jmeno.trimmed(), client.Prijmeni.trimmed()}
                               .join(QLatin1Char(' '))
                               .trimmed();
    if (!person.isEmpty()) name += QStringLiteral(" (%1)").arg(person);
    return name;
}

playback::RunSettings Engine::settingsFor(const Program &program) const {
    playback::RunSettings settings = runSettings(m_request.newFirmware, program.heading.zrtrin);
    settings.protocolEntry = playback::protocolWanted(m_protocolPath);
    return settings;
}

void Engine::progress(const Program &program, int line, int lines, qint64 tick,
                      const playback::RunTimes &times, bool force, bool finished) {
    const qint64 leftMs = finished ? 0 : times.leftAtMs(tick);
    const qint64 left = playback::wholeSeconds(leftMs);
    const qint64 total = playback::wholeSeconds(times.totalMs);
    // What is left over every pass and program after this one, with the pauses between.
    QList<qint64> later = m_runsMs.mid(m_place.index + 1);
    for (int more = m_place.pass; more < m_request.repeat; ++more)
        later += m_runsMs;
    const qint64 allLeft = playback::wholeSeconds(
        leftMs +
        (later.isEmpty() ? 0 : playback::playLengthMs(later) + platform::nextProgramPauseMs));
    QString text = m_request.port + QStringLiteral("  ");
    if (m_request.repeat > 1)
        text +=
            say(PlayerText::ProgressPass, m_place.pass, m_request.repeat) + QStringLiteral("  ");
    if (m_request.programs.size() > 1)
        text += QStringLiteral("%1/%2: ").arg(m_place.index + 1).arg(m_request.programs.size());
    text += QString::number(program.number) + QLatin1Char(' ') + shownName(program) +
            QStringLiteral("  ") + say(PlayerText::ProgressLine, line, lines) +
            QStringLiteral("  ") +
            say(PlayerText::ProgressLeft, playback::clockText(left), playback::clockText(total));
    if (allLeft != left)
        text += QStringLiteral(", ") + say(PlayerText::ProgressInAll, playback::clockText(allLeft));
    if (m_claim) {
        const QString file = QFileInfo(m_request.file.hostPath).fileName();
        // The same for a program that reads it (status --json), numbers as numbers.
        const QJsonObject facts{{QStringLiteral("file"), file},
                                {QStringLiteral("path"), m_request.file.hostPath},
                                {QStringLiteral("pass"), m_place.pass},
                                {QStringLiteral("passes"), m_request.repeat},
                                {QStringLiteral("index"), m_place.index + 1},
                                {QStringLiteral("programs"), int(m_request.programs.size())},
                                {QStringLiteral("number"), program.number},
                                {QStringLiteral("name"), shownName(program)},
                                {QStringLiteral("line"), line},
                                {QStringLiteral("lines"), lines},
                                {QStringLiteral("secondsLeft"), left},
                                {QStringLiteral("secondsLeftInAll"), allLeft}};
        m_claim->describe(say(PlayerText::ClaimPlace, file, program.number, shownName(program),
                              line, lines, playback::clockText(allLeft)),
                          facts);
    }
    text = platform::printable(text);
    if (m_terminal) {
        // One row that is rewritten: a line longer than the terminal would wrap into a new
        // row at every second.
        if (const int columns = platform::terminalColumns(); columns > 1 && text.size() >= columns)
            text.truncate(columns - 1);
        platform::writeText(stderr, QStringLiteral("\r\033[K") + text);
        m_progressShown = true;
    } else if ((force || tick % 60 == 0) && text != m_lastLogged) {
        // A log gets a line at each program line and once a minute, not every second, and a
        // line's start at a full minute only once.
        platform::writeText(stderr, text + u'\n');
        m_lastLogged = text;
    }
    std::fflush(stderr);
}

void Engine::openEntry(const Program &program, qint64 ticks, int fromLine, qint64 fromTick) {
    if (!playback::protocolWanted(m_protocolPath)) return;
    const int language = i18n::readStartupLanguage();
    playback::ProtocolStart start;
    start.protocolPath = m_protocolPath;
    start.workCopy = workCopy();
    start.client = program.entry.contains(QLatin1Char('='))
                       ? playback::clientFromEntry(program.entry)
                       : m_client;
    start.birthCaption = i18n::FATisk(150, language);
    start.seconds = program.seconds.value_or(qint32(ticks));
    start.headingRow = program.heading.text;
    start.now = QDateTime::currentDateTime();
    if (fromLine > 1 || fromTick > 0)
        start.note = platform::text(platform::TextId::RunResumed, language)
                         .arg(fromLine)
                         .arg(playback::clockText(fromTick));
    start.keepInWorkCopy = true;
    try {
        playback::startProtocolEntry(start);
        m_place.entryOpen = true;
    } catch (const platform::IoError &error) {
        tell(playback::protocolNotRecordedText(m_protocolPath, error)
                 .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
}

void Engine::finishEntry() {
    if (!m_place.entryOpen) return;
    try {
        playback::finishKeptEntry(m_protocolPath, workCopy(), [this] { O(); });
    } catch (const platform::IoError &error) {
        tell(playback::protocolNotRecordedText(m_protocolPath, error)
                 .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    m_place.entryOpen = false;
}

// The end of the run, and the device back in stand-by, each command twice.
void Engine::endOfRun(const RunShape &shape, bool newFirmware) {
    m_runUnderWay = true;
    S();
    if (newFirmware) {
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
    m_runUnderWay = false;
}

bool Engine::playProgram(int index, int pass) {
    const Program program = programOf(m_request.file, m_request.programs.at(index));
    const playback::RunSettings settings = settingsFor(program);
    const playback::RunPlan plan = planOf(program, settings);
    const RunShape shape = shapeOf(plan);
    const playback::RunTimes times = playback::runTimes(plan, settings);
    // A place of this program (going on with it) or its start.
    if (m_place.index != index || m_place.pass != pass) {
        m_place.index = index;
        m_place.pass = pass;
        m_place.line = 1;
        m_place.tick = 0;
        m_place.stage = Stage::Playing;
        m_place.entryOpen = false;
    }
    const int fromLine = m_place.line;
    const qint64 fromTick = m_place.tick;
    if (m_place.stage == Stage::Playing && !linesLeft(shape, fromLine, fromTick))
        m_place.stage = Stage::LinesDone;
    m_lastSent.reset();
    const bool first = std::exchange(m_firstProgram, false);
    const int lines = int(program.lines.size()) - 1;

    if (m_place.stage == Stage::Playing) {
        // The run's light mode; the new firmware hears it again once the entry is open.
        m_runUnderWay = true;
        if (settings.newFirmware)
            lightBracket(shape.start.value(0));
        else
            transaction(shape.start.value(0), &Engine::T);
        save();
        openEntry(program, shape.ticks, fromLine, fromTick);
        if (m_place.entryOpen) save();
        if (settings.newFirmware) lightBracket(shape.start.value(1));

        bool stopped = false;
        for (const LineCommands &line : shape.lines) {
            if (playedWhole(line, fromLine, fromTick)) continue;
            const bool resumesHere = line.line == fromLine && fromTick > line.start;
            qint64 tick = line.start;
            qsizetype next = 1;
            if (resumesHere) {
                // The frequency the device had at the cut, then the ticks after it.
                next = 0;
                while (next + 1 < line.commands.size() &&
                       line.commands.at(next + 1).tick < fromTick)
                    ++next;
                ++next;
                tick = fromTick;
            }
            progress(program, line.line, lines, tick, times, true);
            transaction(line.commands.at(next - 1).command, &Engine::O);
            m_place.line = line.line;
            m_place.tick = tick;
            save();
            m_lastSent = m_place;
            for (; tick < line.end; ++tick) {
                progress(program, line.line, lines, tick, times, false);
                if (first && m_cut.at == QStringLiteral("tick:%1").arg(tick))
                    // Inside the tick's wait, whatever that wait is.
                    QTimer::singleShot(0, this, [this] { reached(m_cut.at); });
                bool sent = false;
                if (next < line.commands.size() && line.commands.at(next).tick == tick) {
                    transaction(line.commands.at(next).command, &Engine::T);
                    platform::processPendingEvents();
                    ++next;
                    sent = true;
                } else {
                    O();
                }
                m_place.tick = tick + 1;
                save();
                if (sent) m_lastSent = m_place;
                if (m_signal && (tick + 1 < line.end || linesLeft(shape, line.line, tick + 1))) {
                    stopped = true;
                    break;
                }
            }
            if (stopped) break;
        }
        if (stopped) {
            // Stopped as Stop does: the run ends on the device, and its entry says what was
            // played. The place stays for a --resume, which opens an entry of its own.
            progress(program, m_place.line, lines, m_place.tick, times, true);
            endProgressLine();
            endOfRun(shape, settings.newFirmware);
            finishEntry();
            save();
            return false;
        }
        m_place.stage = Stage::LinesDone;
        save();
        reached(QStringLiteral("lines-done"));
    } else if (m_place.stage == Stage::LinesDone && !m_place.entryOpen) {
        // Cut at the end of its lines by a player that kept no entry open (one from before
        // stages were kept): this run gets the entry it never had.
        openEntry(program, shape.ticks, fromLine, fromTick);
    }

    if (m_place.stage == Stage::LinesDone) {
        endOfRun(shape, settings.newFirmware);
        m_place.stage = Stage::EndSent;
        save();
        reached(QStringLiteral("end-sent"));
    }
    finishEntry();
    // The last word on this run, once its end has gone out and its entry is written.
    progress(program, lines, lines, shape.ticks, times, true, true);
    endProgressLine();
    reached(QStringLiteral("entry-done"));
    return true;
}

int Engine::run() {
    const QString device = m_port.devicePath();
    if (device.isEmpty()) throw Failure(say(PlayerText::NoDeviceAnswers, m_request.port));
    if (!platform::SerialPort::deviceExists(device))
        throw Failure(say(PlayerText::NoSuchDevice, m_request.port, device));
    if (!platform::SerialPort::mayBeSerialPort(device))
        throw Failure(say(PlayerText::NotASerialPort, m_request.port, device));
    // Every refusal before anything is written: the client is read and checked, the device
    // claimed, and only then its protocol's folder made.
    loadClient();
    prepareDrive();
    claimPort();
    removeCutSaves();
    keepCutOffPlay();
    if (m_clientNames)
        m_protocolPath =
            clients::prepareProtocolFile(m_clientNames->AdresaAkt, m_clientNames->PodadrJm);
    const auto released = qScopeGuard([this] { m_claim.reset(); });
    // Hours of therapy must not be cut short by the computer suspending.
    platform::StayAwake awake(QStringLiteral("kxt-play"));
    awake.acquire(say(PlayerText::PlayingOn, m_request.port));

    platform::onTerminationSignal(this, [this](int signal) {
        // The first signal ends the run as Stop does; a second one leaves at once.
        if (m_signal) platform::setLeaving(true);
        m_signal = signal;
    });

    for (int number : std::as_const(m_request.programs)) {
        const Program program = programOf(m_request.file, number);
        const playback::RunSettings settings = settingsFor(program);
        m_runsMs.append(playback::runTimes(planOf(program, settings), settings).totalMs);
    }
    m_place.file = m_request.file.hostPath;
    m_place.sha256 = m_request.file.sha256;
    m_place.programs = m_request.programs;
    m_place.repeat = m_request.repeat;
    m_place.newFirmware = m_request.newFirmware;
    m_place.client = m_request.client.isEmpty() ? QString() : hostPathOf(m_request.client);
    if (m_request.resumeFrom) {
        m_place.pass = m_request.resumeFrom->pass;
        m_place.index = m_request.resumeFrom->index;
        m_place.line = m_request.resumeFrom->line;
        m_place.tick = m_request.resumeFrom->tick;
        m_place.stage = m_request.resumeFrom->stage;
        m_place.entryOpen = m_request.resumeFrom->entryOpen;
    } else {
        // No place yet: the first program starts.
        m_place.index = -1;
    }
    int pass = m_request.resumeFrom ? m_place.pass : 1;
    int index = m_request.resumeFrom ? m_place.index : 0;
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
                if (m_signal || !playProgram(index, pass)) {
                    cut = true;
                    break;
                }
                // Done with this program: a cut from here on goes on with the next one.
                const bool last = index + 1 == m_request.programs.size();
                if (!last || pass < m_request.repeat) {
                    m_place.index = last ? 0 : index + 1;
                    m_place.pass = last ? pass + 1 : pass;
                    m_place.line = 1;
                    m_place.tick = 0;
                    m_place.stage = Stage::Playing;
                    m_place.entryOpen = false;
                    save();
                }
            }
        }
    } catch (const platform::PortError &error) {
        // The device went away in the middle of a play (a cable pulled, an adapter reset):
        // nothing can tell it the run's end, but the play keeps its place to go on from. The
        // seconds counted since the last command it took may have gone unheard: the place
        // goes back to that command.
        if (m_lastSent && m_place.stage == Stage::Playing) {
            m_place = *m_lastSent;
            save();
        }
        endProgressLine();
        tell(QString::fromUtf8(error.what()));
        if (!error.details().empty())
            platform::writeText(
                stderr, platform::printable(QString::fromStdString(error.details())) + u'\n');
        if (m_checkpointSaved) tell(say(PlayerText::DeviceLostResume, m_request.port));
        return 1;
    } catch (const platform::Leaving &) {
        // Stopped twice: the device hears the end of the run, paced as every end is (it tells
        // commands apart by the silence between them), and nothing else.
        endProgressLine();
        if (m_runUnderWay) {
            const playback::RunSettings settings = runSettings(m_request.newFirmware, false);
            QList<platform::SerialPort::FinalWord> words;
            for (const device::PacedCode &paced : device::endOfRunSequence(
                     settings.newFirmware, settings.standby, settings.lightingOn))
                words.append({paced.code.toLatin1(), paced.silenceBeforeMs});
            if (!m_port.sendOnLeaving(words)) {
                tell(text(PlayerText::EndNotHeard));
            } else if (m_place.stage == Stage::LinesDone) {
                m_place.stage = Stage::EndSent;
                save();
            }
        }
        tell(say(PlayerText::StoppedResume, m_request.port));
        return 128 + m_signal;
    }
    if (cut) {
        tell(say(PlayerText::StoppedAt, m_place.index + 1, m_request.programs.size(), m_place.line,
                 m_request.port));
        return 128 + m_signal;
    }
    // Played to the end: nothing to go on from. Said so first, in case the checkpoint cannot
    // go: a --resume then finds there is nothing left.
    m_place.stage = Stage::Done;
    const bool toldDone = save();
    reached(QStringLiteral("played"));
    try {
        platform::removeFile(checkpointFile(m_request.port));
    } catch (const platform::IoError &error) {
        tell(say(PlayerText::CheckpointStays, m_request.port, QString::fromUtf8(error.what()),
                 platform::hostPath(checkpointFile(m_request.port)),
                 text(toldDone ? PlayerText::ResumeFindsNothing : PlayerText::ResumeWouldReplay)));
    }
    return m_signal ? 128 + m_signal : 0;
}

} // namespace

// Returns 0 after a full play, 1 when the port failed on the way and 128 plus the signal number
// when one came; refusals leave as Failure.
int play(const PlayRequest &request) {
    Engine engine(request);
    return engine.run();
}

} // namespace player

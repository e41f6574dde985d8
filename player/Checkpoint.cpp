/*
 * Keeps a play's place as a small UTF-8 text file: a fixed first line, then one key=value field on
 * each line. A port's name goes through portKey to become a file name in playerFolder, and
 * checkpointFile gives the whole path that writeCheckpoint and readCheckpoint are handed. The
 * writer refuses values that would break the line form, and the reader finds fields by key, not by
 * position, and checks each number and choice before it returns a Checkpoint. A new field
 * therefore needs a line in both functions, and a default in the reader if existing files are to
 * stay readable.
 */
#include "player/Checkpoint.h"
#include "player/PlayerTexts.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "shell/Settings.h"

#include <QStringList>

namespace player {

namespace {

// Compared whole when reading: any change to this text makes the checkpoints already on disk
// unreadable.
const QByteArray magic = "kxt-play checkpoint 1";

// The position of each name is the numeric value of its Stage, and both directions rely on it:
// Stage::EndSent is 2 and is stored as "end-sent". A change to the enum's order needs the same
// change here.
const QStringList stageNames = {QStringLiteral("playing"), QStringLiteral("lines-done"),
                                QStringLiteral("end-sent"), QStringLiteral("done")};

// One field takes one line, so a line break inside a value would end it early. A path "a\npass=9"
// would put a false pass line ahead of the real one, and the reader takes the first match.
bool storable(const QString &value) {
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}

} // namespace

QString playerFolder() {
    return shell::settingsFile(QStringLiteral("kxt-play"));
}

// The steps build on each other: characters are replaced first, then names made only of dots get a
// leading "_" (".." becomes "_.."), and the device test sees the result. The "-port" mark goes
// before the first dot, so a device name "COM3" becomes "COM3-port" and "COM3.x" becomes
// "COM3-port.x".
QString portKey(const QString &port) {
    QString key = port;
    for (QChar &c : key) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!plain) c = QLatin1Char('_');
    }
    // "." and ".." alone would name folders.
    if (key.isEmpty() || key.count(QLatin1Char('.')) == key.size()) key.prepend(QLatin1Char('_'));
    // A name the host takes for a device ("COM3.checkpoint" on Windows) gets a mark.
    if (platform::isDeviceName(key))
        key.insert(key.indexOf(QLatin1Char('.')) < 0 ? key.size() : key.indexOf(QLatin1Char('.')),
                   QLatin1String("-port"));
    return key;
}

QString checkpointFile(const QString &port) {
    return playerFolder() + QLatin1Char('\\') + portKey(port) + QStringLiteral(".checkpoint");
}

void writeCheckpoint(const QString &windowsPath, const Checkpoint &checkpoint) {
    // Checked before anything is written, so a refused value leaves an earlier checkpoint as it
    // was.
    if (!storable(checkpoint.file) || !storable(checkpoint.client))
        throw platform::IoError(text(PlayerText::PathWithLineBreak).toStdString());
    QStringList numbers;
    for (int number : checkpoint.programs)
        numbers.append(QString::number(number));
    const QStringList lines{
        QString::fromLatin1(magic),
        QStringLiteral("file=") + checkpoint.file,
        QStringLiteral("sha256=") + QString::fromLatin1(checkpoint.sha256),
        QStringLiteral("programs=") + numbers.join(QLatin1Char(' ')),
        QStringLiteral("repeat=%1").arg(checkpoint.repeat),
        QStringLiteral("firmware=") +
            (checkpoint.newFirmware ? QStringLiteral("new") : QStringLiteral("old")),
        QStringLiteral("client=") + checkpoint.client,
        QStringLiteral("pass=%1").arg(checkpoint.pass),
        QStringLiteral("index=%1").arg(checkpoint.index),
        QStringLiteral("line=%1").arg(checkpoint.line),
        QStringLiteral("tick=%1").arg(checkpoint.tick),
        QStringLiteral("stage=") + stageNames.at(int(checkpoint.stage)),
        QStringLiteral("entry=") +
            (checkpoint.entryOpen ? QStringLiteral("open") : QStringLiteral("closed")),
    };
    // UTF-8: a path may hold any character, the code page of the program's files does not.
    platform::writeBytes(windowsPath, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

std::optional<Checkpoint> readCheckpoint(const QString &windowsPath) {
    if (!platform::fileExists(windowsPath)) return std::nullopt;
    // The writer's closing line break leaves an empty last element here, which matches no key.
    const QStringList lines =
        // A checkpoint is a few hundred bytes; anything far larger is no checkpoint.
        QString::fromUtf8(platform::readBytes(windowsPath, 1 << 16)).split(QLatin1Char('\n'));
    // Gives the error back instead of throwing it, so that `throw` stands at each call and value()
    // can end without a return.
    const auto bad = [&](PlayerText fault) {
        return platform::IoError(say(PlayerText::NotACheckpoint, text(fault)).toStdString());
    };
    if (lines.value(0).toLatin1() != magic) throw bad(PlayerText::FaultFirstLine);
    // The "=" belongs to the match, so a key cannot match a longer one that begins with it. Only
    // the first "=" divides: "file=/a=b" gives "/a=b". An empty value is found and empty, which is
    // not the same as a missing field.
    const auto field = [&](const QString &key) -> std::optional<QString> {
        for (const QString &line : lines)
            if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
        return std::nullopt;
    };
    const auto value = [&](const QString &key) {
        if (const auto found = field(key)) return *found;
        throw bad(PlayerText::FaultFieldMissing);
    };
    // The upper bound makes the int casts below lossless, and tick is held to it too although it
    // is a qint64. For repeat, whose least is 1, both "0" and "2147483648" are refused.
    const auto number = [&](const QString &key, qint64 least) {
        bool ok = false;
        const qint64 n = value(key).toLongLong(&ok);
        if (!ok || n < least || n > std::numeric_limits<int>::max())
            throw bad(PlayerText::FaultNumber);
        return n;
    };
    Checkpoint c;
    c.file = value(QStringLiteral("file"));
    c.sha256 = value(QStringLiteral("sha256")).toLatin1();
    // Empty parts are skipped, so "programs=" passes this loop with no numbers and is refused just
    // after it.
    for (const QString &n :
         value(QStringLiteral("programs")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = n.toInt(&ok);
        if (!ok || k < 1) throw bad(PlayerText::FaultProgramNumbers);
        c.programs.append(k);
    }
    if (c.programs.isEmpty()) throw bad(PlayerText::FaultNoPrograms);
    c.repeat = int(number(QStringLiteral("repeat"), 1));
    if (c.repeat > mostRepeats) throw bad(PlayerText::FaultRepeat);
    const QString firmware = value(QStringLiteral("firmware"));
    if (firmware != QLatin1String("old") && firmware != QLatin1String("new"))
        throw bad(PlayerText::FaultFirmware);
    c.newFirmware = firmware == QLatin1String("new");
    // The line must be there even for a play without a client, where its value is empty.
    c.client = value(QStringLiteral("client"));
    c.pass = int(number(QStringLiteral("pass"), 1));
    c.index = int(number(QStringLiteral("index"), 0));
    c.line = int(number(QStringLiteral("line"), 1));
    c.tick = number(QStringLiteral("tick"), 0);
    // Older checkpoints knew no stages: theirs is a program that was playing.
    const QString stage = field(QStringLiteral("stage")).value_or(stageNames.first());
    // Must come before the cast: indexOf gives -1 for an unknown name, which is no Stage.
    if (!stageNames.contains(stage)) throw bad(PlayerText::FaultStage);
    c.stage = Stage(stageNames.indexOf(stage));
    const QString entry = field(QStringLiteral("entry")).value_or(QStringLiteral("closed"));
    if (entry != QLatin1String("open") && entry != QLatin1String("closed"))
        throw bad(PlayerText::FaultEntry);
    c.entryOpen = entry == QLatin1String("open");
    // index counts from 0 and pass from 1, hence the different comparisons: with three programs
    // and three repeats, index may be 0 to 2 and pass 1 to 3. Whether line and tick fit the
    // program is left to checkPlace, which has the program file at hand.
    if (c.index >= c.programs.size()) throw bad(PlayerText::FaultPlace);
    if (c.pass > c.repeat) throw bad(PlayerText::FaultPass);
    return c;
}

} // namespace player

/*
 * Builds a protocol entry as lines in memory and replaces the client's file with old history and
 * new entry together, rather than appending to it. The caller holds the list from
 * startProtocolEntry until finishProtocolEntry; finishKeptEntry has only the work copy to go by,
 * so it needs an entry started with keepInWorkCopy.
 */
#include "playback/ProtocolEntry.h"

#include "platform/Files.h"
#include "shell/Settings.h"

namespace playback {

bool protocolWanted(const QString &protocolPath) {
    return platform::fileExists(shell::settingsFile(shell::protocolsFlag)) &&
           !protocolPath.isEmpty();
}

QStringList startProtocolEntry(const ProtocolStart &start) {
    QStringList lines;
    if (platform::fileExists(start.protocolPath)) {
        platform::removeFile(start.workCopy);
        platform::copyFile(start.protocolPath, start.workCopy);
        lines = platform::readLines(start.workCopy);
    } else {
        lines = protocolHeader(start.client, start.birthCaption);
    }
    lines.append(protocolStartLine(start.now, start.locale.dateFormat(QLocale::ShortFormat),
                                   start.locale.timeFormat(QLocale::LongFormat)));
    lines.append(protocolProgramLine(start.seconds, start.headingRow));
    if (!start.note.isEmpty()) lines.append(start.note);
    // Written without the closing rule, which is how finishKeptEntry tells an unfinished entry
    // from a finished one.
    if (start.keepInWorkCopy) platform::writeLines(start.workCopy, lines);
    return lines;
}

namespace {
// The work copy holds the finished entry: it goes over the client's protocol file.
void copyOver(const QString &protocolPath, const QString &workCopy,
              const std::function<void()> &wait) {
    // An empty std::function throws when called, so a caller may pass none and skip the wait.
    if (wait) wait();
    platform::copyFile(workCopy, protocolPath);
}
} // namespace

void finishProtocolEntry(QStringList &lines, const QString &protocolPath, const QString &workCopy,
                         const std::function<void()> &wait) {
    // The rule goes into the caller's own list, so a second call with it would add a second rule.
    lines.append(protocolRule);
    platform::writeLines(workCopy, lines);
    copyOver(protocolPath, workCopy, wait);
}

void finishKeptEntry(const QString &protocolPath, const QString &workCopy,
                     const std::function<void()> &wait) {
    QStringList lines = platform::readLines(workCopy);
    // A rule already at the end means only the final copy may be outstanding, which the byte
    // comparison below settles.
    if (lines.isEmpty() || lines.last() != protocolRule) {
        lines.append(protocolRule);
        platform::writeLines(workCopy, lines);
    } else if (platform::fileExists(protocolPath) &&
               platform::readBytes(protocolPath) == platform::readBytes(workCopy)) {
        return;
    }
    copyOver(protocolPath, workCopy, wait);
}

} // namespace playback

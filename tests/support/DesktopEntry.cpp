/*
 * Checks desktop entry text strictly, in two stages: read() turns the text into keys with
 * unescaped values, and execArguments() splits one such unescaped value into arguments. The order
 * matters, because the escapes of a string value must be gone before its quotes and field codes
 * can be judged. The first broken rule ends a call with nullopt, so a caller gets no partial
 * result.
 */
#include "tests/support/DesktopEntry.h"

#include <QFile>

namespace desktop_entry {

namespace {

std::optional<QString> unescapeString(const QString &value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\') {
            text += value.at(i);
            continue;
        }
        // Stepping onto the escaped character here keeps it from starting an escape of its own:
        // two backslashes and an s give a backslash and an s, not a space. A backslash at the very
        // end is an error.
        if (++i == value.size()) return std::nullopt;
        switch (value.at(i).unicode()) {
        case u's':
            text += u' ';
            break;
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'\\':
            text += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

// "%%" is a literal percent sign; any other field code has no place in our launchers.
std::optional<QString> expandFieldCodes(const QString &argument) {
    QString text;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument.at(i) != u'%') {
            text += argument.at(i);
            continue;
        }
        if (++i == argument.size() || argument.at(i) != u'%') return std::nullopt;
        text += u'%';
    }
    return text;
}

bool isReserved(QChar c) {
    return QStringLiteral(" \t\n\"'\\><~|&;$*?#()`").contains(c);
}

} // namespace

std::optional<QMap<QString, QString>> read(const QString &text) {
    QMap<QString, QString> entry;
    bool inGroup = false;
    bool seenGroup = false;
    for (const QString &line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            seenGroup = seenGroup || inGroup;
            continue;
        }
        // A key line before the first [Desktop Entry] header fails the whole text, even under
        // another group's header; groups after it are skipped unchecked.
        if (!seenGroup) return std::nullopt;
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf(u'=');
        // Covers a missing '=' (-1) and an empty key (0). Only the key is trimmed below, so "Name
        // = x" gives "Name" and " x"; a repeated key keeps its last value.
        if (equals <= 0) return std::nullopt;
        const std::optional<QString> value = unescapeString(line.mid(equals + 1));
        if (!value) return std::nullopt;
        entry.insert(line.left(equals).trimmed(), *value);
    }
    if (!seenGroup) return std::nullopt;
    return entry;
}

std::optional<QMap<QString, QString>> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return read(QString::fromUtf8(file.readAll()));
}

// An empty or all-space value gives an empty list, not a failure.
std::optional<QStringList> execArguments(const QString &exec) {
    QStringList arguments;
    qsizetype i = 0;
    while (i < exec.size()) {
        if (exec.at(i) == u' ') {
            ++i;
            continue;
        }
        QString argument;
        if (exec.at(i) == u'"') {
            for (++i;; ++i) {
                if (i == exec.size()) return std::nullopt;
                const QChar c = exec.at(i);
                if (c == u'"') break;
                if (c == u'\\') {
                    if (i + 1 == exec.size()) return std::nullopt;
                    const QChar next = exec.at(i + 1);
                    if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                        return std::nullopt;
                    argument += next;
                    ++i;
                    continue;
                }
                if (c == u'`' || c == u'$') return std::nullopt; // must be escaped in quotes
                argument += c;
            }
            ++i;
            // Text right after a closing quote, as in "a"b, is refused: only a space or the end
            // may follow.
            if (i < exec.size() && exec.at(i) != u' ') return std::nullopt;
        } else {
            for (; i < exec.size() && exec.at(i) != u' '; ++i) {
                if (isReserved(exec.at(i))) return std::nullopt;
                argument += exec.at(i);
            }
        }
        // Runs after the quotes are gone, so quoted arguments are expanded too: "5 %%" gives 5 %.
        const std::optional<QString> expanded = expandFieldCodes(argument);
        if (!expanded) return std::nullopt;
        arguments.append(*expanded);
    }
    return arguments;
}

} // namespace desktop_entry

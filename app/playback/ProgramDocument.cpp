/*
 * Edits a program file as a list of text lines, so that whatever an edit doesn't touch keeps the
 * exact text it was read with. The lines in m_lines are the only content; m_programs and
 * m_stopLine are positions derived from them by index() and hold only until the lines change. An
 * editing method turns program and row numbers into line numbers, alters a copy of the lines and
 * hands it to change(), which records the undo state and indexes again. Free functions convert
 * between a line and its Step, and between typed values and the file's form.
 */
#include "playback/ProgramDocument.h"

#include "platform/Codepage.h"
#include "playback/ProgramFile.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace playback {

namespace {

const QString stopHeading = QStringLiteral("[STOP]");

// Matches the text anywhere in the line, not just a line that equals it; index() asks only once
// isHeading() has accepted the line.
bool isStop(const QString &line) {
    return line.contains(stopHeading);
}

// Where a heading's name lies: after "[" (and the "QQ" of a Zrtrin heading), up to the
// first "=" or "]".
struct NameSpan {
    // `to` is one past the last character, so `to - from` is the name's length.
    qsizetype from = 0, to = 0;
};
// "[Abc=1]" gives 1 to 4, the "=" coming before the "]". Without a "[", indexOf returns -1 and the
// name starts at 0.
NameSpan nameSpan(const QString &heading) {
    NameSpan span;
    const qsizetype open = heading.indexOf(QLatin1Char('['));
    span.from = open + 1;
    // Skips "[QQ", so a rename leaves the marker in place.
    if (isZrtrinHeading(heading) && open == 0) span.from = 3;
    qsizetype end = heading.size();
    for (const QChar mark : {QLatin1Char('='), QLatin1Char(']')}) {
        const qsizetype at = heading.indexOf(mark, span.from);
        if (at >= 0) end = std::min(end, at);
    }
    // Keeps the length from going negative when the heading ends before `from`.
    span.to = std::max(end, span.from);
    return span;
}

} // namespace

Step stepOfLine(const QString &line) {
    Step step;
    const auto fields = cutFields(line);
    for (std::size_t k = 0; k < 8; ++k)
        step.fields[k] = fields[k].toString();
    // The tail: what follows the eighth TAB.
    qsizetype at = 0;
    // `at` ends just past the eighth TAB, or at -1 when the line has fewer; then the tail stays
    // empty.
    for (int n = 0; n < 8 && at >= 0; ++n) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), at);
        at = tab < 0 ? -1 : tab + 1;
    }
    if (at >= 0) step.tail = line.mid(at);
    return step;
}

// Puts a TAB after each field, the eighth included, so a line read with fewer TABs comes back with
// all eight. That is why setStep() compares steps before it rewrites a line.
QString lineOfStep(const Step &step) {
    QString line;
    for (const QString &field : step.fields)
        line += field + QLatin1Char('\t');
    return line + step.tail;
}

// Turns typed text into a number with exactly three decimals, because the file's fraction counts
// thousandths: "10.5" becomes "10.500", which would otherwise read as 10.005. "10" and "10," both
// give "10.000". A sign, a fourth decimal or a whole part above 2147483647 gives nullopt.
std::optional<QString> fileNumber(const QString &typed) {
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+)(?:[.,]([0-9]{0,3}))?$"));
    const QRegularExpressionMatch match = decimal.match(typed.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 whole = match.captured(1).toLongLong(&ok);
    if (!ok || whole > std::numeric_limits<qint32>::max()) return std::nullopt;
    const QString fraction = (match.captured(2) + QStringLiteral("000")).left(3);
    return QString::number(whole) + QLatin1Char('.') + fraction;
}

// Takes "s", "m:s" or "h:m:s" and normalizes through the total of seconds: "1:90" is 150 s and
// yields 0, 2, 30. Empty text splits into one empty part, which the digit pattern refuses.
std::optional<std::array<QString, 3>> fileDuration(const QString &typed) {
    const QStringList parts = typed.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3) return std::nullopt;
    std::array<qint64, 3> hms{0, 0, 0};
    // Aligns the parts to the right, so the last one typed is always the seconds: a single part
    // has offset 2 and lands in hms[2].
    const qsizetype offset = 3 - parts.size();
    for (qsizetype k = 0; k < parts.size(); ++k) {
        // At most nine digits per part, so the sum below stays far within 64 bits before it is
        // held against the 32-bit limit.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        const QString part = parts.at(k).trimmed();
        if (!digits.match(part).hasMatch()) return std::nullopt;
        hms[std::size_t(offset + k)] = part.toLongLong();
    }
    // The run adds them up in 32 bits.
    const qint64 total = hms[0] * 3600 + hms[1] * 60 + hms[2];
    if (total > std::numeric_limits<qint32>::max()) return std::nullopt;
    // "90" is 0:1:30, as the table shows durations.
    return std::array<QString, 3>{QString::number(total / 3600), QString::number(total / 60 % 60),
                                  QString::number(total % 60)};
}

QString durationText(const Step &step) {
    bool ok[3] = {false, false, false};
    const qint64 h = step.fields[HoursField].toLongLong(&ok[0]);
    const qint64 m = step.fields[MinutesField].toLongLong(&ok[1]);
    const qint64 s = step.fields[SecondsField].toLongLong(&ok[2]);
    // Hours have no upper bound and no padding; 0, 1, 30 shows as "0:01:30".
    if (ok[0] && ok[1] && ok[2] && h >= 0 && m >= 0 && m < 60 && s >= 0 && s < 60)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    // What is not a time in its range shows as written: the finding points at it.
    return step.fields[HoursField] + QLatin1Char(':') + step.fields[MinutesField] +
           QLatin1Char(':') + step.fields[SecondsField];
}

// Takes out what would break a heading: a bracket or "=" would end the name early in nameSpan(),
// and a line break would split the line. TABs and line breaks become spaces so that words stay
// apart. The result can be empty, which renameProgram() and addProgram() refuse and
// duplicateProgram() takes as "keep the name".
QString cleanProgramName(const QString &name) {
    QString clean = name;
    for (QChar &c : clean)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    clean.remove(QLatin1Char('['));
    clean.remove(QLatin1Char(']'));
    clean.remove(QLatin1Char('='));
    return clean.trimmed();
}

ProgramDocument::ProgramDocument(const QStringList &lines) : m_lines(lines), m_savedLines(lines) {
    index();
    // A file with programs but no closing heading gets one here, outside the undo history.
    // m_savedLines keeps the lines as read, so the two lists then differ.
    if (m_stopLine < 0 && !m_programs.isEmpty()) {
        QStringList closed = m_lines;
        closed.append(stopHeading);
        m_lines = closed;
        index();
    }
}

ProgramDocument ProgramDocument::newFile(const QString &programName, const Step &firstStep) {
    ProgramDocument document;
    // Set directly rather than through change(), so creating the file is not an undo step.
    document.m_lines = {QLatin1Char('[') + cleanProgramName(programName) + QLatin1Char(']'),
                        lineOfStep(firstStep), stopHeading};
    document.index();
    return document;
}

// Must run after each change of m_lines. A program is its heading line and the unbroken run of
// non-heading lines below it, so a heading position and a step count describe it fully.
void ProgramDocument::index() {
    m_programs.clear();
    m_stopLine = -1;
    for (int k = 0; k < m_lines.size(); ++k) {
        const QString &line = m_lines.at(k);
        if (!isHeading(line)) {
            // Lines before the first heading count for no program, but they stay in m_lines.
            if (!m_programs.isEmpty()) ++m_programs.last().steps;
            continue;
        }
        if (isStop(line)) {
            // What follows the closing heading is never played: it stays, unshown.
            m_stopLine = k;
            return;
        }
        m_programs.append({k, 0});
    }
}

// Takes the complete new list of lines, so one call is one undo step however many lines it alters.
// An edit that changes nothing leaves both histories as they are; a real one drops what could be
// redone.
void ProgramDocument::change(QStringList lines) {
    if (lines == m_lines) return;
    m_undo.append(m_lines);
    m_redo.clear();
    m_lines = std::move(lines);
    index();
}

// Swaps the lines itself, since change() would clear m_redo and leave nothing to redo.
void ProgramDocument::undo() {
    if (m_undo.isEmpty()) return;
    m_redo.append(m_lines);
    m_lines = m_undo.takeLast();
    index();
}

void ProgramDocument::redo() {
    if (m_redo.isEmpty()) return;
    m_undo.append(m_lines);
    m_lines = m_redo.takeLast();
    index();
}

// An unknown program has line -1, for which value() returns an empty string; programName() then
// comes out empty too.
QString ProgramDocument::heading(int program) const {
    return m_lines.value(headingLine(program));
}

QString ProgramDocument::programName(int program) const {
    const QString line = heading(program);
    const NameSpan span = nameSpan(line);
    return line.mid(span.from, span.to - span.from);
}

QStringList ProgramDocument::programLines(int program) const {
    if (program < 0 || program >= programCount()) return {};
    return m_lines.mid(m_programs.at(program).heading, 1 + m_programs.at(program).steps);
}

int ProgramDocument::headingLine(int program) const {
    return program >= 0 && program < programCount() ? m_programs.at(program).heading : -1;
}

int ProgramDocument::stepLine(int program, int row) const {
    const int first = headingLine(program);
    return first >= 0 && row >= 0 && row < m_programs.at(program).steps ? first + 1 + row : -1;
}

int ProgramDocument::stepCount(int program) const {
    return program >= 0 && program < programCount() ? m_programs.at(program).steps : 0;
}

Step ProgramDocument::step(int program, int row) const {
    const int line = stepLine(program, row);
    return line >= 0 ? stepOfLine(m_lines.at(line)) : Step{};
}

// Searching from the last program back, the first heading at or above the line is the only
// candidate. A line beyond that program's steps, such as the closing heading, belongs to none.
int ProgramDocument::programOfLine(int line) const {
    for (int p = programCount() - 1; p >= 0; --p)
        if (line >= m_programs.at(p).heading)
            return line <= m_programs.at(p).heading + m_programs.at(p).steps ? p : -1;
    return -1;
}

// A heading line also gives -1, as line - heading - 1 shows, so -1 alone doesn't mean the line is
// outside all programs.
int ProgramDocument::rowOfLine(int line) const {
    const int program = programOfLine(line);
    return program < 0 ? -1 : line - m_programs.at(program).heading - 1;
}

void ProgramDocument::setStep(int program, int row, const Step &step) {
    const int line = stepLine(program, row);
    if (line < 0) return;
    // A step whose fields did not change keeps its line as written.
    if (stepOfLine(m_lines.at(line)) == step) return;
    QStringList lines = m_lines;
    lines[line] = lineOfStep(step);
    change(std::move(lines));
}

void ProgramDocument::insertSteps(int program, int row, const QList<Step> &steps) {
    if (program < 0 || program >= programCount() || steps.isEmpty()) return;
    // A row equal to the step count appends after the last step.
    row = std::clamp(row, 0, stepCount(program));
    QStringList lines = m_lines;
    const int at = headingLine(program) + 1 + row;
    for (qsizetype k = 0; k < steps.size(); ++k)
        lines.insert(at + k, lineOfStep(steps.at(k)));
    change(std::move(lines));
}

void ProgramDocument::removeSteps(int program, int row, int count) {
    const int first = stepLine(program, row);
    if (first < 0 || count <= 0) return;
    // Without this limit a large count would run on into the next program's heading.
    count = std::min(count, stepCount(program) - row);
    QStringList lines = m_lines;
    lines.remove(first, count);
    change(std::move(lines));
}

void ProgramDocument::removeStepRows(int program, const QList<int> &rows) {
    QList<int> lines;
    // Unknown rows are skipped and repeated ones taken once; a second removal at the same position
    // would delete the neighbouring line.
    for (int row : rows)
        if (const int line = stepLine(program, row); line >= 0 && !lines.contains(line))
            lines.append(line);
    if (lines.isEmpty()) return;
    // From the bottom up, so that a removal doesn't shift the lines still to be removed.
    std::sort(lines.begin(), lines.end(), std::greater<>());
    QStringList changed = m_lines;
    for (int line : lines)
        changed.removeAt(line);
    change(std::move(changed));
}

void ProgramDocument::moveStep(int program, int from, int to) {
    const int a = stepLine(program, from), b = stepLine(program, to);
    if (a < 0 || b < 0 || a == b) return;
    QStringList lines = m_lines;
    // The step ends up at row `to`, and those between shift by one to fill the gap.
    lines.move(a, b);
    change(std::move(lines));
}

void ProgramDocument::renameProgram(int program, const QString &name) {
    const int line = headingLine(program);
    if (line < 0) return;
    const QString clean = cleanProgramName(name);
    if (clean.isEmpty()) return;
    QString heading = m_lines.at(line);
    const NameSpan span = nameSpan(heading);
    // Only the name is replaced; whatever follows from "=" or "]" stays as written.
    heading.replace(span.from, span.to - span.from, clean);
    QStringList lines = m_lines;
    lines[line] = heading;
    change(std::move(lines));
}

void ProgramDocument::addProgram(int at, const QString &name, const Step &firstStep) {
    const QString clean = cleanProgramName(name);
    if (clean.isEmpty()) return;
    at = std::clamp(at, 0, programCount());
    // Before the program now at `at`, or before the closing heading, or at the end.
    const int line = at < programCount() ? headingLine(at)
                     : m_stopLine >= 0   ? m_stopLine
                                         : int(m_lines.size());
    QStringList lines = m_lines;
    lines.insert(line, lineOfStep(firstStep));
    // Inserted at the same position after the step, which pushes the step down to just below its
    // heading.
    lines.insert(line, QLatin1Char('[') + clean + QLatin1Char(']'));
    if (m_stopLine < 0) lines.append(stopHeading);
    change(std::move(lines));
}

void ProgramDocument::duplicateProgram(int program, const QString &name) {
    if (program < 0 || program >= programCount()) return;
    QStringList copy = programLines(program);
    const NameSpan span = nameSpan(copy.first());
    const QString clean = cleanProgramName(name);
    if (!clean.isEmpty()) copy[0].replace(span.from, span.to - span.from, clean);
    QStringList lines = m_lines;
    // The copy goes directly behind the original's last step, ahead of the next heading.
    const int after = headingLine(program) + 1 + stepCount(program);
    for (qsizetype k = 0; k < copy.size(); ++k)
        lines.insert(after + k, copy.at(k));
    change(std::move(lines));
}

void ProgramDocument::removeProgram(int program) {
    if (program < 0 || program >= programCount()) return;
    QStringList lines = m_lines;
    // The steps must go with their heading; left behind, they would join the program above.
    lines.remove(headingLine(program), 1 + stepCount(program));
    change(std::move(lines));
}

// `to` is the program's position after the move: in A, B, C, moving 0 to 2 gives B, C, A, and
// moving 2 to 0 gives C, A, B.
void ProgramDocument::moveProgram(int from, int to) {
    if (from < 0 || from >= programCount() || to < 0 || to >= programCount() || from == to) return;
    QStringList lines = m_lines;
    const QStringList moved = programLines(from);
    lines.remove(headingLine(from), moved.size());
    // With `from` out of the way, the moved program goes before the one that is then at
    // `to`, or last.
    const ProgramDocument without(lines);
    // Positions come from `without`, as this document's own index still describes the lines before
    // the removal.
    const int line = to < without.programCount() ? without.headingLine(to)
                     : without.m_stopLine >= 0   ? without.m_stopLine
                                                 : int(lines.size());
    for (qsizetype k = 0; k < moved.size(); ++k)
        lines.insert(line + k, moved.at(k));
    change(std::move(lines));
}

void ProgramDocument::appendPrograms(const QList<QStringList> &programs) {
    QStringList lines = m_lines;
    // Ahead of the closing heading, because lines behind it are never played. `at` advances with
    // each line, which keeps the programs in the order given.
    int at = m_stopLine >= 0 ? m_stopLine : int(lines.size());
    for (const QStringList &program : programs)
        for (const QString &line : program)
            lines.insert(at++, line);
    if (m_stopLine < 0) lines.append(stopHeading);
    change(std::move(lines));
}

QString ProgramDocument::unwritableCharacters() const {
    QString found;
    QSet<QChar> seen;
    for (const QString &line : m_lines)
        for (const QChar c : line) {
            // ASCII is taken as writable without a test, and a character already reported is not
            // reported again.
            if (c.unicode() < 0x80 || seen.contains(c)) continue;
            const QString one(c);
            // A character is writable if it survives the way to the code page and back unchanged.
            if (platform::fromCodePage(platform::toCodePage(one)) != one) {
                seen.insert(c);
                found += c;
            }
        }
    return found;
}

} // namespace playback

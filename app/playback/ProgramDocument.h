#pragma once
// A program file open for editing: its programs, each program's steps as the eight fields of
// their lines, every edit undoable, and the file's lines as they would be saved. Lines no edit
// touched stay exactly as they were read; an edited step is written in the file's own form
// (three decimals, a TAB after each of the eight fields).
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace playback {

// One step as the editor shows it: the eight fields as their texts, and whatever followed
// the eighth field's TAB (kept, never shown).
struct Step {
    std::array<QString, 8> fields;
    QString tail;
    friend bool operator==(const Step &, const Step &) = default;
};
// The fields by number, from 0.
enum StepField {
    NameField = 0,
    LowerField = 1,
    FrequencyField = 2,
    StepSizeField = 3,
    UnitField = 4,
    HoursField = 5,
    MinutesField = 6,
    SecondsField = 7
};

// A step of a data line as the run cuts it.
Step stepOfLine(const QString &line);
// The data line of a step: the eight fields, each followed by a TAB, then the tail.
QString lineOfStep(const Step &step);

// A decimal number as a user types it ("10.5", "10,5", "728", " 3 ") in the file's form
// ("10.500", "728.000"); nothing for what is not a number with at most three decimals.
std::optional<QString> fileNumber(const QString &typed);
// A duration as a user types it: "h:m:s", "m:s" or seconds alone, into hours, minutes and
// seconds as the file holds them, each in its range ("90" is 0, 1, 30); nothing for anything
// else.
std::optional<std::array<QString, 3>> fileDuration(const QString &typed);
// The duration of a step as "h:mm:ss" (the fields as written where they are not a time).
QString durationText(const Step &step);

class ProgramDocument {
public:
    ProgramDocument() = default;
    // The file's lines as read. A file without "[STOP]" gets one after its last program, an
    // edit of its own (so the document reads as changed).
    explicit ProgramDocument(const QStringList &lines);
    // A new file: one program of one step, and the closing heading.
    static ProgramDocument newFile(const QString &programName, const Step &firstStep);

    QStringList lines() const { return m_lines; }

    int programCount() const { return int(m_programs.size()); }
    // The heading line as written, and the name between its brackets.
    QString heading(int program) const;
    QString programName(int program) const;
    // The program's heading and data lines, as the run plays them.
    QStringList programLines(int program) const;
    // The line index in lines() of a program's heading, and of its step `row`.
    int headingLine(int program) const;
    int stepLine(int program, int row) const;
    int stepCount(int program) const;
    Step step(int program, int row) const;
    // The program a line belongs to (-1 for lines before the first heading or after
    // "[STOP]"), and its row (-1 for the heading).
    int programOfLine(int line) const;
    int rowOfLine(int line) const;

    // Edits. Each is one step of undo; an edit that changes nothing is none.
    void setStep(int program, int row, const Step &step);
    void insertSteps(int program, int row, const QList<Step> &steps);
    void removeSteps(int program, int row, int count);
    // The steps at `rows` (any order, any gaps), in one edit.
    void removeStepRows(int program, const QList<int> &rows);
    void moveStep(int program, int from, int to);
    // A program's heading keeps its form: a Zrtrin heading stays one, a client heading keeps
    // the client's fields after "=", text after "]" stays.
    void renameProgram(int program, const QString &name);
    void addProgram(int at, const QString &name, const Step &firstStep);
    void duplicateProgram(int program, const QString &name);
    void removeProgram(int program);
    void moveProgram(int from, int to);
    // Programs taken from another file, placed before the closing heading.
    void appendPrograms(const QList<QStringList> &programs);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();
    // Changed since it was read or last saved.
    bool isModified() const { return m_lines != m_savedLines; }
    void markSaved() { m_savedLines = m_lines; }

    // Characters of the document that the file's code page cannot hold.
    QString unwritableCharacters() const;

private:
    void change(QStringList lines);
    void index();

    QStringList m_lines;
    QStringList m_savedLines;
    struct Program {
        int heading = 0;
        int steps = 0;
    };
    QList<Program> m_programs;
    int m_stopLine = -1;
    QList<QStringList> m_undo, m_redo;
};

// A program name as a heading can hold it: without "[", "]", "=" or line breaks, TABs as
// blanks, trimmed.
QString cleanProgramName(const QString &name);

} // namespace playback

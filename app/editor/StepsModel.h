#pragma once
// One program's steps of a ProgramDocument as a table: a column per field (the three time
// fields as one duration), the checker's findings on their cells. What a user types is put
// into the file's form (three decimals, whole seconds); what is no number stays as typed, so
// the checker can point at it.
#include "playback/ProgramCheck.h"
#include "playback/ProgramDocument.h"

#include <QAbstractTableModel>
#include <QList>

namespace editor {

enum StepColumn {
    NameColumn,
    KindColumn,
    FromColumn,
    FrequencyColumn,
    StepColumn,
    UnitColumn,
    DurationColumn,
    ColumnCount
};

// The column a checker finding's field is shown in (its name column for the whole line).
int columnOfField(int field);

// A cell's text as typed, put into the step: numbers in the file's form, the duration into
// hours, minutes and seconds, TABs and "[" (which would shift the fields or make the line a
// heading) out of names and values.
playback::Step withCell(const playback::Step &step, int column, const QString &typed);

class StepsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that gives a cell's worst finding: 0 none, 1 warning, 2 error.
    static constexpr int FindingRole = Qt::UserRole + 1;

    explicit StepsModel(playback::ProgramDocument &document, QObject *parent = nullptr);

    // The program shown; the table is reset. A program whose frequencies are hidden shows
    // them hidden here too, and they cannot be edited.
    void setProgram(int program, bool hidden = false);
    bool hidden() const { return m_hidden; }
    int program() const { return m_program; }
    // The document changed underneath (undo, an edit elsewhere): the table is read again.
    void refresh(const QList<playback::CheckFinding> &findings);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // A cell was edited through the table; the document has the edit.
    void edited();

private:
    QList<playback::CheckFinding> findingsAt(int row, int column) const;

    playback::ProgramDocument &m_document;
    int m_program = 0;
    bool m_hidden = false;
    // The rows the view knows of: the document may have changed underneath.
    int m_rows = 0;
    QList<playback::CheckFinding> m_findings;
};

} // namespace editor

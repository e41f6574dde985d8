#pragma once
// The program's own editor of program files: the file's programs, the steps of the one chosen
// as a table, the checker's findings as you type, the timeline of the program beside it,
// undo and redo, import and export. Saving writes the file's own form through the one
// save-and-rename path; a file with an error in it is not saved.
#include "editor/StepsModel.h"
#include "playback/ProgramCheck.h"
#include "playback/ProgramDocument.h"
#include "playback/Run.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTableView;

namespace timeline {
class TimelineView;
}

namespace editor {

class ProgramEditor : public QWidget {
    Q_OBJECT
public:
    explicit ProgramEditor(QWidget *parent = nullptr);
    // The narrowest it is still of use at: the program list, every column of the steps shown
    // and a timeline beside them. Its least size only keeps its controls from overlapping.
    QSize leastUsefulSize() const;

    // Opens a program file (a Windows path); says why not and gives false when it cannot be
    // read. `program` is the one shown first.
    bool openFile(const QString &windowsPath, int program = 0);
    // A new file of one program, saved where the user says at the first save; `folder` is
    // where the save dialog starts.
    void newFile(const QString &folder);

    QString filePath() const { return m_path; }
    const playback::ProgramDocument &document() const { return m_document; }
    int currentProgram() const;
    void selectProgram(int program);
    bool isModified() const { return m_document.isModified(); }

    // The settings a run would have now (firmware, protocol entry): the timeline shows how
    // long the run really takes.
    std::function<playback::RunSettings()> runSettings;
    // Whether a run plays from the file now; such a file is not saved over.
    std::function<bool(const QString &windowsPath)> playingFrom;

    // Save; false when it was not saved (an error in the file, a run playing from it, the
    // user cancelled, the disk refused), the user told why.
    bool save();
    // Asks about unsaved changes: false when the user keeps the window open.
    bool mayClose();

    // The window's parts, for keys and tests.
    QListWidget *programList() const { return m_programs; }
    QTableView *stepTable() const { return m_steps; }
    QListWidget *findingList() const { return m_findingList; }
    timeline::TimelineView *timelineView() const { return m_timeline; }
    QAction *action(const QString &name) const;

    // Steps as text: the file's own lines (which spreadsheets read as eight columns).
    QString copiedSteps() const;
    // Text pasted after the current step: lines of eight TAB-separated fields, or rows of a
    // spreadsheet in the table's columns (name, from, frequency, step, unit, duration).
    void pasteSteps(const QString &text);
    // Import from a file (a Windows path), showing what was understood before anything
    // changes.
    void importFrom(const QString &windowsPath);

signals:
    // The file was written; the main window reads it again if it has it open.
    void saved(const QString &windowsPath);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void setTexts();
    // The document changed: findings, list, table, timeline and title follow.
    void documentChanged();
    void showProgram();
    // The widths the parts need: the steps for every column and their buttons, the program list
    // for its names and buttons, the timeline to be read at all.
    int stepsWidth() const;
    int programsWidth() const;
    int timelineWidth() const;
    // The file's lines; nothing, once the user is told why it cannot be read.
    std::optional<QStringList> readOrSay(const QString &windowsPath);
    // The steps get that width: laid out `anew`, the list and the steps at their widths and the
    // timeline the rest; else from the timeline, then from the list, as far as those keep their
    // least widths.
    void fitSteps(bool anew = false);
    bool hidden(int program) const;
    QList<int> selectedRows() const;
    void addProgram();
    void renameProgram();
    void duplicateProgram();
    void deleteProgram();
    void moveProgram(int by);
    void addStep();
    void removeSteps();
    void moveStep(int by);
    void copySteps();
    void undo();
    void redo();
    void importClicked();
    void exportClicked();
    void findingActivated(QListWidgetItem *item);
    QString shownName() const;
    QString uniqueName(const QString &wanted) const;

    playback::ProgramDocument m_document;
    QString m_path;       // Windows path; empty for a file not saved yet
    QString m_saveFolder; // where a new file's save dialog starts
    QList<playback::CheckFinding> m_findings;
    StepsModel *m_model = nullptr;

    QLabel *m_programsLabel = nullptr;
    QListWidget *m_programs = nullptr;
    QLabel *m_stepsLabel = nullptr;
    QSplitter *m_across = nullptr; // programs, steps, timeline
    int m_columnsWidth = 0;        // the steps' columns at their contents' widths
    bool m_laidOut = false;        // the splitter's parts were given their first widths
    QTableView *m_steps = nullptr;
    QLabel *m_findingsLabel = nullptr;
    QListWidget *m_findingList = nullptr;
    timeline::TimelineView *m_timeline = nullptr;
    QLabel *m_timelineNote = nullptr;
    QList<QPushButton *> m_buttons;
    QList<QAction *> m_actions;
};

} // namespace editor

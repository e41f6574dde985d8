#pragma once
// The program editor's texts in the five languages of the catalogues.
#include <QString>

namespace editor {

enum class EditorText {
    Title,    // %1 the file's name
    NewFile,  // the name of a file not saved yet
    Modified, // after the title while changes are not saved
    Programs, // the program list's label
    AddProgram,
    RenameProgram,
    DuplicateProgram,
    DeleteProgram,
    MoveUp,
    MoveDown,
    Steps, // %1 the program's name
    AddStep,
    RemoveSteps,
    MoveStepUp,
    MoveStepDown,
    CopySteps,
    PasteSteps,
    Undo,
    Redo,
    Save,
    Import,
    Export,
    Close,
    Findings,
    NoFindings,
    ColumnName,
    ColumnKind,
    ColumnFrom,
    ColumnFrequency,
    ColumnStep,
    ColumnUnit,
    ColumnDuration,
    KindSingle,
    KindRange,
    NewProgramName,
    FindingAt,          // %1 line, %2 kind, %3 text
    SaveHasErrors,      // %1 how many, %2 the first
    SavePlaying,        // %1 the file
    CharactersLost,     // %1 the characters
    UnsavedClose,       // %1 the file
    NotSaved,           // %1 why
    ImportUnderstood,   // %1 the file imported
    ImportAdd,          // the question after what was understood
    ImportNothing,      // %1 the file
    ExportHidden,       // a hidden program is not exported
    DeleteProgramAsk,   // %1 name, %2 steps
    LastProgram,        // the last program cannot go
    TimelineBeside,     // the timeline's accessible name
    TimelineUnreadable, // the program has a line the run cannot read
    MenuTimeline,       // the program list's menu
    MenuEditPrograms,
    MenuNewProgramFile,
    ProgramFileFilter, // the file dialogs' kinds
    ImportFilter,
    ExportFilter,
    NotReadable,     // %1 file, %2 why
    ReadAgainFailed, // %1 file, %2 why: saved, but the main window could not read it
};

QString text(EditorText id);
QString text(EditorText id, int language);

} // namespace editor

#pragma once
#include <QString>

// Message boxes, Yes/No questions and the file dialogs go through this one
// interface, so tests can answer them from a script.
namespace platform {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message box with an OK button. `details`, when given, is the box's detailed
    // text: what went wrong and what to do, beside a catalogue text that must stay exact.
    void message(const QString &text, const QString &details = {}) { showMessage(text, details); }
    // A Yes/No question; true for Yes.
    bool confirm(const QString &text, const QString &details = {}) {
        return askYesNo(text, details);
    }
    // The general error report for an error that nothing else handles.
    virtual void error(const QString &text) = 0;
    // Asks for an existing file; `folder` and the result are Windows paths, the result
    // empty when the user cancels.
    virtual QString openFile(const QString &folder, const QString &filter) = 0;
    // Asks where to write a file, starting in `folder` with the name `fileName`; `filter` is
    // Qt's list of kinds ("PNG (*.png);;SVG (*.svg)"). A name typed without an ending gets the
    // ending of the kind chosen. `folder` and the result are Windows paths, the result empty
    // when the user cancels. Replacing an existing file is confirmed first.
    virtual QString saveFile(const QString &folder, const QString &fileName,
                             const QString &filter) = 0;

protected:
    virtual void showMessage(const QString &text, const QString &details) = 0;
    virtual bool askYesNo(const QString &text, const QString &details) = 0;
};

// The dialogs in force: the widget implementation unless one was installed.
Dialogs &dialogs();

// Installs `dialogs` (not owned); nullptr restores the widget implementation.
void setDialogs(Dialogs *dialogs);

// Closes every modal window that is open now (used when the program must leave while
// a message box is still waiting for an answer).
void closeModalDialogs();

// The title of the program's message boxes. Not the application's display name: Qt appends
// that to every window's own title (" — KXT Generator"), and the windows' titles are the
// design's.
void setDialogTitle(const QString &title);

// Qt's file dialog keeps the folders it visited (named after clients, where the data root
// is kept per client) in the user's configuration; the program keeps everything on drive C,
// so Qt's own settings go to `windowsFolder` instead.
void keepDialogSettingsIn(const QString &windowsFolder);

} // namespace platform

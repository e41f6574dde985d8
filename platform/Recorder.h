#pragma once
#include "platform/Dialogs.h"

#include <QString>

namespace platform {

// For unattended runs (tests, the headless demo): with an environment variable naming a
// file ($ZRT_SETUP_RECORD for the installer, $ZRT_DIALOG_RECORD for the program), every
// message, question and error report is appended to it as one line ("message: <text>",
// "confirm: <text>", "error: <text>", followed by "details: <text>" when the box has a
// detailed text) instead of being shown; questions are answered No. The shell's "Open" is
// written there ("open: <target>") instead of being performed. Nothing else changes.
class Recorder final : public Dialogs {
public:
    // The file named by `variable`; empty when the program runs normally.
    static QString requestedFile(const char *variable);

    // A relative `path` is taken from the current folder now.
    explicit Recorder(const QString &path);

    void error(const QString &text) override;
    QString openFile(const QString &folder, const QString &filter) override;
    // Written as "save file: <folder>\<name>"; answered as cancelled.
    QString saveFile(const QString &folder, const QString &fileName,
                     const QString &filter) override;
    void open(const QString &target);

protected:
    void showMessage(const QString &text, const QString &details) override;
    bool askYesNo(const QString &text, const QString &details) override;

private:
    void write(const char *kind, const QString &text);

    QString m_path;
};

} // namespace platform

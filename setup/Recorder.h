#pragma once
#include "Dialogs.h"

#include <QString>

// For unattended runs (tests, the headless demo): with $ZRT_SETUP_RECORD naming a file,
// every message and error report is appended to it as one line ("message: <text>",
// "error: <text>") instead of being shown, and the shell's "Open" is written there
// ("open: <target>") instead of being performed. Nothing else changes.
class Recorder final : public host::Dialogs {
public:
    // The file named by $ZRT_SETUP_RECORD; empty when the installer runs normally.
    static QString requestedFile();

    // A relative `path` is taken from the current folder now.
    explicit Recorder(const QString &path);

    void message(const QString &text) override;
    bool confirm(const QString &text) override;
    void error(const QString &text) override;
    QString openFile(const QString &folder, const QString &filter) override;
    void open(const QString &target);

private:
    void write(const char *kind, const QString &text);

    QString m_path;
};

#pragma once
#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Answers the program's dialogs from a script and records what was shown, in order.
// Installed for its lifetime.
class ScriptedDialogs : public platform::Dialogs {
public:
    enum Kind { Message, Confirm, Error, OpenFile, SaveFile };
    struct Shown {
        Kind kind;
        QString text;
        QString details; // the box's detailed text, if any
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queues the answer to the next Yes/No question.
    void answer(bool yes) { m_answers.append(yes); }
    // Queues the file chosen in the next file dialog (empty: cancelled).
    void chooseFile(const QString &windowsPath) { m_files.append(windowsPath); }
    // Queues the file named in the next save dialog (empty: cancelled). The dialog is recorded
    // with its suggestion: the folder and the name joined.
    void chooseSaveFile(const QString &windowsPath) { m_saveFiles.append(windowsPath); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts(Kind kind) const;
    // Runs while a dialog is shown, before it is answered: what the user or another program
    // does while the box is open.
    std::function<void(const Shown &)> whileShown;

    // Questions asked with no answer queued (answered No).
    int unanswered() const { return m_unanswered; }

    void error(const QString &text) override;
    QString openFile(const QString &folder, const QString &filter) override;
    QString saveFile(const QString &folder, const QString &fileName,
                     const QString &filter) override;

protected:
    void showMessage(const QString &text, const QString &details) override;
    bool askYesNo(const QString &text, const QString &details) override;

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    QStringList m_files;
    QStringList m_saveFiles;
    int m_unanswered = 0;
};

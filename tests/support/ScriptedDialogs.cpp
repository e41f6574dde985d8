/*
 * Stands in for the program's dialogs while the object lives: the constructor registers it with
 * the platform and the destructor withdraws it. A dialog call is first recorded in m_shown, and a
 * question or file dialog then takes the front entry of its own queue. Yes/No answers, files to
 * open and files to save wait in three separate queues, so a test must queue in order within a
 * kind but not across kinds.
 */
#include "tests/support/ScriptedDialogs.h"

#include "platform/Paths.h"

#include <QTest>

ScriptedDialogs::ScriptedDialogs() {
    platform::setDialogs(this);
}
// A scripted answer left over, or a question the test did not expect, means the program asked
// something else than the test thought: the test fails, whatever it checked.
ScriptedDialogs::~ScriptedDialogs() {
    platform::setDialogs(nullptr);
    if (!m_answers.isEmpty() || !m_files.isEmpty() || !m_saveFiles.isEmpty() || m_unanswered > 0) {
        const QString what =
            QStringLiteral("dialogs: %1 answer(s) and %2 file(s) left unused, %3 question(s) "
                           "asked without an answer")
                .arg(m_answers.size())
                .arg(m_files.size() + m_saveFiles.size())
                .arg(m_unanswered);
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    }
}

QStringList ScriptedDialogs::texts(Kind kind) const {
    QStringList result;
    for (const Shown &shown : m_shown)
        if (shown.kind == kind) result.append(shown.text);
    return result;
}

void ScriptedDialogs::showMessage(const QString &text, const QString &details) {
    m_shown.append({Message, text, details});
    if (whileShown) whileShown(m_shown.constLast());
}

bool ScriptedDialogs::askYesNo(const QString &text, const QString &details) {
    m_shown.append({Confirm, text, details});
    // The hook runs before the queue is looked at, so it can still queue the answer to this very
    // question.
    if (whileShown) whileShown(m_shown.constLast());
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return false;
    }
    return m_answers.takeFirst();
}

void ScriptedDialogs::error(const QString &text) {
    m_shown.append({Error, text, {}});
}

QString ScriptedDialogs::openFile(const QString &folder, const QString &) {
    m_shown.append({OpenFile, folder, {}});
    // With no file queued the dialog counts as cancelled, and unlike an unanswered question this
    // does not fail the test.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedDialogs::saveFile(const QString &folder, const QString &fileName, const QString &) {
    m_shown.append({SaveFile, platform::joinPath(folder, fileName), {}});
    return m_saveFiles.isEmpty() ? QString() : m_saveFiles.takeFirst();
}

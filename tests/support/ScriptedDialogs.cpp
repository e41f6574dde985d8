#include "tests/support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() {
    platform::setDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs() {
    platform::setDialogs(nullptr);
}

QStringList ScriptedDialogs::texts(Kind kind) const {
    QStringList result;
    for (const Shown &shown : m_shown)
        if (shown.kind == kind) result.append(shown.text);
    return result;
}

void ScriptedDialogs::showMessage(const QString &text, const QString &details) {
    m_shown.append({Message, text, details});
}

bool ScriptedDialogs::askYesNo(const QString &text, const QString &details) {
    m_shown.append({Confirm, text, details});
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
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

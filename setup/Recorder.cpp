/*
 * Turns each dialog call into a "kind: text" line appended to a file, so a run waits for no user;
 * every call ends in write().
 */
#include "Recorder.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString Recorder::requestedFile() {
    return qEnvironmentVariable("ZRT_SETUP_RECORD");
}

// Made absolute here because main() changes the current folder before the installation starts.
Recorder::Recorder(const QString &path) : m_path(QFileInfo(path).absoluteFilePath()) {}

void Recorder::message(const QString &text) {
    write("message", text);
}

bool Recorder::confirm(const QString &text) {
    write("confirm", text);
    // Nobody is there to agree, so every question counts as declined.
    return false;
}

void Recorder::error(const QString &text) {
    write("error", text);
}

QString Recorder::openFile(const QString &folder, const QString &) {
    write("open file", folder);
    return {};
}

void Recorder::open(const QString &target) {
    write("open", target);
}

void Recorder::write(const char *kind, const QString &text) {
    // Appended and closed at once: a reader may look while the installer still runs.
    QFile file(m_path);
    // On failure this line is lost, but the caller carries on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "Setup: cannot record to %s\n", qPrintable(m_path));
        return;
    }
    file.write(QByteArray(kind) + ": " + text.toUtf8() + '\n');
}

/*
 * Replaces dialog boxes with lines of text in a file and gives the caller a fixed answer at once:
 * No to a question, an empty path to a file request. The dialog calls all end in write(), which
 * opens the file, appends one record and closes it again, so the path is the only state kept
 * between calls.
 */
#include "platform/Recorder.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace platform {

QString Recorder::requestedFile(const char *variable) {
    return qEnvironmentVariable(variable);
}

// write() reopens the file for each record, so the path is fixed here; a later change of the
// current folder would otherwise send records to a different file.
Recorder::Recorder(const QString &path) : m_path(QFileInfo(path).absoluteFilePath()) {}

void Recorder::showMessage(const QString &text, const QString &details) {
    write("message", text);
    if (!details.isEmpty()) write("details", details);
}

bool Recorder::askYesNo(const QString &text, const QString &details) {
    write("confirm", text);
    if (!details.isEmpty()) write("details", details);
    return false;
}

void Recorder::error(const QString &text) {
    write("error", text);
}

QString Recorder::openFile(const QString &folder, const QString &) {
    write("open file", folder);
    return {};
}

QString Recorder::saveFile(const QString &folder, const QString &fileName, const QString &) {
    write("save file", joinPath(folder, fileName));
    return {};
}

void Recorder::open(const QString &target) {
    write("open", target);
}

void Recorder::write(const char *kind, const QString &text) {
    // Appended and closed at once: a reader may look while the program still runs.
    QFile file(m_path);
    // A record that cannot be written is reported on stderr and dropped; the run goes on and the
    // caller still gets its usual answer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "%s: cannot record to %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(m_path));
        return;
    }
    // One record a line: line breaks inside a text are kept as "\n".
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    file.write(QByteArray(kind) + ": " + oneLine.toUtf8() + '\n');
}

} // namespace platform

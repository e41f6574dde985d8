// kxt_mkmedium <medium folder> <indicator pictures folder> <sample programs folder> <language>
//              [linux|windows]
// Lays out the installation medium from the installer's own lists, so the two always agree.
// Pictures the main program shows are taken from the indicator folder (drawn by kxt_picgen);
// a program list with a hand-written sample takes it, in the code page of the program's
// users; the rest is made here. The two programs, DWin/KXT GENER.exe and Setup, are copied
// by the build. Exits non-zero when a file cannot be written, a sample is not on the lists or
// a shortcut on the lists has no target here.
#include "medium/mkmedium/Content.h"
#include "medium/mkmedium/Pdf.h"

#include "platform/Codepage.h"
#include "setup/FilePlan.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <cstdio>

namespace {

bool failed = false;

void fail(const QString &text) {
    std::fprintf(stderr, "kxt_mkmedium: %s\n", qPrintable(text));
    failed = true;
}

// Leaves an unchanged file alone, so the medium's times say when its content changed.
void put(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) {
        file.close();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            fail(QStringLiteral("cannot write %1").arg(path));
            return;
        }
        // Nothing the build writes here is a program (an earlier medium's shortcuts were).
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

// 8-bit text with CR LF, as the system's own files are.
QByteArray windowsText(const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return platform::toCodePage(text);
}

QStringList sampleLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1").arg(path));
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

int numberIn(const QString &name) {
    QString digits;
    for (const QChar c : name)
        if (c.isDigit()) digits += c;
    return digits.toInt();
}

QByteArray image(const QImage &picture, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format, 90))
        fail(QStringLiteral("cannot encode a %1 picture").arg(QLatin1String(format)));
    return bytes;
}

} // namespace

int main(int argc, char *argv[]) {
    // For the image plugins (JPEG); nothing is shown.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool languageOk = false;
    const int language = args.size() == 5 || args.size() == 6 ? args.at(4).toInt(&languageOk) : 0;
    const QString host = args.size() == 6 ? args.at(5) : QStringLiteral("linux");
    if (!languageOk || (host != QLatin1String("linux") && host != QLatin1String("windows"))) {
        std::fprintf(stderr, "usage: kxt_mkmedium <medium folder> <indicator pictures folder> "
                             "<sample programs folder> <language 0-4> [linux|windows]\n");
        return 2;
    }
    // A medium for Windows holds the shell's own links; the one for Linux our text shortcuts,
    // which Setup turns into the desktop's launchers.
    const bool forWindows = host == QLatin1String("windows");
    const QDir target(args.at(1));
    const QDir indicators(args.at(2));
    const QDir samples(args.at(3));
    const QStringList programLists = setup::programLists();
    const QStringList editorLists = setup::editorLists();
    QSet<QString> samplesUsed;

    for (const QString &windowsPath : setup::mediumFiles()) {
        const QString relative = QString(windowsPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString folder = relative.contains(QLatin1Char('/'))
                                   ? relative.section(QLatin1Char('/'), 0, 0)
                                   : QString();
        const QString name = QFileInfo(relative).fileName();
        const QString suffix = QFileInfo(name).suffix().toLower();
        const QString path = target.filePath(relative);

        if (relative == QLatin1String("DWin/KXT GENER.exe")) continue;
        if (relative == QLatin1String("dLangv.dat")) {
            QByteArray bytes(4, '\0');
            qToLittleEndian<qint32>(language, bytes.data());
            put(path, bytes);
        } else if (folder == QLatin1String("Data") && indicators.exists(name)) {
            QFile picture(indicators.filePath(name));
            if (!picture.open(QIODevice::ReadOnly))
                fail(QStringLiteral("cannot read %1").arg(picture.fileName()));
            put(path, picture.readAll());
        } else if (suffix == QLatin1String("jpg")) {
            put(path, image(mkmedium::preparationPicture(numberIn(name)), "JPG"));
        } else if (suffix == QLatin1String("png")) {
            put(path, image(mkmedium::companionPicture(numberIn(name)), "PNG"));
        } else if (suffix == QLatin1String("pdf")) {
            const mkmedium::Document text = mkmedium::document(name);
            put(path, mkmedium::textPdf(text.title, text.paragraphs));
        } else if ((folder == QLatin1String("DataFr") && programLists.contains(name)) ||
                   (folder == QLatin1String("Data") && editorLists.contains(name))) {
            if (samples.exists(name)) {
                samplesUsed.insert(name);
                put(path, windowsText(sampleLines(samples.filePath(name))));
            } else {
                put(path, windowsText(mkmedium::programList(name)));
            }
        } else if (relative == QLatin1String("CH341SER/LINUX.txt")) {
            // Read on Linux, where a text editor expects UTF-8 and LF. Windows' note is
            // Setup's to write, in the language it installs.
            if (forWindows)
                QFile::remove(path);
            else
                put(path, mkmedium::linuxDriverNote().toUtf8());
        } else if (suffix == QLatin1String("txt")) {
            put(path, windowsText(mkmedium::textFile(name)));
        } else if (suffix == QLatin1String("lnk")) {
            if (const auto shortcut = mkmedium::shortcut(relative, forWindows)) {
                const QByteArray bytes = forWindows ? mkmedium::shellLink(*shortcut)
                                                    : platform::shortcutFileText(*shortcut);
                if (bytes.isEmpty())
                    fail(QStringLiteral("the shortcut %1 cannot be written").arg(relative));
                else
                    put(path, bytes);
            } else
                fail(QStringLiteral("the shortcut %1 points nowhere").arg(relative));
        } else {
            // The sibling programs and the vendor's driver package lie outside this system:
            // stand-ins would be programs that do nothing, so the medium leaves them out and
            // Setup skips them. A medium an earlier build laid out in the same folder had them.
            QFile::remove(path);
        }
    }

    for (const QString &sample : samples.entryList(QDir::Files))
        if (!samplesUsed.contains(sample))
            fail(QStringLiteral("the sample %1 is not a program list of the medium").arg(sample));
    return failed ? 1 : 0;
}

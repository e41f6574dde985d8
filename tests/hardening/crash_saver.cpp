// Saves one client and closes a protocol entry over and over, through the program's own
// handlers, until it is killed. The crash-safety test kills it at random moments.
#include "clients/Unit2.h"
#include "shell/Unit19.h"
#include "sim/PtyDevice.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: crash_saver <client file> <length A> <length B>\n");
        return 2;
    }
    const QString client = QString::fromLocal8Bit(argv[1]);
    // Address lines of 'a's and 'b's: long, so that each write takes a while.
    const QString texts[] = {QString(QByteArray(argv[2]).toInt(), u'a'),
                             QString(QByteArray(argv[3]).toInt(), u'b')};
    ScriptedDialogs dialogs;
    sim::PtyDevice device;
    const QString drive = QString::fromLocal8Bit(qgetenv("ZRT_DRIVE_C"));
    if (!device.linkAs(QDir(drive).filePath(QStringLiteral("../dosdevices/com3")))) return 3;

    TForm19 main;
    while (main.Staruji)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    TForm2 editor(&main);
    for (int n = 0;; ++n) {
        // The client, loaded for editing, saved with another address line.
        editor.AdresaAkt = client;
        editor.nactiClick();
        editor.Bydliste1->setText(texts[n % 2]);
        editor.SaveClick();
        // One protocol entry for it, opened and closed.
        main.openProtocolEntry();
        main.closeProtocolEntry();
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}

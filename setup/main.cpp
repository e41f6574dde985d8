// Setup: installs KXT Generator from the installation medium in the working directory.
#include "Recorder.h"
#include "Unit1.h"

#include "Shell.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Setup"));
    // The same as the window's caption, so the platform adds nothing to it.
    QApplication::setApplicationDisplayName(QStringLiteral("Install DI Zuru a ZO Zizevev 1.0"));

    TForm1::Opener shellOpen = [](const QString &target) { host::shellOpen(target); };
    std::unique_ptr<Recorder> recorder;
    if (const QString record = Recorder::requestedFile("ZRT_SETUP_RECORD"); !record.isEmpty()) {
        recorder = std::make_unique<Recorder>(record);
        host::setDialogs(recorder.get());
        shellOpen = [recorder = recorder.get()](const QString &target) { recorder->open(target); };
    }

    TForm1 Form1(shellOpen);
    if (Form1.finished()) return 0;
    // Stopped on an error: the empty window stays until the user closes it.
    Form1.show();
    return app.exec();
}

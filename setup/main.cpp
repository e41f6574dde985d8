// Setup: installs KXT Generator from the installation medium it lies on.
#include "platform/Recorder.h"
#include "setup/Unit1.h"

#include "platform/AppIcon.h"
#include "platform/CommandLine.h"
#include "platform/Palette.h"
#include "platform/Shell.h"
#include "platform/Texts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

// An installation nobody watches (a silent installer runs Setup so): nothing is shown or
// opened, what a message box would say goes to standard error, and the exit code tells.
class QuietDialogs final : public platform::Dialogs {
public:
    void error(const QString &text) override { say(text, {}); }
    QString openFile(const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }

protected:
    void showMessage(const QString &text, const QString &details) override { say(text, details); }
    bool askYesNo(const QString &text, const QString &details) override {
        say(text, details);
        return false;
    }

private:
    static void say(const QString &text, const QString &details) {
        platform::writeText(stderr, (details.isEmpty() ? text : text + u'\n' + details) + u'\n',
                            true);
    }
};

} // namespace

int main(int argc, char *argv[]) {
    // Before the application object: it would need a display, and the installation starts as
    // soon as the window is made.
    QCommandLineParser parser;
    const int answered = platform::answerCommandLine(platform::readCommandLine(
        parser, platform::argumentList(argc, argv),
        {.program = QStringLiteral("Setup"),
         .description = platform::text(platform::TextId::AboutSetup, platform::desktopLanguage()),
         .options = {QCommandLineOption(
             QStringLiteral("quiet"),
             platform::text(platform::TextId::SetupQuietOption, platform::desktopLanguage()))},
         .guiOptions = true,
         .arguments = {},
         .commands = {},
         .commandsNote = {},
         .paced = false,
         .language = platform::desktopLanguage()}));
    if (answered >= 0) return answered;

    platform::keepNewFilesPrivate();
    QApplication app(argc, argv);
    // Also the window class under X11, which the menu entry names as its StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("Setup"));
    // The same as the window's caption, so the platform adds nothing to it.
    QApplication::setApplicationDisplayName(QStringLiteral("Install DI Zuru a ZO Zizevev 1.0"));
    // Its message boxes belong to the installer's menu entry, with its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kxt-generator-setup"));
    QApplication::setWindowIcon(platform::applicationIcon());
    platform::useDesignPalette();

    TForm1::Opener shellOpen = [](const QString &target) { platform::shellOpen(target); };
    std::unique_ptr<platform::Recorder> recorder;
    QuietDialogs quiet;
    const bool quietly = parser.isSet(QStringLiteral("quiet"));
    if (quietly) {
        platform::setDialogs(&quiet);
        shellOpen = [](const QString &) {};
    } else if (const QString record = platform::Recorder::requestedFile("ZRT_SETUP_RECORD");
               !record.isEmpty()) {
        recorder = std::make_unique<platform::Recorder>(record);
        platform::setDialogs(recorder.get());
        shellOpen = [recorder = recorder.get()](const QString &target) { recorder->open(target); };
    }

#ifndef Q_OS_WIN
    // A drive C named relative to where the user started Setup stays where it was meant.
    if (const QString drive = qEnvironmentVariable("ZRT_DRIVE_C"); !drive.isEmpty())
        qputenv("ZRT_DRIVE_C", QDir(drive).absolutePath().toLocal8Bit());
#endif
    // The medium is the folder Setup lies in, wherever it was started from: a double-click on
    // Windows starts it there too.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    TForm1 Form1(shellOpen);
    if (Form1.finished()) return 0;
    // Nobody would close the window of a quiet run.
    if (Form1.stopped() || quietly) return 1;
    // Stopped on an error: the empty window stays until the user closes it.
    Form1.show();
    return app.exec();
}

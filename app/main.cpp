#include "clients/Unit2.h"
#include "i18n/Language.h"
#include "i18n/Unit9.h"
#include "platform/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/Recorder.h"
#include "platform/Signals.h"
#include "platform/Texts.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

int main(int argc, char *argv[]) {
    // Before the application object: it would need a display, and the program touches the
    // drive and the port as soon as its window is made.
    QCommandLineParser parser;
    // In the language its window will speak: a refusal may be shown in a message box.
    const int language = i18n::readStartupLanguage();
    const platform::CommandLineAnswer answer = platform::readCommandLine(
        parser, platform::argumentList(argc, argv),
        {.program = QStringLiteral("ZRTherapy"),
         .description = platform::text(platform::TextId::AboutZRTherapy, language),
         .options = {},
         .guiOptions = true,
         .arguments = {},
         .commands = {},
         .commandsNote = {},
         .paced = true,
         .language = language});
    // Unattended runs (a test as another user, a headless check) read what the program
    // would show from a file instead of from the screen.
    std::unique_ptr<platform::Recorder> recorder;
    const auto recordDialogs = [&recorder] {
        if (const QString record = platform::Recorder::requestedFile("ZRT_DIALOG_RECORD");
            !record.isEmpty()) {
            recorder = std::make_unique<platform::Recorder>(record);
            platform::setDialogs(recorder.get());
        }
    };
    if (answer.worthAWindow) {
        // Started from a menu, nobody reads standard error: the refusal is shown as well.
        QApplication app(argc, argv);
        dressApplication();
        platform::useLanguage(language);
        recordDialogs();
        platform::dialogs().message(answer.text);
    }
    if (const int answered = platform::answerCommandLine(answer); answered >= 0) return answered;

    platform::keepNewFilesPrivate();
    QApplication app(argc, argv);
    dressApplication();
    recordDialogs();

    // SIGTERM and SIGINT leave as closing the main window does, even in the middle of the
    // start-up (which runs while the main window is being created).
    platform::onTerminationSignal(&app, [] {
        platform::closeModalDialogs();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Form19")) window->close();
        platform::setLeaving(true);
        QCoreApplication::quit();
    });

    auto Form19 = std::make_unique<TForm19>();
    auto Form2 = std::make_unique<TForm2>(Form19.get());
    auto Form9 = std::make_unique<TForm9>();
    Form19->setClientEditor(Form2.get());
    Form19->setLanguageChooser(Form9.get());

    // The end of the desktop session is an orderly end as well. The device hears the end of
    // a run it cut right here: Windows tells the session's end with WM_ENDSESSION, which Qt
    // answers with aboutToQuit, and ends the process as soon as that returns.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, Form19.get(), [form = Form19.get()] {
        form->FormClose();
        form->finishLeaving();
    });

    if (Form19->notInstalled()) return 1;
    if (Form19->terminateRequested() || platform::isLeaving()) return 0;
    const int result = app.exec();
    // The windows are gone; the device hears the end of a run that leaving cut.
    Form19->finishLeaving();
    return result;
}

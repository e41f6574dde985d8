#include "i18n/Unit9.h"

#include "shell/DesignScale.h"

#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Paths.h"
#include "platform/Texts.h"
#include "platform/Translations.h"
#include "shell/Settings.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>

// A window of its own even when it has an owner.
TForm9::TForm9(QWidget *parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
    shell::shrinkDesign(this, shell::designFit());
    connect(OK, &QPushButton::clicked, this, [this] { platform::guarded([this] { OKClick(); }); });
    connect(X, &QPushButton::clicked, this, [this] { platform::guarded([this] { XClick(); }); });
    // Enter takes the choice (or presses the button that has the focus), Esc leaves without one.
    platform::pressFocusedButtonOnEnter(this, OK);
    platform::pressOnKeys(QKeySequence(Qt::Key_Escape), {X});
    platform::guarded([this] { FormCreate(); });
    setAccessibleTexts();
}

// In the language the program runs in; the choices name themselves in their own languages.
void TForm9::setAccessibleTexts() {
    const int language = platform::textLanguage();
    platform::setName(Language, platform::text(platform::TextId::LanguageChoice, language));
    OK->setToolTip(platform::withKeys(OK->text(), platform::keysOf(OK)));
    const QString close = platform::spokenLabel(i18n::FATisk(419, language));
    platform::setName(X, close);
    X->setToolTip(platform::withKeys(close, platform::keysOf(X)));
}

void TForm9::FormCreate() {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const QColor colour =
        platform::fileExists(shell::settingsFile(shell::darkColoursFlag))
            ? QColor(0x80, 0x80, 0x80) // the desktop's grey text colour of the design
            : QColor(0x8A, 0xC5, 0xFF);
    for (QWidget *widget : std::initializer_list<QWidget *>{this, Language}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    // Marker files of an edition select its icon; the later pair wins when both are there.
    const std::pair<const char *, const char *> editions[] = {
        {"VVzrt.DLL", "C:\\WinZRT\\ZU DarorovVV.ico"},
        {"LrvZRTopen.DLL", "C:\\WinZRT\\ZR Lorvanta.ico"}};
    for (const auto &[marker, icon] : editions)
        if (platform::fileExists(shell::settingsFile(QLatin1String(marker))) &&
            platform::fileExists(QLatin1String(icon)))
            setWindowIcon(QIcon(platform::hostPath(QLatin1String(icon))));
}

void TForm9::OKClick() {
    const int choice = Language->itemIndex();
    if (choice < 0) {
        close();
        return;
    }
    try {
        i18n::writeLanguage(choice);
    } catch (const platform::IoError &error) {
        // The choice was not stored: say so and keep the program running.
        platform::dialogs().message(platform::failedSaveText(error));
        return;
    }
    close();
    emit languageChosen();
}

void TForm9::XClick() {
    close();
}

#include "Unit9.h"

#include "Dialogs.h"
#include "Errors.h"
#include "Files.h"
#include "Guard.h"
#include "Paths.h"
#include "i18n/Language.h"
#include "shell/Settings.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>

// A window of its own even when it has an owner.
TForm9::TForm9(QWidget *parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
    connect(OK, &QPushButton::clicked, this, [this] { host::guarded([this] { OKClick(); }); });
    connect(X, &QPushButton::clicked, this, [this] { host::guarded([this] { XClick(); }); });
    host::guarded([this] { FormCreate(); });
}

void TForm9::FormCreate() {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const QColor colour =
        host::fileExists(settings::file(settings::darkColoursFlag))
            ? QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText)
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
        if (host::fileExists(settings::file(QLatin1String(marker))) &&
            host::fileExists(QLatin1String(icon)))
            setWindowIcon(QIcon(host::hostPath(QLatin1String(icon))));
}

void TForm9::OKClick() {
    const int choice = Language->itemIndex();
    if (choice < 0) {
        close();
        return;
    }
    try {
        i18n::writeLanguage(choice);
    } catch (const host::IoError &error) {
        // The choice was not stored: say so and keep the program running.
        host::dialogs().message(host::failedSaveText(error));
        return;
    }
    close();
    emit languageChosen();
}

void TForm9::XClick() {
    close();
}

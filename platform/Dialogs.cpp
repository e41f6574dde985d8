#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace platform {

namespace {

QString &titleOfDialogs() {
    static QString title;
    return title;
}

// The program's name as its message boxes show it: the one set, else the display name.
QString dialogTitle() {
    return titleOfDialogs().isEmpty() ? QApplication::applicationDisplayName() : titleOfDialogs();
}

QWidget *parentWindow() {
    return QApplication::activeWindow();
}

class WidgetDialogs final : public Dialogs {
public:
    void showMessage(const QString &text, const QString &details) override {
        QMessageBox box(QMessageBox::NoIcon, dialogTitle(), text, QMessageBox::Ok, parentWindow());
        box.setDetailedText(details);
        box.exec();
    }
    bool askYesNo(const QString &text, const QString &details) override {
        QMessageBox box(QMessageBox::Question, dialogTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, parentWindow());
        box.setDetailedText(details);
        return box.exec() == QMessageBox::Yes;
    }
    void error(const QString &text) override {
        QMessageBox box(QMessageBox::Critical, dialogTitle(), text, QMessageBox::Ok,
                        parentWindow());
        box.exec();
    }
    QString openFile(const QString &folder, const QString &filter) override {
        // Qt's own dialog: a desktop's dialog would record the chosen file in the desktop's
        // list of recent files, outside drive C.
        const QString chosen =
            QFileDialog::getOpenFileName(parentWindow(), QString(), hostPath(folder), filter,
                                         nullptr, QFileDialog::DontUseNativeDialog);
        return chosen.isEmpty() ? QString() : windowsPath(chosen);
    }
};

Dialogs *installed = nullptr;

} // namespace

Dialogs &dialogs() {
    static WidgetDialogs widgets;
    return installed ? *installed : widgets;
}

void setDialogs(Dialogs *dialogs) {
    installed = dialogs;
}

void setDialogTitle(const QString &title) {
    titleOfDialogs() = title;
}

void keepDialogSettingsIn(const QString &windowsFolder) {
    const QString folder = hostPath(windowsFolder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void closeModalDialogs() {
    while (QWidget *modal = QApplication::activeModalWidget()) {
        QPointer<QWidget> guard(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (guard && guard == QApplication::activeModalWidget()) break; // refuses to close
    }
}

} // namespace platform

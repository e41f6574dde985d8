#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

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

// A box wide enough for its title, whose details (what went wrong and what to do, a command
// to type) read whole once shown: Qt's own pane is some 150 pixels wide and five lines high.
// The box is as wide as its details from the start, so showing them only makes it taller.
void fitToTitleAndDetails(QMessageBox &box, const QString &details) {
    box.setDetailedText(details);
    const QRect screen = box.screen() ? box.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    int width = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                    .horizontalAdvance(box.windowTitle()) +
                120; // the frame's buttons and icon
    if (auto *pane = details.isEmpty() ? nullptr : box.findChild<QTextEdit *>()) {
        const QFontMetrics metrics(pane->font());
        int widest = 0;
        for (const QString &line : details.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // Long prose wraps at about 90 characters; commands are shorter and stay whole.
        const int textWidth =
            std::min({widest, metrics.averageCharWidth() * 90, screen.width() * 3 / 5});
        const int margins = 2 * (int(pane->document()->documentMargin()) + pane->frameWidth());
        QTextDocument layout;
        layout.setDefaultFont(pane->font());
        layout.setPlainText(details);
        layout.setTextWidth(textWidth + 2 * layout.documentMargin());
        const int paneWidth = textWidth + margins + pane->verticalScrollBar()->sizeHint().width();
        // Fixed, as Qt fixes the pane's own height: a pane only at least as tall as the text
        // is taller than the box makes room for, and its last lines are cut off.
        pane->setMinimumWidth(paneWidth);
        pane->setFixedHeight(
            std::min(int(layout.size().height()) + margins, screen.height() * 3 / 5));
        width = std::max(width, paneWidth + 40);
    }
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(std::min(width, screen.width() * 4 / 5), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

class WidgetDialogs final : public Dialogs {
public:
    void showMessage(const QString &text, const QString &details) override {
        QMessageBox box(QMessageBox::NoIcon, dialogTitle(), text, QMessageBox::Ok, parentWindow());
        fitToTitleAndDetails(box, details);
        box.exec();
    }
    bool askYesNo(const QString &text, const QString &details) override {
        QMessageBox box(QMessageBox::Question, dialogTitle(), text,
                        QMessageBox::Yes | QMessageBox::No, parentWindow());
        fitToTitleAndDetails(box, details);
        return box.exec() == QMessageBox::Yes;
    }
    void error(const QString &text) override {
        QMessageBox box(QMessageBox::Critical, dialogTitle(), text, QMessageBox::Ok,
                        parentWindow());
        fitToTitleAndDetails(box, {});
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

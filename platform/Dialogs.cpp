#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Texts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The kind of each entry the file dialog lists, a folder's in the program's language.
class FileKinds : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override {
        if (info.isDir() && !info.isRoot()) return text(TextId::FolderKind);
        return QFileIconProvider::type(info);
    }
};

} // namespace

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
        QFileDialog dialog(parentWindow(), QString(), hostPath(folder), filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dressFileDialog(dialog, folder, QFileDialog::tr("&Open"));
        return chosenFile(dialog);
    }

    QString saveFile(const QString &folder, const QString &fileName,
                     const QString &filter) override {
        QFileDialog dialog(parentWindow(), QString(), hostPath(joinPath(folder, fileName)), filter);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dressFileDialog(dialog, folder, QFileDialog::tr("&Save"));
        // A name typed without an ending takes the ending of the kind shown.
        const auto endingOf = [](const QString &kind) {
            const qsizetype star = kind.indexOf(QLatin1String("*."));
            if (star < 0) return QString();
            QString ending = kind.mid(star + 2);
            const qsizetype end = ending.indexOf(QRegularExpression(QStringLiteral("[ ;)]")));
            return end < 0 ? ending : ending.left(end);
        };
        dialog.setDefaultSuffix(endingOf(dialog.selectedNameFilter()));
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, endingOf](const QString &kind) { dialog.setDefaultSuffix(endingOf(kind)); });
        return chosenFile(dialog);
    }

    // Both file dialogs: Qt's own (a desktop's dialog would record the file in the desktop's
    // list of recent files, outside drive C), in detail view, with drive C and the folder it
    // opened in at the side, and buttons in the program's language (a desktop theme gives
    // them in the desktop's).
    static void dressFileDialog(QFileDialog &dialog, const QString &folder, const QString &accept) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        // Qt's translations lack the kind of a folder in some of the program's languages.
        static FileKinds kinds;
        dialog.setIconProvider(&kinds);
        dialog.setSidebarUrls({QUrl::fromLocalFile(hostPath(QStringLiteral("C:\\"))),
                               QUrl::fromLocalFile(hostPath(folder))});
        fitSidebar(dialog);
        dialog.setLabelText(QFileDialog::Accept, accept);
        dialog.setLabelText(QFileDialog::Reject,
                            QCoreApplication::translate("QPlatformTheme", "Cancel"));
        fitColumns(dialog);
    }

    // The places at the side as wide as their names (a client's folder has a long one), and no
    // wider than a third of the dialog.
    static void fitSidebar(QFileDialog &dialog) {
        auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
        auto *split = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
        if (!places || !split) return;
        const int names = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                          places->verticalScrollBar()->sizeHint().width() + 8;
        places->setMinimumWidth(std::min(names, std::max(dialog.width(), 900) / 3));
        const int total = std::max(split->width(), places->minimumWidth() * 3);
        split->setSizes({places->minimumWidth(), total - places->minimumWidth()});
    }

    // The chosen file as a Windows path; empty when the dialog was cancelled.
    static QString chosenFile(QFileDialog &dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        return chosen.isEmpty() ? QString() : windowsPath(chosen);
    }

    // Wide enough for a file's name, size, type and date to read whole in the detail view: its
    // columns are as wide as a long name and a full date, not Qt's defaults.
    static void fitColumns(QFileDialog &dialog) {
        auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!files) return;
        const QFontMetrics metrics(files->font());
        const QString date = QLocale().toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)),
                                                QLocale::ShortFormat);
        const int padding = 4 * metrics.averageCharWidth();
        const int widths[] = {metrics.averageCharWidth() * 40,
                              metrics.horizontalAdvance(QStringLiteral("1 023 bytes")) + padding,
                              metrics.horizontalAdvance(QStringLiteral("txt File")) + padding,
                              metrics.horizontalAdvance(date) + padding};
        QHeaderView *header = files->header();
        header->setStretchLastSection(false);
        int total = 0;
        for (int column = 0; column < int(std::size(widths)); ++column) {
            header->resizeSection(column, widths[column]);
            total += widths[column];
        }
        const QRect screen =
            dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
        auto *places = dialog.findChild<QWidget *>(QStringLiteral("sidebar"));
        const int sidebar = places ? std::max(places->sizeHint().width(), 150) : 150;
        const int width = sidebar + total + files->verticalScrollBar()->sizeHint().width() + 60;
        dialog.resize(std::min(width, screen.width() * 9 / 10),
                      std::min(metrics.lineSpacing() * 30, screen.height() * 8 / 10));
        // As a folder's entries arrive (their sizes, types and dates come a little later), they
        // set their columns' widths, and the dialog grows to show them, as far as the screen
        // allows.
        auto *model = dialog.findChild<QFileSystemModel *>();
        if (!model) return;
        auto *settle = new QTimer(&dialog);
        settle->setSingleShot(true);
        settle->setInterval(50);
        QObject::connect(settle, &QTimer::timeout, &dialog, [&dialog, files, header, screen] {
            int needed = 0;
            for (int column = 0; column < 4; ++column) {
                if (column > 0) files->resizeColumnToContents(column);
                needed += header->sectionSize(column);
            }
            const int missing = needed - files->viewport()->width();
            if (missing > 0)
                dialog.resize(std::min(dialog.width() + missing, screen.width() * 9 / 10),
                              dialog.height());
        });
        const auto again = [settle] { settle->start(); };
        QObject::connect(model, &QFileSystemModel::directoryLoaded, settle, again);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, settle, again);
        QObject::connect(model, &QAbstractItemModel::dataChanged, settle, again);
        settle->start();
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

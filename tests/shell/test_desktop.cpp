// The windows as a person sees them on a desktop with a window manager, in each language, at
// the scale factor and in the desktop theme this run was started with (see CMakeLists.txt):
// every window and message box whole on the screen, no control over another, every caption
// and check mark inside its control, every text readable, and the main window's bottom row
// where its outer size, frame included, puts it from the first moment.
#include "clients/Unit2.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "i18n/Unit9.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/Translations.h"
#include "shell/DesignScale.h"
#include "shell/Layout.h"
#include "shell/Settings.h"
#include "shell/Unit19.h"
#include "tests/support/Looks.h"
#include "tests/support/Playing.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

namespace {

// Framed by the window manager (an offscreen window never is).
bool framed(const QWidget *window) {
    return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
}

// What a person reads in a window: its title, captions, labels, field hints, the headers of
// its lists, and the details of a message box. Not the program's data (program lists, tables).
QStringList readableTexts(const QWidget *window) {
    QStringList texts{window->windowTitle()};
    const auto add = [&texts](QString text) {
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            texts.append(line.trimmed());
    };
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window)) continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            add(label->textFormat() == Qt::RichText
                    ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                    : label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            add(button->text());
        else if (const auto *field = qobject_cast<const QLineEdit *>(widget))
            add(field->placeholderText());
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget)) {
            for (int i = 0; header->model() && i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    add(header->model()->headerData(i, header->orientation()).toString());
        } else if (const auto *details = qobject_cast<const QTextEdit *>(widget);
                   details && qobject_cast<const QMessageBox *>(window)) {
            add(details->toPlainText());
        }
    }
    return texts;
}

// Every text the catalogues give `language`: what a window may show in it, even where it is
// the same as the English one ("OK", "VOV").
QSet<QString> catalogueTexts(int language) {
    QSet<QString> texts;
    const auto add = [&texts](const QString &text) {
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            texts.insert(line.trimmed());
    };
    for (int id : i18n::ids())
        add(i18n::FATisk(id, language));
    for (int id : i18n::editor::ids())
        add(i18n::editor::FATisk(id, language));
    return texts;
}

// The texts the English windows showed, to tell English in another language's window.
QSet<QString> &shownInEnglish() {
    static QSet<QString> texts;
    return texts;
}

// Texts of `window` in English in a window of `language`, which its catalogue does not have.
QStringList englishIn(const QWidget *window, int language) {
    QStringList found;
    const QStringList texts = readableTexts(window);
    if (language == platform::english) {
        for (const QString &text : texts)
            shownInEnglish().insert(text);
        return found;
    }
    // The design's own texts, the same in every language: names (of the program and of the
    // programs it hands over to, of the languages in the chooser, the chooser's title in each
    // language's own word) and the captions the design
    // leaves untranslated. German writes "Name" as English does.
    static const QSet<QString> everyLanguage = {
        QStringLiteral("COM"),
        QStringLiteral("COM:"),
        QStringLiteral("DI Zuru"),
        QStringLiteral("ZU Darorov"),
        QStringLiteral("VOV"),
        QStringLiteral("Zenith Resonance"),
        QStringLiteral("Firmware KXT >  1. 1. 2022"),
        QStringLiteral("Repeat All"),
        QStringLiteral("Stop"),
        QStringLiteral("Edit"),
        QStringLiteral("OK"),
        QStringLiteral("KXT Generator"),
        QStringLiteral("Česky"),
        QStringLiteral("English"),
        QStringLiteral("Deutsche"),
        QStringLiteral("Svenska"),
        QStringLiteral("Русский"),
        QStringLiteral("Jazyk · Language · Sprache · Språk · Язык")};
    QSet<QString> own = catalogueTexts(language) + everyLanguage;
    if (language == 2) own.insert(QStringLiteral("Name"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString &text : texts)
        if (shownInEnglish().contains(text) && !own.contains(text) &&
            !text.startsWith(QLatin1String("KXT Generator ")) && word.match(text).hasMatch())
            found.append(QStringLiteral("%1 shows English: \"%2\"")
                             .arg(window->objectName().isEmpty()
                                      ? QString::fromLatin1(window->metaObject()->className())
                                      : window->objectName(),
                                  text));
    return found;
}

// The language of the window being looked at.
int g_language = platform::english;

// Everything wrong with how `window` looks, one line each. The settings panel opens over the
// main window.
QStringList faultsOf(const QWidget *window) {
    return layoutFaults(window, {QStringLiteral("PanelSettig"), QStringLiteral("PanelSettigCOM")}) +
           hardToRead(window) + englishIn(window, g_language);
}

// Runs `look` on the modal window that `show` opens, once it is framed and shown, then
// closes that window; false when none opened.
bool inspectModal(const std::function<void()> &show, const std::function<void(QWidget *)> &look) {
    bool looked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) return;
        poll.stop();
        const auto close = qScopeGuard([modal] {
            if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
        });
        if (!QTest::qWaitForWindowExposed(modal)) {
            qWarning("%s was not shown", modal->metaObject()->className());
            return;
        }
        if (!QTest::qWaitFor([modal] { return framed(modal); }, 5000)) {
            qWarning("%s was not framed: %d,%d %dx%d", modal->metaObject()->className(),
                     modal->frameGeometry().x(), modal->frameGeometry().y(),
                     modal->frameGeometry().width(), modal->frameGeometry().height());
            return;
        }
        looked = true;
        look(modal);
    });
    poll.start();
    show();
    return looked;
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsLookRight_data();
    void windowsLookRight();
};

namespace {
// The desktop's type, before the main window shrinks it with its design.
double desktopPointSize = 0;
} // namespace

void DesktopTest::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X desktop with a window manager (scripts/on-desktop.sh)");
    desktopPointSize = QApplication::font().pointSizeF();
    platform::setDialogTitle(QStringLiteral("KXT Generator"));
    platform::useDesignPalette();
    useDesignFonts();
}

void DesktopTest::windowsLookRight_data() {
    // English first: what it shows is what no other language may show, unless its own
    // catalogue has the same text.
    QTest::addColumn<int>("language");
    const char *const names[] = {"Czech", "English", "German", "Swedish", "Russian"};
    for (int language : {1, 0, 2, 3, 4})
        QTest::newRow(names[language]) << language;
}

void DesktopTest::windowsLookRight() {
    QFETCH(int, language);
    // What English shows is what another language may not; a row run alone has nothing to
    // compare with.
    if (language != platform::english && shownInEnglish().isEmpty())
        QSKIP("the English row records what English shows: run it first");
    g_language = language;
    LINKED_RIG(rig);
    i18n::writeLanguage(language);
    // Every control the settings can show: the light modes, wishes, repeat, the database.
    for (const QString &flag : {QStringLiteral("KXT_Color.dat"), shell::wishesFlag,
                                shell::repeatAllFlag, shell::databaseButtonFlag})
        rig.put(QStringLiteral("C:\\WooKxDaz9\\") + flag);
    // A program file with a name of some length, for the file dialog to list.
    rig.put(QStringLiteral("C:\\ZRTherapy\\Relaxation and sleep, evening.txt"),
            QByteArray(12345, 'x'));
    const auto form = startedWindow();
    TForm2 editor(form.get());
    TForm9 chooser;
    form->setClientEditor(&editor);
    form->setLanguageChooser(&chooser);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY_WITH_TIMEOUT(framed(form.get()), 5000);
    QCoreApplication::processEvents();

    // A window opened at its design size (shrunk with the screen) has its bottom row where the
    // design has it, from its first layout under a window manager: the gear at 574 and the end
    // button at 577, level with the bottom of the window.
    const double fit = shell::designFit();
    // (Shrunk by the fit and read back, a size may be a unit off.)
    const QSize design = shell::toDesign(form->rect(), fit).size();
    QVERIFY2(qAbs(design.width() - 1030) <= 1 && qAbs(design.height() - 617) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(design.width()).arg(design.height())));
    // Within two of the window's own pixels: a shrunk design rounds every step of the rules.
    for (const auto &[control, designTop] :
         {std::pair<const QWidget *, int>{form->Konec, 577}, {form->Setting, 574}})
        QVERIFY2(qAbs(control->y() - shell::toWindow(designTop, fit)) <= 2,
                 qPrintable(QStringLiteral("%1 at %2, the design's %3")
                                .arg(control->objectName())
                                .arg(control->y())
                                .arg(shell::toWindow(designTop, fit))));

    QStringList faults = faultsOf(form.get());
    form->SettingClick();
    faults += faultsOf(form.get());
    // The light choices are pictures, named by their numbers.
    for (const RadioGroup *group : {form->R_Night, form->R_Stadby, form->R_Power})
        for (int i = 0; i < group->count(); ++i) {
            const QRadioButton *choice = group->button(i);
            QVERIFY(!choice->icon().pixmap(choice->iconSize()).isNull());
            QCOMPARE(choice->accessibleName(), QString::number(i + 1));
        }
    form->CloseSettClick();
    form->Jmeno->setText(QStringLiteral("Maximiliane"));
    form->Prijmeni->setText(QStringLiteral("Nováková"));
    form->WishesClick();
    faults += faultsOf(form.get());
    form->WishesClick();

    form->NovyClick();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTRY_VERIFY_WITH_TIMEOUT(framed(&editor), 5000);
    faults += faultsOf(&editor);
    // Every window at the main window's factor: the same design type comes out the same.
    QCOMPARE(editor.font().pointSizeF(), form->font().pointSizeF());
    editor.KonecClick();

    form->Image8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QTRY_VERIFY_WITH_TIMEOUT(framed(&chooser), 5000);
    faults += faultsOf(&chooser);
    QCOMPARE(chooser.font().pointSizeF(), form->font().pointSizeF());
    chooser.close();

    // The real message box and file dialog, not the test's script.
    platform::setDialogs(nullptr);
    const auto scripted = qScopeGuard([&rig] { platform::setDialogs(&rig.dialogs); });
    // The port failure as the user meets it: the catalogue's text, why and what to do.
    platform::SerialPort missing;
    missing.setPortNumber(9);
    QString details;
    try {
        missing.open();
    } catch (const platform::PortError &error) {
        details = QString::fromStdString(error.details());
    }
    QVERIFY(!details.isEmpty());
    QVERIFY(inspectModal(
        [&] { platform::dialogs().confirm(i18n::FATisk(905, language), details); },
        [&](QWidget *box) {
            // The desktop's type for message boxes, at the same factor.
            QCOMPARE_LT(qAbs(box->font().pointSizeF() - desktopPointSize * fit), 0.01);
            faults += faultsOf(box);
            for (QAbstractButton *button : qobject_cast<QMessageBox *>(box)->buttons())
                if (qobject_cast<QMessageBox *>(box)->buttonRole(button) == QMessageBox::ActionRole)
                    button->click();
            QCoreApplication::processEvents();
            faults += faultsOf(box);
        }));
    QVERIFY(inspectModal(
        [&] {
            platform::dialogs().openFile(QStringLiteral("C:\\ZRTherapy"),
                                         QStringLiteral("Text (*.txt)"));
        },
        [&](QWidget *shown) {
            faults += faultsOf(shown);
            auto *dialog = qobject_cast<QFileDialog *>(shown);
            QVERIFY(dialog);
            // Drive C and the folder it opened in, a click away.
            QVERIFY(dialog->sidebarUrls().contains(
                QUrl::fromLocalFile(platform::hostPath(QStringLiteral("C:\\")))));
            QVERIFY(dialog->sidebarUrls().contains(
                QUrl::fromLocalFile(platform::hostPath(QStringLiteral("C:\\ZRTherapy")))));
            // A file's name, size, type and date read whole, with no scrolling sideways.
            auto *files = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(files && files->isVisible());
            QTRY_VERIFY(files->model()->rowCount(files->rootIndex()) > 0);
            const QFontMetrics metrics(files->font());
            const auto cut = [&] {
                QStringList found;
                const QModelIndex root = files->rootIndex();
                int total = 0;
                for (int column = 0; column < 4; ++column) {
                    for (int row = 0; row < files->model()->rowCount(root); ++row) {
                        const QString text =
                            files->model()->index(row, column, root).data().toString();
                        // The text, the margins a list draws beside it, and the icon.
                        const int margins = 2 * (files->style()->pixelMetric(
                                                     QStyle::PM_FocusFrameHMargin, nullptr, files) +
                                                 1);
                        const int needed = metrics.horizontalAdvance(text) + margins +
                                           (column == 0 ? files->iconSize().width() + margins : 0);
                        if (files->header()->sectionSize(column) < needed)
                            found.append(
                                QStringLiteral("file dialog column %1 (%3 px for %4) cuts \"%2\"")
                                    .arg(column)
                                    .arg(text)
                                    .arg(files->header()->sectionSize(column))
                                    .arg(needed));
                    }
                    total += files->header()->sectionSize(column);
                }
                if (total > files->viewport()->width())
                    found.append(QStringLiteral("file dialog columns %1 px in %2")
                                     .arg(total)
                                     .arg(files->viewport()->width()));
                return found;
            };
            // The widths follow once the folder is read.
            if (!QTest::qWaitFor([&] { return cut().isEmpty(); }, 3000)) faults += cut();
        }));

    form->KonecClick();
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), "the windows have faults (the warnings above list them)");
}

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"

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
#include "platform/SerialPort.h"
#include "shell/DesignScale.h"
#include "shell/Layout.h"
#include "shell/Settings.h"
#include "shell/Unit19.h"
#include "tests/support/Looks.h"
#include "tests/support/Playing.h"

#include <QApplication>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Framed by the window manager (an offscreen window never is).
bool framed(const QWidget *window) {
    return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
}

// Everything wrong with how `window` looks, one line each. The settings panel opens over the
// main window.
QStringList faultsOf(const QWidget *window) {
    return layoutFaults(window, {QStringLiteral("PanelSettig"), QStringLiteral("PanelSettigCOM")}) +
           hardToRead(window);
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
    platform::useDesignPalette();
    useDesignFonts();
}

void DesktopTest::windowsLookRight_data() {
    QTest::addColumn<int>("language");
    const char *const names[] = {"Czech", "English", "German", "Swedish", "Russian"};
    for (int language = 0; language < 5; ++language)
        QTest::newRow(names[language]) << language;
}

void DesktopTest::windowsLookRight() {
    QFETCH(int, language);
    LINKED_RIG(rig);
    i18n::writeLanguage(language);
    // Every control the settings can show: the light modes, wishes, repeat, the database.
    for (const QString &flag : {QStringLiteral("KXT_Color.dat"), shell::wishesFlag,
                                shell::repeatAllFlag, shell::databaseButtonFlag})
        rig.put(QStringLiteral("C:\\WooKxDaz9\\") + flag);
    const auto form = startedWindow();
    TForm2 editor(form.get());
    TForm9 chooser;
    form->setClientEditor(&editor);
    form->setLanguageChooser(&chooser);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY_WITH_TIMEOUT(framed(form.get()), 5000);
    QCoreApplication::processEvents();

    // The bottom row as the rules place it for the outer size, the frame included.
    const double fit = shell::designFit();
    const QSize outer =
        shell::outerSize(shell::toDesign(form->rect(), fit).size(), shell::designFrame);
    const shell::Geometry expected =
        shell::resized(shell::designGeometry(), outer.width(), outer.height(), false);
    QVERIFY2(qAbs(shell::toDesign(form->Konec->y(), fit) - expected.Konec.y()) <= 1,
             qPrintable(QStringLiteral("Konec at %1, the rules say %2 for %3x%4")
                            .arg(shell::toDesign(form->Konec->y(), fit))
                            .arg(expected.Konec.y())
                            .arg(outer.width())
                            .arg(outer.height())));
    QVERIFY(qAbs(shell::toDesign(form->Setting->y(), fit) - expected.Setting.y()) <= 1);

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
        [&](QWidget *dialog) { faults += faultsOf(dialog); }));

    form->KonecClick();
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), "the windows have faults (the warnings above list them)");
}

QTEST_MAIN(DesktopTest)
#include "test_desktop.moc"

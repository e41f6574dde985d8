// Every window as a screen reader meets it, through Qt's own accessibility interface, in the
// five languages: each control a user can reach has a name, the lamps say in words what their
// colour says, every field's label is tied to its field, and Tab goes through the controls in
// the order they are read.
#include "clients/Unit2.h"
#include "editor/ProgramEditor.h"
#include "i18n/Catalogue.h"
#include "i18n/Unit9.h"
#include "platform/Accessible.h"
#include "platform/Texts.h"
#include "setup/Unit1.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"
#include "timeline/TimelineWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using platform::TextId;

// What a user operates: the roles a screen reader offers to press, type into or choose from.
bool interactive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ComboBox:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ScrollBar:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface *face) {
    const QObject *object = face->object();
    return QStringLiteral("%1 %2 (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString())
        .arg(int(face->role()));
}

// The visible controls of the tree under `face` that a user operates but cannot hear named.
// A picture or a label that takes the focus is clicked (nothing else takes the focus without
// a role of its own) and must be heard as a button.
void collectUnnamed(QAccessibleInterface *face, const QString &where, QStringList &faults) {
    if (!face || face->state().invisible) return;
    const QAccessible::Role role = face->role();
    const QObject *object = face->object();
    // A scroll area's own scroll bars belong to the list or text they scroll.
    const bool ownScrollBar = role == QAccessible::ScrollBar && object && object->parent() &&
                              object->parent()->objectName().startsWith(QLatin1String("qt_"));
    const bool focusablePicture =
        (role == QAccessible::Graphic || role == QAccessible::StaticText) &&
        face->state().focusable;
    if (focusablePicture)
        faults.append(
            QStringLiteral("%1: %2 takes the focus but is no button").arg(where, describe(face)));
    if (interactive(role) && !ownScrollBar) {
        const QString name = face->text(QAccessible::Name).trimmed();
        if (name.isEmpty() || name == i18n::unknownText || name.contains(QLatin1String("%1")))
            faults.append(QStringLiteral("%1: %2 is named '%3'").arg(where, describe(face), name));
    }
    for (int i = 0; i < face->childCount(); ++i)
        collectUnnamed(face->child(i), where, faults);
}

QStringList unnamedIn(QWidget *window, const QString &where) {
    QStringList faults;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), where, faults);
    return faults;
}

QString nameOf(QWidget *control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// A field's label without its colon, as a name reads it.
QString labelled(const QString &caption) {
    QString label = caption.trimmed();
    if (label.endsWith(QLatin1Char(':'))) label.chop(1);
    return label;
}

// Labels that end in a colon label a field; each must be tied to one.
QStringList loneLabels(QWidget *window, const QString &where) {
    QStringList faults;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->text().trimmed().endsWith(QLatin1Char(':')) &&
            !label->buddy())
            faults.append(QStringLiteral("%1: the label %2 ('%3') names no field")
                              .arg(where, label->objectName(), label->text()));
    return faults;
}

bool takesTabFocus(const QWidget *w) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// Where a control is read in its window: its top left corner in the window's pixels.
QPoint placeOf(const QWidget *w) {
    return w->mapTo(w->window(), QPoint(0, 0));
}

// The controls Tab visits from `first`, once round.
QList<QWidget *> tabRound(QWidget *first) {
    QList<QWidget *> visited;
    first->setFocus(Qt::TabFocusReason);
    for (int k = 0; k < 300; ++k) {
        QWidget *now = QApplication::focusWidget();
        if (!now || (k > 0 && now == first)) break;
        visited.append(now);
        QTest::keyClick(now, Qt::Key_Tab);
    }
    return visited;
}

// The tab order reads a panel as text is read: rows from the top, each from the left, and it
// reaches every control that takes the focus (of a group of radio buttons, one). A window of
// columns has its own order of them, which the caller judges: there only the panels inside
// are read so.
QStringList tabOrderFaults(QWidget *window, const QString &where, QWidget *first,
                           bool columns = false) {
    QStringList faults;
    const QList<QWidget *> visited = tabRound(first);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!takesTabFocus(w) || visited.contains(w)) continue;
        // A spin box's line is reached with its box, whose focus it takes.
        if (w->parentWidget() && w->parentWidget()->focusProxy() == w &&
            visited.contains(w->parentWidget()))
            continue;
        if (w->focusProxy() && visited.contains(w->focusProxy())) continue;
        const auto *radio = qobject_cast<QRadioButton *>(w);
        const bool groupReached =
            radio && std::any_of(visited.begin(), visited.end(), [radio](const QWidget *v) {
                return qobject_cast<const QRadioButton *>(v) &&
                       v->parentWidget() == radio->parentWidget();
            });
        if (!groupReached)
            faults.append(QStringLiteral("%1: Tab never reaches %2").arg(where, w->objectName()));
    }
    // A row is the height of a line of type: controls side by side differ by less. The
    // window's own columns are the caller's to judge.
    const int row = window->fontMetrics().height();
    for (qsizetype k = 1; k < visited.size(); ++k) {
        const QWidget *before = visited.at(k - 1), *after = visited.at(k);
        if (before->parentWidget() != after->parentWidget() ||
            (columns && before->parentWidget() == window))
            continue;
        const QPoint a = placeOf(before), b = placeOf(after);
        const bool sameRow = qAbs(a.y() - b.y()) < row;
        if ((sameRow && b.x() < a.x()) || (!sameRow && b.y() < a.y()))
            faults.append(QStringLiteral("%1: Tab goes from %2 back to %3")
                              .arg(where, before->objectName(), after->objectName()));
    }
    return faults;
}

// The window the keys go to. (QTest's wait for an active window answers too early for a
// window that has an owner.)
bool activated(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 20000);
}

} // namespace

class AccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void setupsWindowIsNamed_data();
    void setupsWindowIsNamed();
    void labelsNameTheirFields();
    void tabFollowsTheLayout();
};

void AccessibleTest::everyControlIsNamed_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Czech") << 0;
    QTest::newRow("English") << 1;
    QTest::newRow("German") << 2;
    QTest::newRow("Swedish") << 3;
    QTest::newRow("Russian") << 4;
}

// Every window and every panel of the main window, as a user meets them: at rest, during a
// paused run, with the settings, the information and the wishes open.
void AccessibleTest::everyControlIsNamed() {
    QFETCH(int, language);
    LINKED_RIG(rig);
    rig.drive.putLanguage(language);
    // The light settings and the repeat counter show only with these.
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    auto form = startedWindow();
    TForm2 editor(form.get());
    TForm9 chooser;
    form->setClientEditor(&editor);
    form->setLanguageChooser(&chooser);
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    const auto said = [language](TextId id) { return platform::text(id, language); };
    const auto switchName = [language](int id) { return labelled(i18n::FATisk(id, language)); };

    QStringList faults = unnamedIn(form.get(), QStringLiteral("main window"));
    // The lamps say what their colours say.
    QCOMPARE(nameOf(form->COMconct), said(TextId::PortReady));
    // Ready again once the run's end has gone out, which a busy machine may finish later.
    QTRY_COMPARE_WITH_TIMEOUT(nameOf(form->PlayUkaz), said(TextId::RunReady), 20000);
    QCOMPARE(nameOf(form->TherapyL1), said(TextId::ProgressResting));
    QCOMPARE(nameOf(form->JasLED_Pc_Zn), said(TextId::SwitchOn).arg(switchName(2014)));
    QCOMPARE(nameOf(form->JasLED), switchName(2014));
    QCOMPARE(nameOf(form->Pause), said(TextId::Pause));

    form->SettingClick();
    faults += unnamedIn(form.get(), QStringLiteral("settings panel"));
    // The globe that opens the language chooser is a button to screen readers.
    QAccessibleInterface *globe = QAccessible::queryAccessibleInterface(form->Image8);
    QCOMPARE(globe->role(), QAccessible::PushButton);
    QVERIFY(globe->state().focusable);
    form->CloseSettClick();
    form->InfoPopisClick();
    form->InfoPopis2Click();
    faults += unnamedIn(form.get(), QStringLiteral("information panels"));
    form->ClosePopisClick();
    form->ClosePopis2Click();

    // A run paused on its first frequency, a switch turned off during it: what the lamps
    // said then.
    bool paused = false;
    QString runLamp, pause, strip, switchLamp, switchButton;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, form.get(), [&] {
        if (form->VykonIR_Pc_Swich || !form->VykonIR_Pom->isVisible()) return;
        watch.stop();
        switchLamp = nameOf(form->VykonIR_Pc_Zn);
        switchButton = form->VykonIR_Pom->accessibleDescription();
        form->StopClick();
    });
    rig.onWrite = [&](const QByteArray &command) {
        if (command != "72800" || paused) return;
        paused = true;
        QTimer::singleShot(0, form.get(), [&] {
            form->PauseClick();
            faults += unnamedIn(form.get(), QStringLiteral("paused run"));
            runLamp = nameOf(form->PlayUkaz);
            pause = nameOf(form->Pause);
            strip = nameOf(form->TherapyL1);
            // The switch goes on once the run's transaction under this click is over.
            form->VykonIR_PomClick();
            watch.start();
        });
    };
    form->PlayClick();
    rig.onWrite = nullptr;
    QVERIFY(paused);
    QCOMPARE(runLamp, said(TextId::RunPaused));
    QCOMPARE(pause, said(TextId::Resume));
    QCOMPARE(strip, said(TextId::ProgressPlaying));
    QCOMPARE(switchLamp, said(TextId::SwitchOff).arg(switchName(2015)));
    // The switch tells its state too, with its key.
    QCOMPARE(switchButton, platform::withKeys(switchLamp, platform::keysOf(form->VykonIR_Pom)));
    // Ready again once the run's end has gone out, which a busy machine may finish later.
    QTRY_COMPARE_WITH_TIMEOUT(nameOf(form->PlayUkaz), said(TextId::RunReady), 20000);

    // Wish mode, for a client shown in the panel.
    form->Jmeno->setText(QStringLiteral("Jana"));
    form->Prijmeni->setText(QStringLiteral("Nováková"));
    form->Datum_naroz_den->setText(QStringLiteral("05"));
    form->Datum_naroz_mesic->setText(QStringLiteral("11"));
    form->Datum_naroz_rok->setText(QStringLiteral("1985"));
    form->WishesClick();
    form->MemoWish->setPlainText(QStringLiteral("Klid a mír"));
    QVERIFY(form->Wishes1->isVisible());
    faults += unnamedIn(form.get(), QStringLiteral("wishes"));
    form->WishesClick();

    // The client editor, for a person and for an animal: its name fields follow its labels.
    form->NovyClick();
    faults += unnamedIn(&editor, QStringLiteral("client editor"));
    const QString personName = nameOf(editor.Jmeno);
    editor.ZvireClick();
    QCOMPARE(nameOf(editor.Jmeno), labelled(i18n::editor::FATisk(30, language)));
    QCOMPARE(nameOf(editor.Prijmeni), labelled(i18n::editor::FATisk(32, language)));
    QVERIFY(nameOf(editor.Jmeno) != personName);
    faults += unnamedIn(&editor, QStringLiteral("client editor, animal"));
    editor.KonecClick();

    form->Image8Click();
    faults += unnamedIn(&chooser, QStringLiteral("language chooser"));
    QCOMPARE(nameOf(chooser.Language), said(TextId::LanguageChoice));
    chooser.XClick();

    // Wish mode took the program file away.
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    form->openTimeline(0);
    QVERIFY(form->timelineWindow());
    faults += unnamedIn(form->timelineWindow(), QStringLiteral("timeline"));
    form->openEditor(0);
    QVERIFY(form->programEditor());
    faults += unnamedIn(form->programEditor(), QStringLiteral("program editor"));
    form->programEditor()->close();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void AccessibleTest::setupsWindowIsNamed_data() {
    everyControlIsNamed_data();
}

// Setup's window is seen only when the installation stopped: it says so, in the installer's
// language, and how to close it.
void AccessibleTest::setupsWindowIsNamed() {
    QFETCH(int, language);
    TestDrive drive;
    ScriptedDialogs dialogs;
    drive.putLanguage(language);
    // Started where no medium lies, the installation stops at once.
    QTemporaryDir notAMedium;
    const QString before = QDir::currentPath();
    QDir::setCurrent(notAMedium.path());
    TForm1 setup([](const QString &) {});
    QDir::setCurrent(before);
    QVERIFY(setup.stopped());
    QCOMPARE(dialogs.texts(ScriptedDialogs::Error).size(), 1);
    setup.show();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&setup);
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    QCOMPARE(face->text(QAccessible::Description), platform::text(TextId::SetupStopped, language));
    QVERIFY2(unnamedIn(&setup, QStringLiteral("Setup")).isEmpty(),
             qPrintable(unnamedIn(&setup, QStringLiteral("Setup")).join(u'\n')));
}

void AccessibleTest::labelsNameTheirFields() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    TForm2 editor(form.get());
    form->setClientEditor(&editor);
    QStringList faults = loneLabels(form.get(), QStringLiteral("main window"));
    form->SettingClick();
    faults += loneLabels(form.get(), QStringLiteral("settings panel"));
    form->CloseSettClick();
    form->NovyClick();
    faults += loneLabels(&editor, QStringLiteral("client editor"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // A field's name is its label's, without the colon; a date's part says which.
    QCOMPARE(nameOf(form->Telefon), labelled(form->Telefon_popis->text()));
    QCOMPARE(nameOf(editor.Email), labelled(editor.Email_Popis->text()));
    QCOMPARE(nameOf(editor.Datum_naroz_mesic), labelled(editor.Datum_popis->text()) +
                                                   QStringLiteral(", ") +
                                                   labelled(editor.Datum_mesic_popis->text()));
}

void AccessibleTest::tabFollowsTheLayout() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    auto form = startedWindow();
    TForm2 editor(form.get());
    TForm9 chooser;
    form->setClientEditor(&editor);
    form->setLanguageChooser(&chooser);
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    QVERIFY(activated(form.get()));

    QStringList faults =
        tabOrderFaults(form.get(), QStringLiteral("main window"), form->BtnInfo, true);
    // The window's columns one after the other: the left one (the device and the client), the
    // program list, the run and the program.
    const QList<QWidget *> visited = tabRound(form->BtnInfo);
    const int middle = form->Zakladmemo->x(), right = form->PanelPlay->x();
    int column = 0;
    for (const QWidget *w : visited) {
        const int x = placeOf(w).x() + w->width() / 2;
        const int now = x >= right ? 2 : x >= middle ? 1 : 0;
        if (now < column)
            faults.append(QStringLiteral("main window: %1 comes after the column to its right")
                              .arg(w->objectName()));
        column = std::max(column, now);
    }
    form->SettingClick();
    faults += tabOrderFaults(form.get(), QStringLiteral("settings panel"), form->CloseByStop, true);
    form->CloseSettClick();
    // Wish mode: Tab leaves the wish being written as it leaves any field.
    form->Jmeno->setText(QStringLiteral("Jana"));
    form->Prijmeni->setText(QStringLiteral("Novak"));
    form->WishesClick();
    form->MemoWish->setPlainText(QStringLiteral("Klid"));
    faults += tabOrderFaults(form.get(), QStringLiteral("wishes"), form->Memory1, true);
    form->WishesClick();
    // Wish mode took the program file away.
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);

    form->NovyClick();
    QVERIFY(activated(&editor));
    // A date is checked as the focus leaves it: the unknown date "88" would keep it there.
    editor.Datum_naroz_den->setText(QStringLiteral("05"));
    editor.Datum_naroz_mesic->setText(QStringLiteral("11"));
    editor.Datum_naroz_rok->setText(QStringLiteral("1985"));
    faults += tabOrderFaults(&editor, QStringLiteral("client editor"), editor.Jmeno);
    editor.KonecClick();

    form->Image8Click();
    QVERIFY(activated(&chooser));
    faults +=
        tabOrderFaults(&chooser, QStringLiteral("language chooser"), chooser.Language->button(0));
    chooser.XClick();

    form->openTimeline(0);
    timeline::TimelineWindow *timeline = form->timelineWindow();
    QVERIFY(activated(timeline));
    faults += tabOrderFaults(timeline, QStringLiteral("timeline"), timeline->Picture);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(AccessibleTest)
#include "test_accessible.moc"

// Every action of the windows by keyboard alone, as a user without a mouse does it: the keys
// press the same buttons a click does, Tab and Space or Enter reach the rest, panels take the
// focus and give it back, and no key means two things or what Qt and the desktops mean by it.
#include "clients/Unit2.h"
#include "i18n/Catalogue.h"
#include "i18n/Unit9.h"
#include "platform/Accessible.h"
#include "platform/Files.h"
#include "platform/Texts.h"
#include "platform/Waits.h"
#include "setup/Unit1.h"
#include "shell/Unit19.h"
#include "tests/clients/ClientFixture.h"
#include "tests/support/Playing.h"
#include "timeline/TimelineWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QMetaEnum>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using platform::TextId;

// One program of three minutes at 10 Hz: long enough to be paused and stopped by keys.
const QByteArray threeMinutes = "[Lang]\r\nA\t\t10.000\t\tHz\t0\t3\t0\t\r\n[STOP]\r\n";

// The window the keys go to, as a user's click on it makes it. (QTest's wait for an active
// window answers too early for a window that has an owner.)
bool activated(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 20000);
}

// Types `keys` as a user does: to the control that has the focus in the active window.
void type(const QKeySequence &keys) {
    QWidget *target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    // Function keys have no text; QTest's own guess knows only some keys.
    const Qt::Key key = keys[0].key();
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QTest::sendKeyEvent(QTest::Click, target, key, text, keys[0].keyboardModifiers());
}

QString nameOf(QWidget *control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// The keys of `window`, each with the button it presses (keys of the window's own: those of
// the windows it owns are theirs).
QList<std::pair<QKeySequence, QString>> keysIn(QWidget *window) {
    QList<std::pair<QKeySequence, QString>> keys;
    for (QShortcut *shortcut : window->findChildren<QShortcut *>()) {
        const auto *owner = qobject_cast<QWidget *>(shortcut->parent());
        if (owner && owner->window() == window)
            keys.append({shortcut->key(), shortcut->objectName()});
    }
    return keys;
}

// Qt's own keys on the desktops the program runs on, as Qt binds them there (the offscreen
// platform knows the Windows ones; GNOME's and KDE's add these).
QList<QKeySequence> standardKeys() {
    QList<QKeySequence> keys;
    const QMetaEnum all = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int k = 0; k < all.keyCount(); ++k)
        keys += QKeySequence::keyBindings(QKeySequence::StandardKey(all.value(k)));
    for (const char *key :
         {"Ctrl+D", "Ctrl+R", "Ctrl+E", "Ctrl+K", "Ctrl+U", "Ctrl+Q", "Ctrl+Shift+A",
          "Ctrl+Shift+S", "Ctrl+Shift+Z", "Ctrl+Shift+Ins", "Ctrl+F11", "Ctrl+Shift+G"})
        keys.append(QKeySequence::fromString(QLatin1String(key)));
    return keys;
}

// Standard keys a control may use because it does what they stand for.
bool meansTheSame(const QString &owner, const QKeySequence &keys) {
    const std::pair<const char *, QKeySequence> meanings[] = {
        {"Open", QKeySequence(Qt::CTRL | Qt::Key_O)},                // opens a program file
        {"SettSave", QKeySequence(Qt::CTRL | Qt::Key_S)},            // saves the settings
        {"Konec", QKeySequence(Qt::CTRL | Qt::Key_Q)},               // ends the program
        {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)},                // saves the client
        {"Novy", QKeySequence(Qt::CTRL | Qt::Key_N)},                // a new client
        {"Edit", QKeySequence(Qt::CTRL | Qt::Key_O)},                // opens a stored client
        {"SaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}}; // saves the picture
    for (const auto &[name, key] : meanings)
        if (owner == QLatin1String(name) && key == keys) return true;
    return false;
}

// What is wrong with the keys of `window`: one key for two things, a key Qt or the desktop
// means otherwise, a button whose tooltip does not tell its key.
QStringList keyFaults(QWidget *window, const QString &where) {
    QStringList faults;
    const QList<std::pair<QKeySequence, QString>> keys = keysIn(window);
    const QList<QKeySequence> standard = standardKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto &[key, owner] = keys.at(i);
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            if (keys.at(j).first == key)
                faults.append(QStringLiteral("%1: %2 is the key of %3 and of %4")
                                  .arg(where, key.toString(), owner, keys.at(j).second));
        const bool escapeCloses = key == QKeySequence(Qt::Key_Escape);
        if (standard.contains(key) && !escapeCloses && !meansTheSame(owner, key))
            faults.append(QStringLiteral("%1: %2 of %3 is one of Qt's own keys")
                              .arg(where, key.toString(), owner));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->window() == window && !platform::keysOf(button).isEmpty() &&
            !button->toolTip().contains(
                platform::keysOf(button).toString(QKeySequence::NativeText)))
            faults.append(QStringLiteral("%1: the tooltip of %2 ('%3') does not tell its key")
                              .arg(where, button->objectName(), button->toolTip()));
    return faults;
}

struct Windows {
    explicit Windows(std::unique_ptr<TForm19> started)
        : form(std::move(started)), editor(form.get()) {
        form->setClientEditor(&editor);
        form->setLanguageChooser(&chooser);
    }
    std::unique_ptr<TForm19> form;
    TForm2 editor;
    TForm9 chooser;
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void lightSwitchesByKeys_data();
    void lightSwitchesByKeys();
    void runByKeys();
    void playAllByKey();
    void programFilesAndClientsByKeys_data();
    void programFilesAndClientsByKeys();
    void programListByArrows();
    void repeatCounterByArrows();
    void settingsPanelByKeys();
    void informationPanelsByKeys_data();
    void informationPanelsByKeys();
    void languageChooserByKeys_data();
    void languageChooserByKeys();
    void clientEditorByKeys();
    void timelineByKeys();
    void setupsWindowClosesWithEsc();
    void keysAreTheirOwnAndShown();
};

void KeyboardTest::lightSwitchesByKeys_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("key"); // 0: the switch's own key, else typed on the focused switch
    for (const auto &[which, name] :
         {std::pair{0, "brightness"}, std::pair{1, "lighting"}, std::pair{2, "slow change"}}) {
        QTest::addRow("%s by its key", name) << which << 0;
        QTest::addRow("%s by Space", name) << which << int(Qt::Key_Space);
        QTest::addRow("%s by Enter", name) << which << int(Qt::Key_Return);
    }
}

// The switches were pictures a mouse clicked: each takes the focus and toggles with Space and
// Enter, or from anywhere with its key, and its lamp says the new state.
void KeyboardTest::lightSwitchesByKeys() {
    QFETCH(int, which);
    QFETCH(int, key);
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    QAbstractButton *const buttons[] = {form->JasLED, form->VykonIR, form->ZpomalLED};
    QLabel *const lamps[] = {form->JasLED_Pc_Zn, form->VykonIR_Pc_Zn, form->ZpomalLED_Pc_Zn};
    bool *const flags[] = {&form->JasLED_Pc_Swich, &form->VykonIR_Pc_Swich,
                           &form->ZpomalLED_Pc_Swich};
    QAbstractButton *button = buttons[which];
    const QString name = nameOf(button);
    for (const bool on : {false, true}) {
        const qsizetype before = rig.written.size();
        if (key == 0) {
            form->Zakladmemo->setFocus();
            type(platform::keysOf(button));
        } else {
            button->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), button);
            type(QKeySequence(key));
        }
        // The switch's buttons come back once the device has heard it.
        QTRY_VERIFY_WITH_TIMEOUT(*flags[which] == on && button->isVisible(), 10000);
        QVERIFY(rig.written.size() > before);
        QCOMPARE(nameOf(lamps[which]),
                 platform::text(on ? TextId::SwitchOn : TextId::SwitchOff).arg(name));
    }
}

// Play, Pause, Pause again and Stop, each by its key during the run.
void KeyboardTest::runByKeys() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    openProgram(rig, *form, threeMinutes);
    QList<playback::RunPhase> phases;
    connect(form.get(), &TForm19::runPhaseChanged, this,
            [&](playback::RunPhase phase) { phases.append(phase); });
    // Keys typed as the run reaches each phase; the run serves the window meanwhile.
    QString pausedLamp;
    int step = 0;
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, this, [&] {
        const playback::RunPhase now = form->runState().phase();
        if (step == 0 && now == playback::RunPhase::Playing && !form->CasWrite->text().isEmpty()) {
            type(platform::keysOf(form->Pause));
            step = 1;
        } else if (step == 1 && now == playback::RunPhase::Paused) {
            pausedLamp = nameOf(form->PlayUkaz);
            type(platform::keysOf(form->Pause));
            step = 2;
        } else if (step == 2 && now == playback::RunPhase::Playing) {
            type(platform::keysOf(form->Stop));
            step = 3;
            user.stop();
        }
    });
    user.start();
    form->Zakladmemo->setFocus();
    type(QKeySequence(Qt::Key_F6));
    // A key that does nothing leaves the run to play to its end.
    QVERIFY(QTest::qWaitFor([&] { return step == 3 && form->runState().idle(); }, 20000));
    const QList<playback::RunPhase> expected{
        playback::RunPhase::Starting, playback::RunPhase::Playing, playback::RunPhase::Paused,
        playback::RunPhase::Playing, playback::RunPhase::Stopping};
    QCOMPARE(phases.mid(0, expected.size()), expected);
    QCOMPARE(phases.last(), playback::RunPhase::Idle);
    QVERIFY(form->runState().stoppedByUser());
    QCOMPARE(pausedLamp, platform::text(TextId::RunPaused));
}

void KeyboardTest::playAllByKey() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    openProgram(rig, *form, twoProgramsOneZrtrin);
    bool playingAll = false;
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, this, [&] {
        if (form->runState().phase() != playback::RunPhase::Playing) return;
        playingAll = form->playopakTl;
        user.stop();
        type(platform::keysOf(form->Stop));
    });
    user.start();
    type(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    QVERIFY(QTest::qWaitFor([&] { return !user.isActive() && form->runState().idle(); }, 20000));
    QVERIFY(playingAll);
    QVERIFY(!form->playopakTl);
}

namespace {
enum class Action {
    OpenClient,
    OpenEditor,
    OpenCollection,
    ChooseClient,
    NewClient,
    ClearClient,
    Generator
};
}
Q_DECLARE_METATYPE(Action)

void KeyboardTest::programFilesAndClientsByKeys_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("a program file") << Action::OpenClient << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("from the program editor's folder")
        << Action::OpenEditor << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    QTest::newRow("from the collection")
        << Action::OpenCollection << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    QTest::newRow("choosing a client")
        << Action::ChooseClient << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    QTest::newRow("a new client") << Action::NewClient
                                  << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QTest::newRow("no client") << Action::ClearClient
                               << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X);
    QTest::newRow("generator mode asks for a client")
        << Action::Generator << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
}

void KeyboardTest::programFilesAndClientsByKeys() {
    QFETCH(Action, action);
    QFETCH(QKeySequence, keys);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat")); // the collection's button shows
    Windows w(startedWindow());
    TForm19 &form = *w.form;
    QVERIFY(activated(&form));
    const QString programs = QStringLiteral("C:\\ZRTherapy\\test.txt");
    rig.put(programs, twoProgramsOneZrtrin);
    const QString client = databaseFolder + namesOf(novakova()).AdresaAkt + QStringLiteral(".txt");
    storeClient(client, novakova(), namesOf(novakova()));
    if (action == Action::ClearClient) {
        rig.dialogs.chooseFile(client);
        form.KlientOpenClick();
        QCOMPARE(form.Jmeno->text(), QStringLiteral("Jana"));
    }
    const bool opensAFile = action == Action::OpenClient || action == Action::OpenEditor ||
                            action == Action::OpenCollection;
    if (opensAFile) rig.dialogs.chooseFile(programs);
    if (action == Action::ChooseClient) rig.dialogs.chooseFile(client);
    const qsizetype shownBefore = rig.dialogs.shown().size();

    form.Zakladmemo->setFocus();
    type(keys);
    switch (action) {
    case Action::OpenClient:
    case Action::OpenEditor:
    case Action::OpenCollection:
        QTRY_COMPARE(form.Zakladmemo->count(), 2);
        QCOMPARE(form.programFile(), programs);
        break;
    case Action::ChooseClient:
        QTRY_COMPARE(form.Jmeno->text(), QStringLiteral("Jana"));
        QCOMPARE(form.PRSAdresaAkt, client);
        break;
    case Action::NewClient:
        QTRY_VERIFY(w.editor.isVisible());
        break;
    case Action::ClearClient:
        QTRY_VERIFY(form.Jmeno->text().isEmpty());
        QVERIFY(form.PRSAdresaAkt.isEmpty());
        break;
    case Action::Generator:
        // No client chosen in the dialog: generator mode stays off and says why.
        QTRY_VERIFY(rig.dialogs.texts(ScriptedDialogs::Message).contains(form.FATisk(2009)));
        QVERIFY(!form.ZRTGener->isChecked());
        break;
    }
    if (opensAFile || action == Action::ChooseClient)
        QCOMPARE(rig.dialogs.shown().at(shownBefore).kind, ScriptedDialogs::OpenFile);
}

void KeyboardTest::programListByArrows() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    form->Zakladmemo->setFocus(Qt::TabFocusReason);
    type(QKeySequence(Qt::Key_Down));
    QCOMPARE(form->Zakladmemo->currentRow(), 1);
    QTRY_VERIFY(form->MemoPlayShow->toPlainText().contains(QLatin1String("Krok")));
    QTRY_VERIFY(form->Play->isEnabled());
}

// The repeat counter of play-all takes the focus and counts with the arrow keys.
void KeyboardTest::repeatCounterByArrows() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    // Reached by Tab from the countdown: the run's buttons wait for a program.
    form->CasWrite->setFocus(Qt::TabFocusReason);
    type(QKeySequence(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), form->Kikratebar);
    type(QKeySequence(Qt::Key_Right));
    type(QKeySequence(Qt::Key_Up));
    QCOMPARE(form->Kikratebar->value(), 3);
    QCOMPARE(form->Kolikrate->text(), QStringLiteral("3"));
    type(QKeySequence(Qt::Key_Left));
    QCOMPARE(form->Kikratebar->value(), 2);
}

// The panel opens by its key with the focus on its first control, saves and closes by keys,
// and gives the focus back to the button that opened it.
void KeyboardTest::settingsPanelByKeys() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    const QString flag = QStringLiteral("C:\\WooKxDaz9\\CloseByStop.dat");
    const QKeySequence open = platform::keysOf(form->Setting);
    form->Zakladmemo->setFocus();
    type(open);
    QTRY_VERIFY(form->PanelSettig->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->CloseByStop);
    type(QKeySequence(Qt::Key_Space));
    QVERIFY(form->CloseByStop->isChecked());
    type(platform::keysOf(form->SettSave));
    QTRY_VERIFY(!form->PanelSettig->isVisible());
    QVERIFY(platform::fileExists(flag));
    QCOMPARE(QApplication::focusWidget(), form->Setting);

    // Esc leaves it without saving.
    type(open);
    QTRY_VERIFY(form->PanelSettig->isVisible());
    type(QKeySequence(Qt::Key_Space));
    QVERIFY(!form->CloseByStop->isChecked());
    type(QKeySequence(Qt::Key_Escape));
    QTRY_VERIFY(!form->PanelSettig->isVisible());
    QVERIFY(platform::fileExists(flag));
    QCOMPARE(QApplication::focusWidget(), form->Setting);
    QVERIFY(!platform::isLeaving());
}

void KeyboardTest::informationPanelsByKeys_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("key");
    QTest::newRow("the light switches, by Enter") << 1 << int(Qt::Key_Return);
    QTest::newRow("the light modes, by Space") << 2 << int(Qt::Key_Space);
}

void KeyboardTest::informationPanelsByKeys() {
    QFETCH(int, panel);
    QFETCH(int, key);
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    QAbstractButton *opener = panel == 1 ? form->InfoPopis : form->InfoPopis2;
    QWidget *shown = panel == 1 ? form->PopisP1 : form->PopisP2;
    QWidget *list = panel == 1 ? form->PopisPT1 : form->PopisPT2;
    opener->setFocus(Qt::TabFocusReason);
    type(QKeySequence(key));
    QVERIFY(shown->isVisible());
    QCOMPARE(QApplication::focusWidget(), list);
    type(QKeySequence(Qt::Key_Escape));
    QTRY_VERIFY(!shown->isVisible());
    QCOMPARE(QApplication::focusWidget(), opener);
}

void KeyboardTest::languageChooserByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onX"); // typed with the focus on X
    QTest::addColumn<QByteArray>("stored");
    const QByteArray english("\x01\0\0\0", 4);
    QTest::newRow("Enter takes the choice") << int(Qt::Key_Return) << false << english;
    QTest::newRow("keypad Enter too") << int(Qt::Key_Enter) << false << english;
    QTest::newRow("Esc leaves without one") << int(Qt::Key_Escape) << false << QByteArray();
    QTest::newRow("Enter on X presses X") << int(Qt::Key_Return) << true << QByteArray();
}

// From the settings panel to the globe by Tab, the chooser by Space, a language by the arrow
// keys, and Enter or Esc.
void KeyboardTest::languageChooserByKeys() {
    QFETCH(int, key);
    QFETCH(bool, onX);
    QFETCH(QByteArray, stored);
    LINKED_RIG(rig);
    Windows w(startedWindow());
    TForm19 &form = *w.form;
    QVERIFY(activated(&form));
    type(platform::keysOf(form.Setting));
    QTRY_VERIFY(form.PanelSettigCOM->isVisible());
    form.COM_Nr->setFocus(Qt::TabFocusReason);
    type(QKeySequence(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), form.Image8);
    type(QKeySequence(Qt::Key_Space));
    QVERIFY(w.chooser.isVisible());
    QVERIFY(activated(&w.chooser));
    QSignalSpy chosen(&w.chooser, &TForm9::languageChosen);
    w.chooser.Language->button(0)->setFocus(Qt::TabFocusReason);
    type(QKeySequence(Qt::Key_Space));
    type(QKeySequence(Qt::Key_Down));
    QCOMPARE(w.chooser.Language->itemIndex(), 1);
    if (onX) {
        type(QKeySequence(Qt::Key_Tab)); // out of the group of choices, to OK
        type(QKeySequence(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), w.chooser.X);
    }
    type(QKeySequence(key));
    QTRY_VERIFY(!w.chooser.isVisible());
    const QString languageFile = QStringLiteral("C:\\WooKxDaz9\\dLangv.dat");
    if (stored.isEmpty()) {
        QCOMPARE(chosen.size(), 0);
        QVERIFY(!platform::fileExists(languageFile));
    } else {
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(platform::readBytes(languageFile), stored);
    }
}

// A new client typed and saved by keys alone; the animal switch and leaving by keys.
void KeyboardTest::clientEditorByKeys() {
    LINKED_RIG(rig);
    Windows w(startedWindow());
    TForm19 &form = *w.form;
    QVERIFY(activated(&form));
    type(platform::keysOf(form.Novy));
    QTRY_VERIFY(w.editor.isVisible());
    QVERIFY(activated(&w.editor));
    QCOMPARE(QApplication::focusWidget(), w.editor.Jmeno);
    QTest::keyClicks(w.editor.Jmeno, QStringLiteral("Jana"));
    type(QKeySequence(Qt::Key_Return)); // the Enter chain goes on to the surname
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Novak"));
    const QString person = w.editor.PersonL->text();
    type(platform::keysOf(w.editor.Zvire));
    QTRY_VERIFY(w.editor.PersonL->text() != person);
    type(platform::keysOf(w.editor.Zvire));
    QTRY_COMPARE(w.editor.PersonL->text(), person);
    type(platform::keysOf(w.editor.Save));
    QTRY_VERIFY(!w.editor.isVisible());
    QCOMPARE(form.Jmeno->text(), QStringLiteral("Jana"));
    QVERIFY(platform::fileExists(form.PRSAdresaAkt));

    // Opened again on that client, Esc leaves it as it is.
    QVERIFY(activated(&form));
    type(platform::keysOf(form.Novy));
    QTRY_VERIFY(w.editor.isVisible());
    QVERIFY(activated(&w.editor));
    type(QKeySequence(Qt::Key_Escape));
    QTRY_VERIFY(!w.editor.isVisible());
}

void KeyboardTest::timelineByKeys() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    QVERIFY(activated(form.get()));
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    form->openTimeline(0);
    timeline::TimelineWindow *timeline = form->timelineWindow();
    QVERIFY(timeline && activated(timeline));
    QVERIFY(timeline->Table->isVisible());
    type(platform::keysOf(timeline->ShowTable));
    QTRY_VERIFY(!timeline->Table->isVisible());
    type(platform::keysOf(timeline->ShowTable));
    QTRY_VERIFY(timeline->Table->isVisible());
    type(platform::keysOf(timeline->SaveAs));
    QTRY_COMPARE(rig.dialogs.texts(ScriptedDialogs::SaveFile).size(), 1);
}

void KeyboardTest::setupsWindowClosesWithEsc() {
    TestDrive drive;
    ScriptedDialogs dialogs;
    QTemporaryDir notAMedium;
    const QString before = QDir::currentPath();
    QDir::setCurrent(notAMedium.path());
    TForm1 setup([](const QString &) {});
    QDir::setCurrent(before);
    QVERIFY(setup.stopped());
    QVERIFY(activated(&setup));
    type(QKeySequence(Qt::Key_Escape));
    QTRY_VERIFY(!setup.isVisible());
}

// In every window and state a user meets: each key means one thing, none is a key Qt or the
// desktop gives another meaning, and each button's tooltip tells its key.
void KeyboardTest::keysAreTheirOwnAndShown() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    Windows w(startedWindow());
    TForm19 &form = *w.form;
    openProgram(rig, form, threeMinutes);
    QStringList faults = keyFaults(&form, QStringLiteral("main window"));
    form.SettingClick();
    form.InfoPopisClick();
    form.InfoPopis2Click();
    faults += keyFaults(&form, QStringLiteral("main window with its panels open"));
    form.CloseSettClick();
    form.ClosePopisClick();
    form.ClosePopis2Click();
    bool checked = false;
    rig.onWrite = [&](const QByteArray &command) {
        if (command != "1000" || checked) return;
        checked = true;
        QTimer::singleShot(0, &form, [&] {
            faults += keyFaults(&form, QStringLiteral("main window during a run"));
            form.StopClick();
        });
    };
    form.PlayClick();
    rig.onWrite = nullptr;
    QVERIFY(checked);
    form.NovyClick();
    faults += keyFaults(&w.editor, QStringLiteral("client editor"));
    w.editor.KonecClick();
    form.Image8Click();
    faults += keyFaults(&w.chooser, QStringLiteral("language chooser"));
    w.chooser.XClick();
    form.openTimeline(0);
    faults += keyFaults(form.timelineWindow(), QStringLiteral("timeline"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"

// Two handlers that talk to the device, the second clicked while the first holds the port
// (it runs nested in the first one's pacing wait): the second goes on once the first has
// released the port, never inside its transaction, and no click ends the session with a
// false port error.
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Each program plays one line of no length: its run light, its frequency, its end.
const QByteArray twoPrograms = "[P1]\r\nA\t\t10.000\t\tHz\t0\t0\t0\t\r\n"
                               "[P2]\r\nB\t\t20.000\t\tHz\t0\t0\t0\t\r\n[STOP]\r\n";

// How a sender is started: as the user or the timer that starts it would, from the window
// system's queue.
void start(TForm19 &form, const QString &sender) {
    if (sender == QLatin1String("Play"))
        QTest::mouseClick(form.Play, Qt::LeftButton);
    else if (sender == QLatin1String("PlayVse"))
        QTest::mouseClick(form.PlayVse, Qt::LeftButton);
    else if (sender == QLatin1String("VykonIR"))
        QTest::mouseClick(form.VykonIR, Qt::LeftButton);
    else if (sender == QLatin1String("JasLED"))
        QTest::mouseClick(form.JasLED, Qt::LeftButton);
    else if (sender == QLatin1String("ZpomalLED"))
        QTest::mouseClick(form.ZpomalLED, Qt::LeftButton);
    else if (sender == QLatin1String("VykonIR_Pom"))
        QTest::mouseClick(form.VykonIR_Pom, Qt::LeftButton);
    else if (sender == QLatin1String("stand-by light"))
        form.TimerColorByStart.start(0);
    else if (sender == QLatin1String("C_Max"))
        form.C_Max->click(); // on the settings panel, shown only for the service code
    else if (sender == QLatin1String("SettSave")) {
        form.SettingClick();
        QTest::mouseClick(form.SettSave, Qt::LeftButton);
    } else
        QFAIL(qPrintable(QStringLiteral("no such sender: ") + sender));
}

} // namespace

class PortTurnsTest : public QObject {
    Q_OBJECT
private slots:
    void secondSenderWaitsForThePort_data();
    void secondSenderWaitsForThePort();
    void greetingKeepsTheSettingsSaveWaiting();
};

void PortTurnsTest::secondSenderWaitsForThePort_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<QString>("first");
    // The second sender is clicked when the first has written this many commands (its
    // transaction is then open), or, for 0, in the half second between two programs of
    // play-all.
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("second"); // several, clicked one after the other: "Play,C_Max"
    QTest::addColumn<QByteArrayList>("sent");
    const QByteArrayList run1 = {"44", "1000", "12", "12"};
    const QByteArrayList run2 = {"44", "2000", "12", "12"};
    QTest::newRow("switch, then Play")
        << false << "VykonIR" << 1 << "Play" << QByteArrayList{"33"} + run1;
    QTest::newRow("brightness, then Play")
        << false << "JasLED" << 1 << "Play" << QByteArrayList{"77"} + run1;
    // The switch's pair is one turn: the run begins after its second transaction.
    QTest::newRow("slow change, then Play")
        << false << "ZpomalLED" << 1 << "Play" << QByteArrayList{"99", "99"} + run1;
    QTest::newRow("switch, then play-all")
        << false << "VykonIR" << 1 << "PlayVse" << QByteArrayList{"33"} + run1 + run2;
    QTest::newRow("stand-by light, then Play")
        << false << "stand-by light" << 1 << "Play" << QByteArrayList{"20"} + run1;
    // Clicked while the run's start goes out, the switch waits until the lines play; this run's
    // one line has no length, so its turn comes once the run is over.
    QTest::newRow("Play, then the switch of the run")
        << false << "Play" << 1 << "VykonIR_Pom" << QByteArrayList{"44", "1000", "12", "12", "33"};
    QTest::newRow("play-all's next program, after a switch between programs")
        << false << "PlayVse" << 0 << "VykonIR" << run1 + QByteArrayList{"33"} + run2;
    QTest::newRow("service code, then Play")
        << false << "C_Max" << 1 << "Play" << QByteArrayList{"98"} + run1;
    // The run takes the port again for its frequency before the window serves the waiting
    // sender, which goes on at the run's next release.
    QTest::newRow("Play, then the service code")
        << false << "Play" << 1 << "C_Max" << QByteArrayList{"44", "1000", "98", "12", "12"};
    QTest::newRow("settings save, then Play")
        << true << "SettSave" << 1 << "Play"
        << QByteArrayList{"20", "30", "30", "1000", "13", "13", "20", "20"};
    QTest::newRow("switch, then the service code")
        << false << "VykonIR" << 1 << "C_Max" << QByteArrayList{"33", "98"};
    // A switch clicked during another sender's pacing is ignored, as before.
    QTest::newRow("service code, then a switch")
        << false << "C_Max" << 1 << "VykonIR" << QByteArrayList{"98"};
    QTest::newRow("switch, then another switch")
        << false << "VykonIR" << 1 << "JasLED" << QByteArrayList{"33"};
    // Two wait, and are served in the order they came: the run first, the service code at
    // the run's next release.
    QTest::newRow("stand-by light, then Play and the service code")
        << false << "stand-by light" << 1 << "Play,C_Max"
        << QByteArrayList{"20", "44", "1000", "98", "12", "12"};
    QTest::newRow("stand-by light, then the service code and Play")
        << false << "stand-by light" << 1 << "C_Max,Play" << QByteArrayList{"20", "98"} + run1;
}

void PortTurnsTest::secondSenderWaitsForThePort() {
    QFETCH(bool, newFirmware);
    QFETCH(QString, first);
    QFETCH(int, after);
    QFETCH(QString, second);
    QFETCH(QByteArrayList, sent);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    openProgram(rig, *form, twoPrograms);
    const int before = static_cast<int>(rig.sent().size());

    bool secondStarted = false;
    QTimer betweenPrograms;
    if (after > 0) {
        int commands = 0;
        rig.onWrite = [&](const QByteArray &) {
            if (++commands != after) return;
            // From the window system's queue: served inside the first sender's wait.
            QTimer::singleShot(0, form.get(), [&] {
                secondStarted = true;
                for (const QString &sender : second.split(u','))
                    start(*form, sender);
            });
        };
    } else {
        QObject::connect(&betweenPrograms, &QTimer::timeout, form.get(), [&] {
            if (secondStarted || !form->TimerStrtVse.isActive()) return;
            secondStarted = true;
            start(*form, second);
        });
        betweenPrograms.start(1);
    }
    QTimer::singleShot(0, form.get(), [&] { start(*form, first); });

    QVERIFY(QTest::qWaitFor(
        [&] {
            // A port error ends the program: the dialogs tell below.
            if (platform::isLeaving()) return true;
            return secondStarted && !form->PortOpen->isChecked() &&
                   form->waitingSenders().isEmpty() && form->Konec->isEnabled() &&
                   !form->TimerStrtVse.isActive() && !form->playopakTl;
        },
        60000));
    // Time for anything that would still follow.
    QTest::qWait(platform::scaled(3000));
    // No port error, nothing else told or asked.
    const QStringList told = rig.dialogs.texts(ScriptedDialogs::Message) +
                             rig.dialogs.texts(ScriptedDialogs::Confirm) +
                             rig.dialogs.texts(ScriptedDialogs::Error);
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('|'))));
    QVERIFY(!platform::isLeaving());
    const QByteArrayList actual = rig.sentSince(before);
    QVERIFY2(actual == sent, actual.join(' ').constData());
    rig.onWrite = nullptr;
}

// The greeting holds the port from the constructor on; a settings save clicked meanwhile tells
// the device its light settings only once the greeting is over.
void PortTurnsTest::greetingKeepsTheSettingsSaveWaiting() {
    LINKED_RIG(rig);
    bool clicked = false;
    rig.onWrite = [&](const QByteArray &command) {
        if (command != "88" || clicked) return;
        clicked = true;
        QTimer::singleShot(0, [&] {
            // The window is still being made: the test reaches it as the user does.
            TForm19 *window = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *main = qobject_cast<TForm19 *>(top)) window = main;
            QVERIFY(window);
            // The firmware switch changes from here on: the save tells the light settings.
            window->VerzeSwKXT->setChecked(true);
            start(*window, QStringLiteral("SettSave"));
        });
    };
    auto form = std::make_unique<TForm19>();
    QVERIFY(clicked);
    QVERIFY(
        QTest::qWaitFor([&] { return !form->Staruji && form->waitingSenders().isEmpty(); }, 20000));
    QTest::qWait(platform::scaled(2000));
    QVERIFY(rig.dialogs.shown().isEmpty());
    const QByteArrayList actual = rig.sent();
    QVERIFY2(actual == (QByteArrayList{"22", "88", "66", "44", "12", "20", "20"}),
             actual.join(' ').constData());
    rig.onWrite = nullptr;
}

QTEST_MAIN(PortTurnsTest)
#include "test_port_turns.moc"

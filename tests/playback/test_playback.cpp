// Runs of programs as the device sees them: degenerate lines, both firmware modes, stop,
// play-all with repetition, closing after a run, run-time light switches, client headings,
// a device that disappears, a line that cannot be read, and a protocol that cannot be saved.
#include "i18n/Catalogue.h"
#include "platform/Codepage.h"
#include "platform/Guard.h"
#include "playback/Timing.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Playing.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString marker = QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat");

QByteArray program(const QByteArray &name, const QByteArrayList &lines) {
    QByteArray text = "[" + name + "]\r\n";
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// Runs a callback once the device has received `command` (the n-th time), without blocking the
// run that sends it.
void whenReceived(Rig &rig, QObject *context, const QByteArray &command, int nth,
                  std::function<void()> action) {
    auto seen = std::make_shared<int>(0);
    QObject::connect(&rig.device, &sim::PtyDevice::commandReceived, context,
                     [command, nth, seen, action](const QByteArray &got) {
                         if (got == command && ++*seen == nth) action();
                     });
}

} // namespace

class PlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void linesThatAreNotPlainSweeps_data();
    void linesThatAreNotPlainSweeps();
    void startAndEndSequences_data();
    void startAndEndSequences();
    void stopDuringAPauseEndsTheRun();
    void lineOfNoLengthHoldsForPauseAndStop_data();
    void lineOfNoLengthHoldsForPauseAndStop();
    void playAllRepeatsTheList();
    void closeAfterARunThatEndsByItself_data();
    void closeAfterARunThatEndsByItself();
    void runTimeSwitchPausesAndResumes_data();
    void runTimeSwitchPausesAndResumes();
    void aSwitchWaitingForThePortShowsAtOnce();
    void listEntryIsMarkedOrFillsTheClient();
    void deviceLostDuringARun();
    void leavingDuringARunEndsItOnTheDevice_data();
    void leavingDuringARunEndsItOnTheDevice();
    void unreadableLineEndsTheRun();
    void quickHandsAroundARunsEnd_data();
    void quickHandsAroundARunsEnd();
    void protocolThatCannotBeSaved_data();
    void protocolThatCannotBeSaved();
};

void PlaybackTest::linesThatAreNotPlainSweeps_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("frequencies");
    QTest::newRow("9 s range: single frequency at its upper bound")
        << QByteArrayList{"S\t100.000\t200.000\t1.000\tHz\t0\t0\t9\t"} << QByteArrayList{"20000"};
    QTest::newRow("equal bounds: single frequency")
        << QByteArrayList{"S\t150.000\t150.000\t1.000\tHz\t0\t0\t12\t"} << QByteArrayList{"15000"};
    QTest::newRow("zero length line goes on")
        << QByteArrayList{"A\t\t7.830\t\tHz\t0\t0\t0\t", "B\t\t10.000\t\tHz\t0\t0\t1\t"}
        << QByteArrayList{"783", "1000"};
    QTest::newRow("below 1 Hz sends 10 Hz")
        << QByteArrayList{"A\t\t0.500\t\tHz\t0\t0\t1\t"} << QByteArrayList{"1000"};
    // 1 Hz is the lowest value sent, so the sweep turns there, not at its lower bound.
    QTest::newRow("a sweep below 1 Hz turns at 1 Hz")
        << QByteArrayList{"S\t0.500\t2.000\t0.500\tHz\t0\t0\t18\t"}
        << QByteArrayList{"200", "150", "100", "150", "200", "150", "100"};
    QTest::newRow("kHz and MHz") << QByteArrayList{"A\t\t2.500\t\tkHz\t0\t0\t1\t",
                                                   "B\t\t1.000\t\tMHz\t0\t0\t1\t"}
                                 << QByteArrayList{"250000", "100000"};
}

void PlaybackTest::linesThatAreNotPlainSweeps() {
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, frequencies);
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, program("P", lines) + "[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());
    form->PlayClick();
    QCOMPARE(rig.sentSince(before),
             (QByteArrayList{"44"} + frequencies + QByteArrayList{"12", "12"}));
}

void PlaybackTest::startAndEndSequences_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<int>("colortype");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QList<int>>(
        "gaps"); // nominal ms between consecutive commands: waits and close pauses
    // Old: ["44" T] ["1000" O] S ["12" S] W ["12" S].
    QTest::newRow("old firmware") << false << 0 << QByteArrayList{"44", "1000", "12", "12"}
                                  << QList<int>{1300, 2800, 2800};
    QTest::newRow("old firmware, blending")
        << false << 1 << QByteArrayList{"55", "1000", "12", "12"} << QList<int>{1300, 2800, 2800};
    // New: [T code T T] [T code T T] ["1000" O] S ["13" S] W ["13" S] [stand-by S] W [stand-by S].
    QTest::newRow("new firmware") << true << 2
                                  << QByteArrayList{"30", "30", "1000", "13", "13", "20", "20"}
                                  << QList<int>{3300, 2300, 2800, 2800, 1800, 2800};
}

void PlaybackTest::startAndEndSequences() {
    QFETCH(bool, newFirmware);
    QFETCH(int, colortype);
    QFETCH(QByteArrayList, sent);
    QFETCH(QList<int>, gaps);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    openProgram(rig, *form, program("P", {"A\t\t10.000\t\tHz\t0\t0\t0\t"}) + "[STOP]\r\n");
    form->Colortype->setItemIndex(colortype);
    const int before = static_cast<int>(rig.sent().size());
    const auto firstWrite = rig.written.size();
    form->PlayClick();
    QCOMPARE(rig.sentSince(before), sent);
    // Timed when the program sent each command: how late a busy machine lets the device read
    // a command is no measure of the program.
    const auto writes = rig.written.mid(firstWrite);
    QCOMPARE(writes.size(), gaps.size() + 1);
    for (int k = 0; k < gaps.size(); ++k) {
        // Every wait is there: no gap falls short of its nominal by a whole settle pause, the
        // shortest wait. A command sent late shortens the next gap by as much, since the waits
        // catch up with their schedule, but by 10 ms at most (later, a new schedule starts),
        // which is less. How late a gap may be is a benchmark figure.
        const double gap = writes[k + 1].atMs - writes[k].atMs;
        const double nominal = platform::scaled(gaps[k]);
        QVERIFY2(gap >= nominal - platform::scaled(250),
                 qPrintable(
                     QStringLiteral("gap %1: %2 ms, nominal %3 ms").arg(k).arg(gap).arg(nominal)));
    }
    QVERIFY(form->Konec->isEnabled() && form->Open->isEnabled() && !form->Stop->isEnabled() &&
            !form->Pause->isEnabled());
    QVERIFY(form->JasLED->isVisible() && !form->JasLED_Pom->isVisible());
    QVERIFY(!form->PortOpen->isChecked());
}

void PlaybackTest::stopDuringAPauseEndsTheRun() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form,
                program("P", {"A\t\t10.000\t\tHz\t0\t1\t0\t", "B\t\t20.000\t\tHz\t0\t1\t0\t"}) +
                    "[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());
    QStringList shown;
    QObject::connect(form->CasWrite, &QLineEdit::textChanged, form.get(),
                     [&shown](const QString &t) { shown.append(t); });
    whenReceived(rig, form.get(), "1000", 1, [&] {
        QTimer::singleShot(platform::scaled(2500), form.get(), [&] {
            QTest::mouseClick(form->Pause, Qt::LeftButton);
            QTimer::singleShot(platform::scaled(3000), form.get(),
                               [&] { QTest::mouseClick(form->Stop, Qt::LeftButton); });
        });
    });
    form->PlayClick();
    QCOMPARE(rig.sentSince(before), (QByteArrayList{"44", "1000", "12", "12"}));
    QVERIFY(shown.contains(QStringLiteral("          STOP")));
    QCOMPARE(form->Pause->text(), QStringLiteral("||"));
    QVERIFY(!form->MemoPlayShow->toPlainText().contains(QStringLiteral("• ")));
}

void PlaybackTest::lineOfNoLengthHoldsForPauseAndStop_data() {
    QTest::addColumn<QString>("click"); // during the first line's send, which has no tick
    QTest::addColumn<QByteArrayList>("sent");
    QTest::newRow("Pause: the next line waits for the resume")
        << "Pause" << QByteArrayList{"44", "1000", "2000", "12", "12"};
    QTest::newRow("Stop: the next line never plays")
        << "Stop" << QByteArrayList{"44", "1000", "12", "12"};
}

// A pause holds at the end of a tick; a line of no length has none, and the next line must
// still not go out while Pause shows ">", nor after Stop. No row keeps the playing mark.
void PlaybackTest::lineOfNoLengthHoldsForPauseAndStop() {
    QFETCH(QString, click);
    QFETCH(QByteArrayList, sent);
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form,
                program("P", {"A\t\t10.000\t\tHz\t0\t0\t0\t", "B\t\t20.000\t\tHz\t0\t0\t2\t"}) +
                    "[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());
    bool sentWhilePaused = false;
    rig.onWrite = [&](const QByteArray &command) {
        if (form->paused()) sentWhilePaused = true;
        if (command != "1000") return;
        QTimer::singleShot(0, form.get(), [&] {
            QTest::mouseClick(form->findChild<QAbstractButton *>(click), Qt::LeftButton);
            if (form->paused())
                QTimer::singleShot(platform::scaled(3000), form.get(),
                                   [&] { QTest::mouseClick(form->Pause, Qt::LeftButton); });
        });
    };
    form->PlayClick();
    rig.onWrite = nullptr;
    QCOMPARE(rig.sentSince(before), sent);
    QVERIFY(!sentWhilePaused);
    QVERIFY(!form->MemoPlayShow->toPlainText().contains(QStringLiteral("• ")));
}

void PlaybackTest::playAllRepeatsTheList() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    auto form = startedWindow();
    QByteArray file;
    for (int p = 1; p <= 4; ++p)
        file += program("P" + QByteArray::number(p),
                        {"A\t\t1" + QByteArray::number(p) + ".000\t\tHz\t0\t0\t0\t"});
    openProgram(rig, *form, file + "[STOP]\r\n", 1);
    form->Kikratebar->setValue(3);
    QCOMPARE(form->Kolikrate->text(), QStringLiteral("3"));
    const int before = static_cast<int>(rig.sent().size());
    form->PlayVseClick();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !form->playopakTl && !form->TimerStrtVse.isActive() && form->Konec->isEnabled();
        },
        120000));
    QByteArrayList frequencies;
    for (const QByteArray &command : rig.sentSince(before))
        if (command.size() > 2) frequencies.append(command);
    QCOMPARE(frequencies, (QByteArrayList{"1200", "1300", "1400", "1100", "1200", "1300", "1400",
                                          "1100", "1200", "1300", "1400"}));
    QCOMPARE(form->Kikratebar->value(), 1);
    QVERIFY(form->Zakladmemo->item(0)->text().startsWith(QLatin1Char('#')));
}

void PlaybackTest::closeAfterARunThatEndsByItself_data() {
    QTest::addColumn<bool>("stopped");
    QTest::newRow("ends by itself: the program closes") << false;
    QTest::newRow("stopped: the program stays") << true;
}

void PlaybackTest::closeAfterARunThatEndsByItself() {
    QFETCH(bool, stopped);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\CloseByStop.dat"));
    auto form = startedWindow();
    openProgram(rig, *form, program("P", {"A\t\t10.000\t\tHz\t0\t0\t4\t"}) + "[STOP]\r\n");
    if (stopped)
        whenReceived(rig, form.get(), "1000", 1, [&] {
            QTimer::singleShot(platform::scaled(1500), form.get(), [&] { form->StopClick(); });
        });
    form->PlayClick();
    QCOMPARE(platform::isLeaving(), !stopped);
    QCOMPARE(platform::fileExists(marker), stopped);
}

void PlaybackTest::runTimeSwitchPausesAndResumes_data() {
    QTest::addColumn<bool>("pausedFirst");
    QTest::newRow("while playing") << false;
    QTest::newRow("while paused") << true;
}

void PlaybackTest::runTimeSwitchPausesAndResumes() {
    QFETCH(bool, pausedFirst);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    openProgram(rig, *form, program("P", {"A\t\t10.000\t\tHz\t0\t0\t30\t"}) + "[STOP]\r\n");
    form->Colortype->setItemIndex(2);
    const int before = static_cast<int>(rig.sent().size());
    QString captionAfterSwitch;
    whenReceived(rig, form.get(), "1000", 1, [&] {
        QTimer::singleShot(platform::scaled(2500), form.get(), [&] {
            if (pausedFirst) QTest::mouseClick(form->Pause, Qt::LeftButton);
            QTest::mouseClick(form->JasLED_Pom, Qt::LeftButton);
            captionAfterSwitch = form->Pause->text();
            if (pausedFirst) QTest::mouseClick(form->Pause, Qt::LeftButton);
        });
    });
    form->PlayClick();
    QCOMPARE(captionAfterSwitch, pausedFirst ? QStringLiteral(">") : QStringLiteral("||"));
    // The run codes of the start, then the brightness switch sends the run code for brightness
    // control off twice; the run then ends with the stand-by code of brightness control off.
    QCOMPARE(rig.sentSince(before),
             (QByteArrayList{"30", "30", "1000", "40", "40", "1000", "13", "13", "25", "25"}));
}

// A switch clicked while the run's transaction holds the port is taken at once: it shows
// pressed (and the pointer busy over it) until its turn comes, then as it was.
void PlaybackTest::aSwitchWaitingForThePortShowsAtOnce() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    openProgram(rig, *form, program("P", {"A\t\t10.000\t\tHz\t0\t0\t8\t"}) + "[STOP]\r\n");
    form->Colortype->setItemIndex(2);
    bool heldWhileWaiting = false, busyWhileWaiting = false, waited = false;
    bool heldAfter = true;
    whenReceived(rig, form.get(), "1000", 1, [&] {
        // The line's first send holds the port for its wait.
        QTest::mouseClick(form->JasLED_Pom, Qt::LeftButton);
        waited = form->PortOpen->isChecked() && form->waitingSenders().contains("JasLED_Pom");
        heldWhileWaiting = form->JasLED_Pom->isDown();
        busyWhileWaiting = form->JasLED_Pom->cursor().shape() == Qt::BusyCursor;
    });
    whenReceived(rig, form.get(), "40", 2, [&] { heldAfter = form->JasLED_Pom->isDown(); });
    form->PlayClick();
    QVERIFY(waited);
    QVERIFY(heldWhileWaiting);
    QVERIFY(busyWhileWaiting);
    QVERIFY(!heldAfter);
    QVERIFY(!form->JasLED->isDown() && !form->JasLED_Pom->isDown());
}

void PlaybackTest::listEntryIsMarkedOrFillsTheClient() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const QByteArray file =
        program("Obecny", {"A\t\t10.000\t\tHz\t0\t0\t0\t"}) +
        platform::toCodePage(
            QStringLiteral("[Pro =Novák;Jan;ml.;5.12.1980;Hlavní 1;Praha;pozn1;pozn2;123456789;"
                           "jan@example.cz]\r\nA\t\t10.000\t\tHz\t0\t0\t0\t\r\n")) +
        "[STOP]\r\n";
    openProgram(rig, *form, file, 0);
    form->PlayClick();
    QCOMPARE(form->Zakladmemo->item(0)->text(), QStringLiteral("# Obecny "));
    form->Zakladmemo->setCurrentRow(1);
    form->PlayClick();
    QVERIFY(!form->Zakladmemo->item(1)->text().startsWith(QLatin1Char('#')));
    QCOMPARE(form->Prijmeni->text(), QStringLiteral("Novák"));
    QCOMPARE(form->Jmeno->text(), QStringLiteral("Jan"));
    QCOMPARE(form->JmenoFix->text(), QStringLiteral("ml."));
    QCOMPARE(form->Datum_naroz_den->text(), QStringLiteral("5"));
    QCOMPARE(form->Datum_naroz_rok->text(), QStringLiteral("1980"));
    QCOMPARE(form->Telefon->text(), QStringLiteral("123456789"));
    // The last field runs to the end of the entry, with the space that replaced "]".
    QCOMPARE(form->Email->text(), QStringLiteral("jan@example.cz "));
}

void PlaybackTest::deviceLostDuringARun() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const QString protocol = QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt");
    rig.put(protocol, "old history\r\n");
    rig.put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
    form->PRSAdresaProt = protocol;
    openProgram(rig, *form, program("P", {"A\t\t10.000\t\tHz\t0\t1\t0\t"}) + "[STOP]\r\n");
    whenReceived(rig, form.get(), "1000", 1, [&] {
        // Unplugged: the port entry leads nowhere from now on.
        const QString link = rig.drive.dosdevices() + QStringLiteral("/com3");
        QFile::remove(link);
        QFile::link(rig.drive.dosdevices() + QStringLiteral("/gone"), link);
    });
    // The run's ticks, as the countdown shows them.
    int ticks = 0;
    QObject::connect(form->CasWrite, &QLineEdit::textChanged, form.get(), [&ticks] { ++ticks; });
    form->Play->click();
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message), QStringList{i18n::FATisk(902, 1)});
    QVERIFY(platform::isLeaving());
    QVERIFY(!platform::fileExists(marker));
    QCOMPARE(platform::readBytes(protocol), QByteArray("old history\r\n"));
    // Promptly: the refresh after 23 ticks finds the device gone, long before the minute is over.
    QVERIFY2(ticks <= 25, qPrintable(QString::number(ticks)));
}

void PlaybackTest::leavingDuringARunEndsItOnTheDevice_data() {
    QTest::addColumn<bool>("newFirmware");
    // Stop is clicked once this command has gone out (empty: never); the window is closed
    // `delay` nominal ms after this command has gone out the n-th time.
    QTest::addColumn<QByteArray>("stopAt");
    QTest::addColumn<QByteArray>("closeAt");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QByteArrayList>("sent");
    // The silence before each end code (nominal ms): the device tells commands apart by it.
    QTest::addColumn<QList<int>>("endSilences");
    const QByteArrayList oldRun = {"44", "1000", "12", "12"};
    const QList<int> oldEnd = {2800, 2800};
    QTest::newRow("old firmware, playing")
        << false << QByteArray() << QByteArray("1000") << 1 << 0 << oldRun << oldEnd;
    QTest::newRow("old firmware, just after Stop")
        << false << QByteArray("1000") << QByteArray("1000") << 1 << 100 << oldRun << oldEnd;
    QTest::newRow("old firmware, during the end")
        << false << QByteArray("1000") << QByteArray("12") << 1 << 0 << oldRun << oldEnd;
    QTest::newRow("old firmware, the end heard")
        << false << QByteArray("1000") << QByteArray("12") << 2 << 0 << oldRun << oldEnd;
    const QByteArrayList newRun = {"30", "30", "1000", "13", "13", "20", "20"};
    const QList<int> newEnd = {2800, 2800, 1800, 2800};
    QTest::newRow("new firmware, playing")
        << true << QByteArray() << QByteArray("1000") << 1 << 0 << newRun << newEnd;
    QTest::newRow("new firmware, just after Stop")
        << true << QByteArray("1000") << QByteArray("1000") << 1 << 100 << newRun << newEnd;
    QTest::newRow("new firmware, during the end")
        << true << QByteArray("1000") << QByteArray("13") << 2 << 0 << newRun << newEnd;
    QTest::newRow("new firmware, the end heard")
        << true << QByteArray("1000") << QByteArray("20") << 2 << 0 << newRun << newEnd;
}

// Closing the window (or a signal, or the end of the desktop session) in the middle of a run
// tells the device the end of the run before the program ends, paced as every end is and
// once: what of the end the device already heard is not sent again. The window goes first.
void PlaybackTest::leavingDuringARunEndsItOnTheDevice() {
    QFETCH(bool, newFirmware);
    QFETCH(QByteArray, stopAt);
    QFETCH(QByteArray, closeAt);
    QFETCH(int, nth);
    QFETCH(int, delay);
    QFETCH(QByteArrayList, sent);
    QFETCH(QList<int>, endSilences);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    openProgram(rig, *form, program("P", {"A\t\t10.000\t\tHz\t1\t0\t0\t"}) + "[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());
    const auto firstWrite = rig.written.size();
    int seen = 0;
    bool shownWhileLeaving = false;
    rig.onWrite = [&](const QByteArray &command) {
        if (platform::isLeaving() && form->isVisible()) shownWhileLeaving = true;
        // From the window system's queue, as a user's clicks come.
        if (command == stopAt && !seen)
            QTimer::singleShot(0, form.get(),
                               [&] { QTest::mouseClick(form->Stop, Qt::LeftButton); });
        if (command == closeAt && ++seen == nth)
            QTimer::singleShot(platform::scaled(delay), form.get(), [&] { form->close(); });
    };
    platform::guarded([&form] { form->PlayClick(); });
    QVERIFY(platform::isLeaving());
    QVERIFY(!platform::fileExists(marker));
    form->finishLeaving();
    rig.onWrite = nullptr;
    QCOMPARE(rig.sentSince(before), sent);
    QVERIFY(!shownWhileLeaving);
    // The pacing kept before each end code, counted from the waits and silences the program
    // kept (one nominal millisecond of rounding per wait).
    const auto writes = rig.written.mid(firstWrite);
    const auto endAt = writes.size() - endSilences.size();
    for (int k = 0; k < endSilences.size(); ++k) {
        const qint64 gap = writes[endAt + k].pacedMs - writes[endAt + k - 1].pacedMs;
        QVERIFY2(gap >= platform::scaled(endSilences[k]) - 2,
                 qPrintable(QStringLiteral("before end code %1: %2 ms paced").arg(k).arg(gap)));
    }
    QVERIFY(rig.dialogs.shown().size() == 1); // the program file's dialog alone
}

// A line that cannot be read ends the run there as Stop would: the device hears the run's end
// and the window is idle again, not locked in a run that nothing plays any more.
void PlaybackTest::unreadableLineEndsTheRun() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form,
                program("P", {"A\t\t10.000\t\tHz\t0\t0\t1\t", "B\t\tabc\t\tHz\t0\t0\t1\t",
                              "C\t\t30.000\t\tHz\t0\t0\t1\t"}) +
                    "[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());
    platform::guarded([&form] { form->PlayClick(); });
    QCOMPARE(rig.sentSince(before), (QByteArrayList{"44", "1000", "12", "12"}));
    QVERIFY(form->runState().idle());
    QVERIFY(form->Konec->isEnabled() && !form->Stop->isEnabled() && !form->Pause->isEnabled());
    QVERIFY(!form->MemoPlayShow->toPlainText().contains(QStringLiteral("• ")));
    QVERIFY(form->isVisible());
    QVERIFY(!platform::isLeaving());
}

void PlaybackTest::quickHandsAroundARunsEnd_data() {
    QTest::addColumn<bool>("newFirmware");
    // Clicks as "moment>control": at the moment a command of the run goes out (start: its
    // first; frequency: the first frequency; end: its first end code; last: its last end
    // code), or "moment+ms" that many nominal ms later, from the window system's queue;
    // several at one moment follow each other at once.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QByteArrayList>("sent");
    for (const bool newFirmware : {false, true}) {
        const QByteArrayList start =
            newFirmware ? QByteArrayList{"30", "30"} : QByteArrayList{"44"};
        const QByteArrayList end =
            newFirmware ? QByteArrayList{"13", "13", "20", "20"} : QByteArrayList{"12", "12"};
        const QByteArrayList frequency = {"1000"};
        const QString mode =
            newFirmware ? QStringLiteral("new firmware, ") : QStringLiteral("old firmware, ");
        const auto row = [&mode, newFirmware](const QString &name) -> QTestData & {
            return QTest::newRow(qPrintable(mode + name)) << newFirmware;
        };
        // Stopped before its lines began, the run plays none of them, and the program
        // chosen meanwhile is not the one that plays.
        row("Stop during the start, then another program")
            << QStringList{"start>Stop", "start>entry 1"}
            << (newFirmware ? QByteArrayList{"30"} + end : QByteArrayList{"44"} + end);
        // A Pause right after Stop means nothing: the run ends and the window is idle.
        row("Stop, then Pause at once")
            << QStringList{"frequency>Stop", "frequency>Pause"} << start + frequency + end;
        // No second run inside the one that is ending, and one protocol entry.
        row("Stop, another program, Play at the first end code")
            << QStringList{"frequency>Stop", "frequency>entry 1", "end>Play", "end>PlayVse"}
            << start + frequency + end;
        // A switch clicked while the run's end goes out waits for idle and then sends the
        // stand-by light, never the run's light after the end.
        const QByteArrayList switched =
            newFirmware ? QByteArrayList{"25", "25"} : QByteArrayList{"77"};
        row("a switch as the end goes out") << QStringList{"frequency>Stop", "last>JasLED_Pom"}
                                            << start + frequency + end + switched;
        // Two seconds on, the protocol entry is closing.
        row("a switch while the protocol entry closes")
            << QStringList{"frequency>Stop", "last+2000>JasLED_Pom"}
            << start + frequency + end + switched;
    }
}

void PlaybackTest::quickHandsAroundARunsEnd() {
    QFETCH(bool, newFirmware);
    QFETCH(QStringList, clicks);
    QFETCH(QByteArrayList, sent);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    const QString protocol = QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt");
    rig.put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
    rig.put(protocol, "earlier sessions\r\n");
    auto form = startedWindow();
    form->Colortype->setItemIndex(2);
    form->PRSAdresaProt = protocol;
    openProgram(rig, *form,
                program("Relaxation", {"A\t\t10.000\t\tHz\t0\t1\t0\t"}) +
                    program("Calm", {"B\t\t528.000\t\tHz\t0\t1\t0\t"}) + "[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());
    const QByteArray first = newFirmware ? "30" : "44";
    const QByteArray endCode = newFirmware ? "13" : "12";
    const QByteArray lastCode = newFirmware ? "20" : "12";
    QHash<QByteArray, int> seen;
    QHash<QString, int> done;
    const auto click = [&](const QString &control) {
        if (control == QLatin1String("entry 1")) {
            QTest::mouseClick(form->Zakladmemo->viewport(), Qt::LeftButton, {},
                              entryCentre(*form, 1));
            return;
        }
        auto *button = form->findChild<QAbstractButton *>(control);
        QVERIFY2(button, qPrintable(control));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    rig.onWrite = [&](const QByteArray &command) {
        const int n = ++seen[command];
        QString moment;
        if (command == first && n == 1)
            moment = QStringLiteral("start");
        else if (command == "1000" && n == 1)
            moment = QStringLiteral("frequency");
        else if (command == endCode && n == 1)
            moment = QStringLiteral("end");
        if (command == lastCode && n == 2) moment = QStringLiteral("last");
        if (moment.isEmpty() || done[moment]++) return;
        for (const QString &c : clicks) {
            const QString when = c.section(QLatin1Char('>'), 0, 0);
            if (when.section(QLatin1Char('+'), 0, 0) != moment) continue;
            const int delay = platform::scaled(when.section(QLatin1Char('+'), 1).toInt());
            QTimer::singleShot(
                delay, form.get(),
                [&click, control = c.section(QLatin1Char('>'), 1)] { click(control); });
        }
    };
    form->PlayClick();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return form->runState().idle() && !form->PortOpen->isChecked() &&
                   form->waitingSenders().isEmpty();
        },
        20000));
    // Time for anything that would still follow.
    QTest::qWait(platform::scaled(4000));
    rig.onWrite = nullptr;
    QCOMPARE(rig.sentSince(before), sent);
    QVERIFY(form->runState().idle());
    QVERIFY(form->Konec->isEnabled() && !form->Stop->isEnabled() && !form->Pause->isEnabled());
    QCOMPARE(form->Pause->text(), QStringLiteral("||"));
    // The program that played is still the one shown and marked; Play waits for a choice.
    QCOMPARE(form->Zakladmemo->currentRow(), 0);
    QVERIFY(!form->Play->isEnabled());
    QCOMPARE(platform::readBytes(protocol).count("KXT Virir:  "), 1);
    QVERIFY(rig.dialogs.shown().size() == 1); // the program file's dialog alone
}

void PlaybackTest::protocolThatCannotBeSaved_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("duringTheRun"); // the disk fills only once the first frequency plays
    QTest::addColumn<int>("programs");      // played with play-all
    QTest::addColumn<QString>("reason");
    const QString protocols = QStringLiteral("C:\\ZRTherapy\\Protocol");
    const QString settings = QStringLiteral("C:\\WooKxDaz9"); // where the work copy is
    const QString full = QStringLiteral("No space left on device");
    const QString readOnly = QStringLiteral("Read-only file system|is not writable");
    QTest::newRow("protocol folder full") << protocols << "full" << false << 1 << full;
    QTest::newRow("protocol folder read-only")
        << protocols << "read-only" << false << 1 << readOnly;
    QTest::newRow("protocol folder full, play-all goes on")
        << protocols << "full" << false << 2 << full;
    // The entry cannot even be opened: the old protocol cannot be copied to the work copy.
    QTest::newRow("settings folder full") << settings << "full" << false << 1 << full;
    QTest::newRow("settings folder read-only") << settings << "read-only" << false << 1 << readOnly;
    // Opened, then the work copy cannot be written at the close.
    QTest::newRow("settings folder fills during the run")
        << settings << "full" << true << 1 << full;
}

void PlaybackTest::protocolThatCannotBeSaved() {
    QFETCH(QString, folder);
    QFETCH(QString, fault);
    QFETCH(bool, duringTheRun);
    QFETCH(int, programs);
    QFETCH(QString, reason);
    if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    LINKED_RIG(rig);
    const QString protocol = QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt");
    // Years of sessions, far more than any write buffer.
    QByteArray history = "Jan Novak \r\nBirth:5.12.1980\r\n \r\n \r\n\r\n\r\n" +
                         platform::toCodePage(playback::protocolRule) + "\r\n";
    for (int entry = 0; history.size() < 37000; ++entry)
        history += "KXT Virir:  " + QByteArray::number(entry) +
                   ".3.2024 10:00:00\r\n0:12:0 Regenerace\r\n" +
                   platform::toCodePage(playback::protocolRule) + "\r\n";
    const QString hostFolder = rig.drive.host(folder);
    QVERIFY(QDir().mkpath(hostFolder));
    std::unique_ptr<SmallDisk> disk;
    if (fault == QLatin1String("full")) {
        disk = std::make_unique<SmallDisk>(hostFolder, 8192);
        QVERIFY(disk->isMounted());
        rig.drive.installPictures(); // the settings folder had them before it was mounted over
    }
    rig.drive.putLanguage(1); // the reason is read in English
    auto form = startedWindow();
    rig.put(protocol, history);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
    form->PRSAdresaProt = protocol;
    QByteArray file;
    for (int p = 1; p <= programs; ++p)
        file += program("P" + QByteArray::number(p),
                        {"A\t\t1" + QByteArray::number(p) + ".000\t\tHz\t0\t0\t0\t"});
    openProgram(rig, *form, file + "[STOP]\r\n");
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (fault == QLatin1String("read-only")) {
        readOnly = std::make_unique<ReadOnlyFolder>(hostFolder);
        QVERIFY(readOnly->isMounted());
    } else if (duringTheRun) {
        whenReceived(rig, form.get(), "1100", 1, [&disk] { QVERIFY(disk->fill()); });
    } else {
        QVERIFY(disk->fill());
    }
    const int before = static_cast<int>(rig.sent().size());

    if (programs > 1) {
        form->PlayVseClick();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !form->playopakTl && !form->TimerStrtVse.isActive() &&
                       form->Konec->isEnabled();
            },
            60000));
    } else {
        form->PlayClick();
    }
    QCOMPARE(platform::readBytes(protocol), history);
    const QStringList told = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(told.size(), programs); // once a run
    for (const QString &text : told)
        QVERIFY2(text.contains(protocol) && text.contains(QRegularExpression(reason)),
                 qPrintable(text));
    // Every run played and ended as any other: its frequency, then the stand-by codes.
    QByteArrayList expected;
    for (int p = 1; p <= programs; ++p)
        expected += QByteArrayList{"44", "1" + QByteArray::number(p) + "00", "12", "12"};
    QCOMPARE(rig.sentSince(before), expected);
    QVERIFY(form->Konec->isEnabled() && form->Open->isEnabled() && form->Wishes->isEnabled());
    QVERIFY(!form->Stop->isEnabled() && !form->Pause->isEnabled());
    QVERIFY(form->JasLED->isVisible() && !form->JasLED_Pom->isVisible());

    // With room again the next run adds its entry to the whole history.
    readOnly.reset();
    if (disk) disk->makeRoom();
    form->Zakladmemo->setCurrentRow(0);
    form->PlayClick();
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message).size(), programs);
    const QByteArray after = platform::readBytes(protocol);
    QVERIFY(after.startsWith(history));
    QCOMPARE(after.mid(history.size()).count("\r\n"), 3);
    QVERIFY(after.endsWith(platform::toCodePage(playback::protocolRule) + "\r\n"));
}

QTEST_MAIN(PlaybackTest)
#include "test_playback.moc"

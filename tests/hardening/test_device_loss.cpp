// The device unplugged at start-up, while idle and during a run: one message, no hang, the
// program ends promptly, its marker goes and the client's protocol keeps what it had.
#include "i18n/Catalogue.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString marker = u"C:\\WooKxDaz9\\RunKXT.dat"_s;
enum class Loss { PtyClosed, LinkRemoved };

void unplug(Rig &rig, Loss loss) {
    if (loss == Loss::PtyClosed)
        rig.device.hangUp();
    else
        QFile::remove(rig.drive.dosdevices() + u"/com3"_s);
}

// Runs `action` once the device has received its n-th command, from the event loop.
void afterCommand(Rig &rig, QObject *context, int nth, std::function<void()> action) {
    auto seen = std::make_shared<int>(0);
    QObject::connect(&rig.device, &sim::PtyDevice::commandReceived, context, [nth, seen, action] {
        if (++*seen == nth) action();
    });
}

} // namespace

class DeviceLossTest : public QObject {
    Q_OBJECT
private slots:
    void lost_data();
    void lost();
};

void DeviceLossTest::lost_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("way");
    for (const char *phase : {"start-up", "idle", "run"}) {
        QTest::newRow(qPrintable(u"%1, pseudo-terminal closed"_s.arg(QLatin1String(phase))))
            << QString::fromLatin1(phase) << int(Loss::PtyClosed);
        QTest::newRow(qPrintable(u"%1, link removed"_s.arg(QLatin1String(phase))))
            << QString::fromLatin1(phase) << int(Loss::LinkRemoved);
    }
}

void DeviceLossTest::lost() {
    QFETCH(QString, phase);
    QFETCH(int, way);
    const Loss loss = static_cast<Loss>(way);
    LINKED_RIG(rig);
    const QString protocol = u"C:\\ZRTherapy\\Protocol\\Jan SUMA.txt"_s;
    rig.put(protocol, "old history\r\n");
    rig.put(u"C:\\WooKxDaz9\\ProtokolSUMA.dat"_s);
    // Ticks of the run shown on the countdown since the device was lost; -1 before.
    int ticksSinceLoss = -1;
    QObject context;

    std::unique_ptr<TForm19> form;
    if (phase == "start-up"_L1) {
        // Gone after the first greeting command; the start-up's question is answered No.
        rig.dialogs.answer(false);
        afterCommand(rig, &context, 1, [&] {
            unplug(rig, loss);
            ticksSinceLoss = 0;
        });
        form = std::make_unique<TForm19>();
        // A closed terminal fails the greeting's next write; a removed link the next opening of
        // the port, for the stand-by light that ends the start-up.
        QVERIFY(QTest::qWaitFor([] { return platform::isLeaving(); }, 5000));
        QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Confirm), QStringList{i18n::FATisk(905, 1)});
        QVERIFY(rig.dialogs.texts(ScriptedDialogs::Message).isEmpty());
    } else {
        form = startedWindow();
        form->show();
        QObject::connect(form->CasWrite, &QLineEdit::textChanged, &context, [&ticksSinceLoss] {
            if (ticksSinceLoss >= 0) ++ticksSinceLoss;
        });
        if (phase == "idle"_L1) {
            unplug(rig, loss);
            ticksSinceLoss = 0;
            // Nothing is sent while idle; the next command finds the device gone.
            QTest::mouseClick(form->JasLED, Qt::LeftButton);
        } else {
            form->PRSAdresaProt = protocol;
            // A sweep: its next step, every third tick, finds the device gone.
            openProgram(rig, *form,
                        "[P]\r\nS\t100.000\t200.000\t1.000\tHz\t0\t1\t0\t\r\n[STOP]\r\n");
            // Gone once the run's light code and its first frequency have arrived.
            afterCommand(rig, &context, 2, [&] {
                unplug(rig, loss);
                ticksSinceLoss = 0;
            });
            form->Play->click();
        }
        QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message), QStringList{i18n::FATisk(902, 1)});
        QVERIFY(rig.dialogs.texts(ScriptedDialogs::Confirm).isEmpty());
    }
    QVERIFY(ticksSinceLoss >= 0);
    QVERIFY(platform::isLeaving());
    // The end comes from the loss, at the next command (a sweep's next step comes every third
    // tick), not from the minute of the line running out.
    QVERIFY2(ticksSinceLoss <= 3, qPrintable(QString::number(ticksSinceLoss)));
    QVERIFY(!form->isVisible());
    QVERIFY(!platform::fileExists(marker));
    QCOMPARE(platform::readBytes(protocol), QByteArray("old history\r\n"));
}

QTEST_MAIN(DeviceLossTest)
#include "test_device_loss.moc"

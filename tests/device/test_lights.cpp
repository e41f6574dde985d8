// The light switches and the light-mode operations, as the device sees them on a
// pseudo-terminal.
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"

#include <QTest>
#include <QTimer>

namespace {

// Compares the pixels of a label with a picture file from the folder in KXT_PICTURES. The expected
// image is converted to the format of the shown one because QImage treats different formats as
// unequal. The null test keeps a missing file from matching a label without a picture.
bool showsPicture(const QLabel *label, const QString &fileName) {
    const QImage expected(qEnvironmentVariable("KXT_PICTURES") + QLatin1Char('/') + fileName);
    const QImage shown = label->pixmap().toImage();
    return !expected.isNull() && shown == expected.convertToFormat(shown.format());
}

enum Switch { Brightness, Lighting, SlowChange };

// Any value other than the first two selects the slow-change button, so a new Switch value needs
// its own case here.
QPushButton *button(TForm19 &form, int which) {
    return which == Brightness ? form.JasLED : which == Lighting ? form.VykonIR : form.ZpomalLED;
}

} // namespace

// Each test counts what the device has received before it acts and then looks only at what was
// sent since. Traffic from starting the window thus stays out of the comparisons.
class LightsTest : public QObject {
    Q_OBJECT
private slots:
    void oldFirmwareBrightnessTogglesAndEchoes();
    void eachSwitchSendsItsSequence_data();
    void eachSwitchSendsItsSequence();
    void nightModeRemembersTheCodeForLater();
    void leftoverLabelIsSentAsItStands_data();
    void leftoverLabelIsSentAsItStands();
    void clickDuringAPacingWaitChangesNothing();
    void lightModeCodeChoice_data();
    void lightModeCodeChoice();
    void cleanupTestCase();

private:
    // One window for the rows of the code-choice table.
    std::unique_ptr<Rig> m_rig;
    // Declared after the rig so that it is destroyed before it, as members go in reverse order.
    std::unique_ptr<TForm19> m_form;
};

void LightsTest::oldFirmwareBrightnessTogglesAndEchoes() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const int before = rig.sent().size();
    QTest::mouseClick(form->JasLED, Qt::LeftButton);
    QCOMPARE(rig.sentSince(before), QByteArrayList{"77"});
    QVERIFY(!form->JasLED_Pc_Swich);
    QVERIFY(showsPicture(form->JasLED_Pc_Zn, QStringLiteral("1RED.jpg")));
    QCOMPARE(form->WritedCom->text(), QStringLiteral("I77"));
    QTest::mouseClick(form->JasLED, Qt::LeftButton);
    QCOMPARE(rig.sentSince(before), (QByteArrayList{"77", "66"}));
    QVERIFY(showsPicture(form->JasLED_Pc_Zn, QStringLiteral("4GREEN.jpg")));
    QCOMPARE(form->WritedCom->text(), QStringLiteral("I66"));
    QVERIFY(form->JasLED->isVisible() && !form->PortOpen->isChecked());
}

// One click per row from the starting state. On new firmware a switch sends a whole light code: 20
// for stand-by, 25 for stand-by dimmed, 10 for night. The label is not always the code sent: the
// night row sends 10 but still shows 20, the code to return to.
void LightsTest::eachSwitchSendsItsSequence_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QString>("label");
    QTest::newRow("old brightness") << false << int(Brightness) << QByteArrayList{"77"} << "I77";
    QTest::newRow("old lighting") << false << int(Lighting) << QByteArrayList{"33"} << "I33";
    QTest::newRow("old slow change twice")
        << false << int(SlowChange) << QByteArrayList{"99", "99"} << "20";
    QTest::newRow("new brightness: stand-by twice")
        << true << int(Brightness) << QByteArrayList{"25", "25"} << "25";
    QTest::newRow("new lighting: night code")
        << true << int(Lighting) << QByteArrayList{"10"} << "20";
    QTest::newRow("new slow change: stand-by twice")
        << true << int(SlowChange) << QByteArrayList{"20", "20"} << "20";
}

void LightsTest::eachSwitchSendsItsSequence() {
    QFETCH(bool, newFirmware);
    QFETCH(int, which);
    QFETCH(QByteArrayList, sent);
    QFETCH(QString, label);
    LINKED_RIG(rig);
    // The flag file is put on the drive before the window starts, so the window finds it there
    // from the beginning.
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    const int before = rig.sent().size();
    QTest::mouseClick(button(*form, which), Qt::LeftButton);
    QCOMPARE(rig.sentSince(before), sent);
    QCOMPARE(form->WritedCom->text(), label);
}

// While the lighting is off, a brightness click changes the label but sends nothing. The settings
// 1 and 2 show up in the codes: 11 is night code 10 plus 1, and 27 is dimmed stand-by 25 plus 2.
// Turning the lighting on sends what the label holds by then.
void LightsTest::nightModeRemembersTheCodeForLater() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Sett.dat"), "1\r\n2\r\n0\r\n\r\n\r\n\r\n\r\n");
    auto form = startedWindow();
    const int before = rig.sent().size();
    QTest::mouseClick(form->VykonIR, Qt::LeftButton); // night mode: the night code of choice 1
    QTest::mouseClick(form->JasLED, Qt::LeftButton);  // a new stand-by code, not written
    QCOMPARE(form->WritedCom->text(), QStringLiteral("27"));
    QCOMPARE(rig.sentSince(before), QByteArrayList{"11"});
    QTest::mouseClick(form->VykonIR, Qt::LeftButton); // lighting on: the remembered code
    QCOMPARE(rig.sentSince(before), (QByteArrayList{"11", "27"}));
    QVERIFY(showsPicture(form->VykonIR_Pc_Zn, QStringLiteral("4GREEN.jpg")));
}

void LightsTest::leftoverLabelIsSentAsItStands_data() {
    QTest::addColumn<bool>("byMaxButton");
    QTest::addColumn<QByteArray>("label");
    QTest::newRow("old firmware echo") << false << QByteArray("I55");
    QTest::newRow("after MAX") << true << QByteArray("MAX");
}

// The label doubles as the memory for the code to restore. The first click sends the night code 10
// and leaves the label alone, and the second sends the label text unchecked, even when it is no
// light code, such as "MAX".
void LightsTest::leftoverLabelIsSentAsItStands() {
    QFETCH(bool, byMaxButton);
    QFETCH(QByteArray, label);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    if (byMaxButton)
        form->C_MaxClick();
    else
        form->WritedCom->setText(
            QString::fromLatin1(label)); // left by a run before the firmware switch
    // Counted after C_MaxClick, so anything that it sends is left out of the comparison.
    const int before = rig.sent().size();
    QTest::mouseClick(form->VykonIR, Qt::LeftButton);
    QTest::mouseClick(form->VykonIR, Qt::LeftButton);
    QCOMPARE(rig.sentSince(before), (QByteArrayList{"10", label}));
}

void LightsTest::clickDuringAPacingWaitChangesNothing() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const int before = rig.sent().size();
    bool clicked = false;
    // The timer fires inside TimenZapsatPul, which must keep handling events while it waits. With
    // the form as context, the click is dropped if the form has gone.
    QTimer::singleShot(platform::scaled(200), form.get(), [&] {
        QTest::mouseClick(form->JasLED, Qt::LeftButton);
        clicked = true;
    });
    form->TimenZapsatPul();
    // Without this check the test would also pass if the click had never happened.
    QVERIFY(clicked);
    QVERIFY(form->JasLED_Pc_Swich);
    QVERIFY(form->JasLED->isVisible());
    // Waits on, so that a click that was merely postponed would still show up as sent bytes.
    QTest::qWait(platform::scaled(1500));
    QCOMPARE(rig.sentSince(before), QByteArrayList{});
}

// Stand-by codes are 20 plus the choice, or 25 plus the choice when dimmed: choice 1 gives 21 and
// dimmed choice 2 gives 27. Blending ignores the choice and uses 50 and 51 for slow and fast, 52
// and 53 for the same dimmed. In the night-mode rows the code is put in the label but not written.
void LightsTest::lightModeCodeChoice_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("run"); // LightByRun, else LightByPause
    QTest::addColumn<int>("colortype");
    QTest::addColumn<bool>("zrtrin");
    QTest::addColumn<bool>("brightness");
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<bool>("slowChange");
    QTest::addColumn<int>("choice"); // R_Stadby for stand-by, R_Power for a run
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("written");
    //                                     new    run    type zrtrin bright light  slow  choice code
    //                                     written
    QTest::newRow("stand-by 1") << true << false << 0 << false << true << true << true << 1 << "21"
                                << true;
    QTest::newRow("stand-by 2 dimmed")
        << true << false << 0 << false << false << true << true << 2 << "27" << true;
    QTest::newRow("stand-by, night mode")
        << true << false << 0 << false << true << false << true << 0 << "20" << false;
    QTest::newRow("stand-by, old firmware")
        << false << false << 0 << false << true << true << true << 0 << "20" << true;
    QTest::newRow("blending, slow")
        << true << true << 1 << false << true << true << true << 4 << "50" << true;
    QTest::newRow("blending, fast")
        << true << true << 1 << false << true << true << false << 4 << "51" << true;
    QTest::newRow("blending dimmed, slow")
        << false << true << 1 << false << false << true << true << 4 << "52" << true;
    // With Zrtrin on, the predefined type gives a blending code: dimmed and fast make 53, and
    // choice 4 plays no part.
    QTest::newRow("predefined Zrtrin blends")
        << true << true << 0 << true << false << true << false << 4 << "53" << true;
    QTest::newRow("predefined, no Zrtrin")
        << true << true << 0 << false << true << true << true << 3 << "33" << true;
    QTest::newRow("constant Zrtrin dimmed")
        << true << true << 2 << true << false << true << true << 5 << "45" << true;
    QTest::newRow("constant, night mode")
        << true << true << 2 << false << true << false << true << 0 << "30" << false;
}

void LightsTest::lightModeCodeChoice() {
    QFETCH(bool, newFirmware);
    QFETCH(bool, run);
    QFETCH(int, colortype);
    QFETCH(bool, zrtrin);
    QFETCH(bool, brightness);
    QFETCH(bool, lighting);
    QFETCH(bool, slowChange);
    QFETCH(int, choice);
    QFETCH(QString, code);
    QFETCH(bool, written);
    // The window is built by the first row and reused by the later ones. If the link fails, m_form
    // stays empty and the next row tries again with a new rig.
    if (!m_form) {
        m_rig = std::make_unique<Rig>();
        QVERIFY(m_rig->linked);
        m_form = startedWindow();
    }
    TForm19 &form = *m_form;
    // Every row sets all the inputs of the choice, since the shared window still holds those of
    // the row before.
    form.VerzeSwKXT->setChecked(newFirmware);
    form.Colortype->setItemIndex(colortype);
    form.ZrtrinPower = zrtrin;
    form.JasLED_Pc_Swich = brightness;
    form.VykonIR_Pc_Swich = lighting;
    form.ZpomalLED_Pc_Swich = slowChange;
    (run ? form.R_Power : form.R_Stadby)->setItemIndex(choice);
    // Cleared so that a code left by the previous row can't pass for the result of this one.
    form.WritedCom->clear();
    const int before = m_rig->sent().size();

    // The operation is called directly and not through a button, so the test itself has to claim
    // the port before it and release it afterwards.
    form.claimPort();
    form.runLightMode(run ? &TForm19::LightByRun : &TForm19::LightByPause);
    form.releasePort();
    QCOMPARE(form.WritedCom->text(), code);
    QCOMPARE(m_rig->sentSince(before),
             written ? QByteArrayList{code.toLatin1()} : QByteArrayList{});
}

// Releases the shared window first and then the rig whose connection it uses.
void LightsTest::cleanupTestCase() {
    m_form.reset();
    m_rig.reset();
}

// The tests click real widgets, so they need a full application object, unlike tests that run
// without a GUI.
QTEST_MAIN(LightsTest)
#include "test_lights.moc"

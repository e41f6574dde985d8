/*
 * Checks the functions that turn settings into the texts sent to the device, and the one that
 * turns such a text back into words. A frequency goes from value and unit to whole hundredths of a
 * hertz, is then raised if it is too low, and ends as decimal digits. Light settings become
 * two-digit codes, and an empty text means that no code fits the selection. The same two digits
 * can mean different things to old and new firmware, so reading them back needs to know which one
 * is meant. The functions are called with plain values and share no state here, so the tests can
 * run in any order.
 */
#include "device/Commands.h"

#include <QTest>

#include <cmath>

// A _data slot fills the table for the slot of the same name, which then runs once per row. The
// values of a row must follow the order and the exact types of the addColumn calls, which is why
// numbers are wrapped in qint64 and texts in QStringLiteral. A QFETCH must repeat the column's
// name and type.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void unitFactor_data();
    void unitFactor();
    void frequency_data();
    void frequency();
    void roundHalfEven_data();
    void roundHalfEven();
    void step_data();
    void step();
    void clampSweep_data();
    void clampSweep();
    void standbyCode_data();
    void standbyCode();
    void runCode_data();
    void runCode();
    void nightCode_data();
    void nightCode();
    void oldFirmwareCodes();
    void codeMeaning_data();
    void codeMeaning();
    void everyCodeSentHasAMeaning();
};

void CommandsTest::unitFactor_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("factor");
    QTest::newRow("Hz") << QStringLiteral("Hz") << 1.0;
    QTest::newRow("kHz") << QStringLiteral("kHz") << 1e3;
    QTest::newRow("MHz") << QStringLiteral("MHz") << 1e6;
    QTest::newRow("GHz") << QStringLiteral("GHz") << 1e9;
    // An unknown unit is not refused but counts as hertz, so a wrong letter case makes the value a
    // thousand times smaller.
    QTest::newRow("case matters") << QStringLiteral("khz") << 1.0;
    QTest::newRow("empty") << QString() << 1.0;
}

void CommandsTest::unitFactor() {
    QFETCH(QString, unit);
    QFETCH(double, factor);
    QCOMPARE(device::unitFactor(unit), factor);
}

// From a line's value and unit to the bytes of the main frequency.
void CommandsTest::frequency_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qint64>("encoded");
    QTest::addColumn<QByteArray>("wire");

    const QString hz = QStringLiteral("Hz");
    // The encoded number is in hundredths of a hertz: 728 Hz times 100 is 72800. The wire text is
    // the same number in decimal digits unless it is too low.
    QTest::newRow("728 Hz") << 728.0 << hz << qint64(72800) << QByteArray("72800");
    QTest::newRow("2.5 kHz") << 2.5 << QStringLiteral("kHz") << qint64(250000)
                             << QByteArray("250000");
    QTest::newRow("12.345 kHz") << 12.345 << QStringLiteral("kHz") << qint64(1234500)
                                << QByteArray("1234500");
    // MHz and GHz send the square root of the hertz.
    QTest::newRow("1 MHz") << 1.0 << QStringLiteral("MHz") << qint64(100000)
                           << QByteArray("100000");
    // 2.25 MHz is 2250000 Hz, its square root is 1500, and times 100 that gives 150000.
    QTest::newRow("2.25 MHz") << 2.25 << QStringLiteral("MHz") << qint64(150000)
                              << QByteArray("150000");
    // The root of 1000000000 is about 31622.7766, so the hundredths are 3162277.66 and round up to
    // 3162278.
    QTest::newRow("1 GHz") << 1.0 << QStringLiteral("GHz") << qint64(3162278)
                           << QByteArray("3162278");
    // Below 1.00 Hz the device gets 10.00 Hz.
    QTest::newRow("0.5 Hz") << 0.5 << hz << qint64(50) << QByteArray("1000");
    // The encoded value stays 99; only mainValue raises it, to 1000. The limit is 100, so the next
    // value up, 1.00 Hz, passes unchanged.
    QTest::newRow("0.990 Hz") << 0.99 << hz << qint64(99) << QByteArray("1000");
    QTest::newRow("0 Hz") << 0.0 << hz << qint64(0) << QByteArray("1000");
    QTest::newRow("1.00 Hz stays") << 1.0 << hz << qint64(100) << QByteArray("100");
    // Exact halves of a hundredth go to the even neighbour.
    QTest::newRow("1.125 Hz half down") << 1.125 << hz << qint64(112) << QByteArray("112");
    // 137.5 lies between 137 and 138 and goes to the even 138, while 112.5 above goes down to 112.
    // Both inputs are exact in binary, so the halves are true halves and not a product of earlier
    // rounding.
    QTest::newRow("1.375 Hz half up") << 1.375 << hz << qint64(138) << QByteArray("138");
    QTest::newRow("1.126 Hz") << 1.126 << hz << qint64(113) << QByteArray("113");
    // The lower-case m is not taken for MHz: the unit is unknown, the factor is 1, and no square
    // root is taken.
    QTest::newRow("unknown unit as Hz")
        << 728.0 << QStringLiteral("mHz") << qint64(72800) << QByteArray("72800");
}

void CommandsTest::frequency() {
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(qint64, encoded);
    QFETCH(QByteArray, wire);
    QCOMPARE(device::encodeFrequency(value, unit), encoded);
    // The run encodes by the line's multiplier: the same value, the same rounding.
    QCOMPARE(device::encodeFrequency(value, qint64(device::unitFactor(unit))), encoded);
    // The order matters: the low limit is applied to the encoded hundredths, before they become
    // text.
    QCOMPARE(device::wireText(device::mainValue(device::encodeFrequency(value, unit))), wire);
}

void CommandsTest::roundHalfEven_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("2.500001") << 2.500001 << qint64(3);
    QTest::newRow("2.499999") << 2.499999 << qint64(2);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.6") << -2.6 << qint64(-3);
    // The half goes to the even 2147483648, which no longer fits a signed 32-bit integer, so the
    // result must be 64 bits wide.
    QTest::newRow("large") << 2147483647.5 << qint64(2147483648);
    // Values no command can carry (a negative frequency's square root, a step beyond 64 bits).
    QTest::newRow("not a number") << std::nan("") << qint64(0);
    QTest::newRow("infinite") << HUGE_VAL << qint64(0);
    // The largest signed 64-bit value is about 9.22e18. Converting a larger double to an integer
    // is undefined in C++, so such input must be caught before the conversion; the agreed result
    // is 0, as for infinity and NaN.
    QTest::newRow("beyond 64 bits") << 1e19 << qint64(0);
    QTest::newRow("below 64 bits") << -1e19 << qint64(0);
}

void CommandsTest::roundHalfEven() {
    QFETCH(double, x);
    QFETCH(qint64, rounded);
    QCOMPARE(device::roundHalfEven(x), rounded);
}

// Steps are in hundredths of a hertz like the main frequency, with the same rounding of halves,
// but they follow their own rules for low values and large units.
void CommandsTest::step_data() {
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qint64>("encoded");
    const QString hz = QStringLiteral("Hz");
    QTest::newRow("0.5 Hz") << 0.5 << hz << qint64(50);
    QTest::newRow("0.01 Hz") << 0.01 << hz << qint64(1);
    // 0.001 Hz is 0.1 hundredths and would round to 0, which would leave the sweep standing still.
    // The smallest step sent for Hz is therefore 1, that is 0.01 Hz.
    QTest::newRow("0.001 Hz raised") << 0.001 << hz << qint64(1);
    QTest::newRow("0 Hz raised") << 0.0 << hz << qint64(1);
    QTest::newRow("1.125 Hz half") << 1.125 << hz << qint64(112);
    // Only Hz steps are raised; no unit takes the square root.
    QTest::newRow("0.001 kHz") << 0.001 << QStringLiteral("kHz") << qint64(100);
    QTest::newRow("0 kHz") << 0.0 << QStringLiteral("kHz") << qint64(0);
    // 2 MHz is 2000000 Hz, or 200000000 hundredths. The main frequency of the same unit would be
    // sent as a square root.
    QTest::newRow("2 MHz") << 2.0 << QStringLiteral("MHz") << qint64(200000000);
    QTest::newRow("0 MHz") << 0.0 << QStringLiteral("MHz") << qint64(0);
}

void CommandsTest::step() {
    QFETCH(double, step);
    QFETCH(QString, unit);
    QFETCH(qint64, encoded);
    QCOMPARE(device::encodeStep(step, unit), encoded);
}

// Values and limits are hundredths of a hertz. The result lies between low and high, and is never
// under 100.
void CommandsTest::clampSweep_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<int>("result");
    QTest::newRow("inside") << qint64(500) << qint64(200) << qint64(800) << 500;
    QTest::newRow("on low") << qint64(200) << qint64(200) << qint64(800) << 200;
    QTest::newRow("above high") << qint64(900) << qint64(200) << qint64(800) << 800;
    QTest::newRow("below low") << qint64(150) << qint64(200) << qint64(800) << 200;
    // -30 is below the low limit of 20, yet the result is 100 and not 20: the floor of 1.00 Hz
    // holds even when the limit is lower. Unlike mainValue, which jumps to 1000, it stops at 100.
    QTest::newRow("low below 1 Hz") << qint64(-30) << qint64(20) << qint64(800) << 100;
    QTest::newRow("inside but below 1 Hz") << qint64(60) << qint64(20) << qint64(800) << 100;
}

void CommandsTest::clampSweep() {
    QFETCH(qint64, value);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(int, result);
    QCOMPARE(device::clampSweep(value, low, high), result);
}

// The code is 20 plus the item with brightness control on and 25 plus the item with it off, so
// item 1 dim is 26. Items outside 0 to 2 give an empty text.
void CommandsTest::standbyCode_data() {
    QTest::addColumn<int>("rStadby");
    QTest::addColumn<bool>("jasLED");
    QTest::addColumn<QString>("code");
    QTest::newRow("0 bright") << 0 << true << QStringLiteral("20");
    QTest::newRow("1 bright") << 1 << true << QStringLiteral("21");
    QTest::newRow("2 bright") << 2 << true << QStringLiteral("22");
    QTest::newRow("0 dim") << 0 << false << QStringLiteral("25");
    QTest::newRow("1 dim") << 1 << false << QStringLiteral("26");
    QTest::newRow("2 dim") << 2 << false << QStringLiteral("27");
    QTest::newRow("none selected") << -1 << true << QString();
    QTest::newRow("3") << 3 << false << QString();
}

void CommandsTest::standbyCode() {
    QFETCH(int, rStadby);
    QFETCH(bool, jasLED);
    QFETCH(QString, code);
    QCOMPARE(device::standbyCode(rStadby, jasLED), code);
}

// The first two columns decide between constant light and blending, and the rest choose the code.
// Constant codes are 30 plus R_Power when bright and 40 plus R_Power when dim, so item 3 dim is
// 43. The slow-change column varies among the constant rows because it must not affect them.
void CommandsTest::runCode_data() {
    QTest::addColumn<int>("colortype");
    QTest::addColumn<bool>("zrtrin");
    QTest::addColumn<int>("rPower");
    QTest::addColumn<bool>("jasLED");
    QTest::addColumn<bool>("zpomalLED");
    QTest::addColumn<QString>("code");

    // Constant light: R_Power and brightness control pick the code.
    QTest::newRow("constant 0 bright") << 2 << false << 0 << true << true << QStringLiteral("30");
    QTest::newRow("constant 1 bright") << 2 << false << 1 << true << false << QStringLiteral("31");
    QTest::newRow("constant 2 bright") << 2 << false << 2 << true << true << QStringLiteral("32");
    QTest::newRow("constant 3 bright") << 2 << false << 3 << true << true << QStringLiteral("33");
    QTest::newRow("constant 4 bright") << 2 << false << 4 << true << true << QStringLiteral("34");
    QTest::newRow("constant 5 bright") << 2 << false << 5 << true << true << QStringLiteral("35");
    QTest::newRow("constant 0 dim") << 2 << false << 0 << false << true << QStringLiteral("40");
    QTest::newRow("constant 1 dim") << 2 << false << 1 << false << true << QStringLiteral("41");
    QTest::newRow("constant 2 dim") << 2 << false << 2 << false << false << QStringLiteral("42");
    QTest::newRow("constant 3 dim") << 2 << false << 3 << false << true << QStringLiteral("43");
    QTest::newRow("constant 4 dim") << 2 << false << 4 << false << true << QStringLiteral("44");
    QTest::newRow("constant 5 dim") << 2 << false << 5 << false << true << QStringLiteral("45");
    QTest::newRow("constant wins over Zrtrin")
        << 2 << true << 3 << true << true << QStringLiteral("33");
    // Colour type 0 leaves the choice to the program: a plain one gets constant light, a Zrtrin
    // one blends.
    QTest::newRow("predefined, plain program")
        << 0 << false << 1 << false << true << QStringLiteral("41");
    // Only type 0 follows the Zrtrin flag. With nothing selected, -1, the light stays constant
    // even for a Zrtrin program.
    QTest::newRow("none selected, Zrtrin")
        << -1 << true << 4 << true << true << QStringLiteral("34");

    // Blending: brightness control and slow colour change pick the code; R_Power is not used.
    QTest::newRow("blending bright slow")
        << 1 << false << 0 << true << true << QStringLiteral("50");
    QTest::newRow("blending bright fast")
        << 1 << false << 0 << true << false << QStringLiteral("51");
    QTest::newRow("blending dim slow") << 1 << false << 0 << false << true << QStringLiteral("52");
    QTest::newRow("blending dim fast") << 1 << false << 0 << false << false << QStringLiteral("53");
    QTest::newRow("predefined Zrtrin blends")
        << 0 << true << 2 << true << true << QStringLiteral("50");
    // Item 9 would give no code for constant light, but blending does not look at it. The code
    // starts at 50, with 2 added for dim and 1 for a fast change, so dim and fast is 53.
    QTest::newRow("blending ignores R_Power")
        << 1 << true << 9 << false << false << QStringLiteral("53");

    QTest::newRow("R_Power none selected") << 2 << false << -1 << true << true << QString();
    // The last valid item is 5; the next one gives an empty text rather than 46.
    QTest::newRow("R_Power 6") << 0 << false << 6 << false << true << QString();
}

void CommandsTest::runCode() {
    QFETCH(int, colortype);
    QFETCH(bool, zrtrin);
    QFETCH(int, rPower);
    QFETCH(bool, jasLED);
    QFETCH(bool, zpomalLED);
    QFETCH(QString, code);
    // The decision is made first and passed on as a flag, so each row tests both functions
    // together.
    const bool blending = device::isBlending(colortype, zrtrin);
    QCOMPARE(device::runCode(blending, rPower, jasLED, zpomalLED), code);
}

void CommandsTest::nightCode_data() {
    QTest::addColumn<int>("rNight");
    QTest::addColumn<QString>("code");
    QTest::newRow("0") << 0 << QStringLiteral("10");
    QTest::newRow("1") << 1 << QStringLiteral("11");
    QTest::newRow("2") << 2 << QStringLiteral("12");
    QTest::newRow("none selected") << -1 << QString();
    // 10 plus 3 would be 13, which is the end-of-run code, so the upper limit must hold.
    QTest::newRow("3") << 3 << QString();
}

void CommandsTest::nightCode() {
    QFETCH(int, rNight);
    QFETCH(QString, code);
    QCOMPARE(device::nightCode(rNight), code);
}

// Old firmware has a pair of codes for each switch, while the newer codes combine several settings
// in one. The numbers overlap: 22 turns the old light on but is a stand-by code for new firmware,
// and 33 and 44 are constant-light codes there.
void CommandsTest::oldFirmwareCodes() {
    QCOMPARE(device::oldLightCode(true), QStringLiteral("22"));
    QCOMPARE(device::oldLightCode(false), QStringLiteral("33"));
    QCOMPARE(device::oldBrightnessCode(true), QStringLiteral("66"));
    QCOMPARE(device::oldBrightnessCode(false), QStringLiteral("77"));
    QCOMPARE(device::oldSlowChangeCode(true), QStringLiteral("88"));
    QCOMPARE(device::oldSlowChangeCode(false), QStringLiteral("99"));
    QCOMPARE(device::oldRunCode(true), QStringLiteral("55"));
    QCOMPARE(device::oldRunCode(false), QStringLiteral("44"));
    QCOMPARE(device::endOfRunCode(), QStringLiteral("13"));
    QCOMPARE(device::maxCode(), QStringLiteral("98"));
}

// Two-digit texts are codes and longer numbers are frequencies in hundredths of a hertz. The two
// cannot collide, because a main frequency is never sent below 100.
void CommandsTest::codeMeaning_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("frequency") << QByteArray("72800") << true << QStringLiteral("728.00 Hz");
    QTest::newRow("lowest frequency") << QByteArray("100") << false << QStringLiteral("1.00 Hz");
    // The digits sent for 1 GHz read back as the root, 31622.78 Hz; nothing in the text tells that
    // a square root was taken.
    QTest::newRow("hundredths") << QByteArray("3162278") << false << QStringLiteral("31622.78 Hz");
    QTest::newRow("old 22") << QByteArray("22") << false << QStringLiteral("lighting on");
    QTest::newRow("new 22") << QByteArray("22") << true
                            << QStringLiteral("stand-by, R_Stadby item 2, brightness control on");
    QTest::newRow("old 12") << QByteArray("12") << false << QStringLiteral("stand-by");
    QTest::newRow("new 12") << QByteArray("12") << true
                            << QStringLiteral("night mode, R_Night item 2");
    QTest::newRow("old 55") << QByteArray("55") << false << QStringLiteral("run light: blending");
    QTest::newRow("new 52") << QByteArray("52") << true
                            << QStringLiteral("run light: blending, brightness control off, "
                                              "slow colour change on");
    QTest::newRow("new 41") << QByteArray("41") << true
                            << QStringLiteral(
                                   "run light: constant, R_Power item 1, brightness control off");
    QTest::newRow("new 13") << QByteArray("13") << true << QStringLiteral("end of run");
    // The light-mode operations send the newer stand-by codes to an old device too.
    QTest::newRow("old 20") << QByteArray("20") << false
                            << QStringLiteral("stand-by, R_Stadby item 0, brightness control on");
    QTest::newRow("old 19") << QByteArray("19") << false << QStringLiteral("unknown command");
    QTest::newRow("old 77") << QByteArray("77") << false
                            << QStringLiteral("brightness control off");
    QTest::newRow("new 77") << QByteArray("77") << true << QStringLiteral("unknown command");
    QTest::newRow("MAX old") << QByteArray("98") << false << QStringLiteral("MAX");
    QTest::newRow("MAX new") << QByteArray("98") << true << QStringLiteral("MAX");
    // The text must consist of digits alone; a known code after a letter is not picked out.
    QTest::newRow("echo text") << QByteArray("I55") << true << QStringLiteral("unknown command");
    QTest::newRow("one digit") << QByteArray("5") << true << QStringLiteral("unknown command");
    QTest::newRow("empty") << QByteArray() << false << QStringLiteral("unknown command");
}

void CommandsTest::codeMeaning() {
    QFETCH(QByteArray, command);
    QFETCH(bool, newFirmware);
    QFETCH(QString, meaning);
    QCOMPARE(device::codeMeaning(command, newFirmware), meaning);
}

// The simulator must be able to name everything the program can send.
void CommandsTest::everyCodeSentHasAMeaning() {
    const QString unknown = QStringLiteral("unknown command");
    QStringList newCodes = {device::endOfRunCode(), device::maxCode()};
    QStringList oldCodes = {device::oldStandbyCode()};
    for (bool on : {true, false}) {
        for (int i = 0; i < 3; ++i)
            newCodes << device::standbyCode(i, on) << device::nightCode(i);
        // Slow change is fixed here because constant codes do not depend on it. For the same
        // reason the blending calls below pass 0 for R_Power.
        for (int i = 0; i < 6; ++i)
            newCodes << device::runCode(false, i, on, true);
        for (bool slow : {true, false})
            newCodes << device::runCode(true, 0, on, slow);
        oldCodes << device::oldLightCode(on) << device::oldBrightnessCode(on)
                 << device::oldSlowChangeCode(on) << device::oldRunCode(on);
    }
    oldCodes << device::maxCode();
    // The loop runs twice and adds 3 stand-by, 6 constant and 2 blending codes each time, which
    // makes 22. The 3 night codes are added twice but count once in the set, and end of run and
    // MAX bring it to 27. A smaller number means that two settings share a code.
    QCOMPARE(QSet<QString>(newCodes.begin(), newCodes.end()).size(), 27);
    // The code is printed on failure, since the loop would not show otherwise which one has no
    // meaning.
    for (const QString &code : newCodes)
        QVERIFY2(device::codeMeaning(code.toLatin1(), true) != unknown, qPrintable(code));
    for (const QString &code : oldCodes)
        QVERIFY2(device::codeMeaning(code.toLatin1(), false) != unknown, qPrintable(code));
}

// No application object is created, as the functions under test work on plain values. The moc
// include is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(CommandsTest)
#include "test_commands.moc"

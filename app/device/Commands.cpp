/*
 * Turns frequencies, sweep steps and light settings into the values the device takes, and turns a
 * sent command back into words for logs. A frequency passes through encodeFrequency() and
 * roundHalfEven() to hundredths of a hertz, is brought into the sendable range by mainValue() or
 * clampSweep(), and becomes bytes in wireText(). Light settings become two-digit codes, and
 * endOfRunSequence() orders the codes that close a run together with their silences. The functions
 * keep no state between calls, so they need no call order. The meaning tables mirror the number
 * ranges of the code builders, so the two must change together.
 */
#include "device/Commands.h"

#include "platform/Pacing.h"

#include <algorithm>
#include <cmath>

namespace device {

namespace {

QString code(int value) {
    return QString::number(value);
}

bool allDigits(const QByteArray &text) {
    // std::all_of() is true for an empty range, so without the first test an empty command would
    // pass as a number.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Hundredths of a hertz as "728.00 Hz", on the digits so that any length is shown.
QString frequencyMeaning(const QByteArray &digits) {
    // Needs at least three digits, which codeMeaning() checks first: "72800" splits into "728" and
    // "00", and "005" into "0" and "05", shown as 0.05 Hz.
    QByteArray whole = digits.left(digits.size() - 2);
    // Stops at one digit so that a value below 1 Hz still shows a zero before the point.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove(0, 1);
    return QStringLiteral("%1.%2 Hz")
        .arg(QString::fromLatin1(whole), QString::fromLatin1(digits.right(2)));
}

QString brightness(bool on) {
    return on ? QStringLiteral("brightness control on") : QStringLiteral("brightness control off");
}

QString slowChange(bool on) {
    return on ? QStringLiteral("slow colour change on") : QStringLiteral("slow colour change off");
}

QString newFirmwareMeaning(int value) {
    // The item is the distance from the start of its range, the reverse of nightCode(),
    // standbyCode() and runCode(): 32 is R_Power item 2 with brightness control on, 42 the same
    // item with it off.
    if (value >= 10 && value <= 12)
        return QStringLiteral("night mode, R_Night item %1").arg(value - 10);
    if (value == 13) return QStringLiteral("end of run");
    if (value >= 20 && value <= 22)
        return QStringLiteral("stand-by, R_Stadby item %1, %2")
            .arg(value - 20)
            .arg(brightness(true));
    if (value >= 25 && value <= 27)
        return QStringLiteral("stand-by, R_Stadby item %1, %2")
            .arg(value - 25)
            .arg(brightness(false));
    if (value >= 30 && value <= 35)
        return QStringLiteral("run light: constant, R_Power item %1, %2")
            .arg(value - 30)
            .arg(brightness(true));
    if (value >= 40 && value <= 45)
        return QStringLiteral("run light: constant, R_Power item %1, %2")
            .arg(value - 40)
            .arg(brightness(false));
    // Undoes the sum in runCode(): 50 and 51 have brightness control on, and the even codes have
    // slow colour change on. So 52 means brightness control off, slow change on.
    if (value >= 50 && value <= 53)
        return QStringLiteral("run light: blending, %1, %2")
            .arg(brightness(value <= 51), slowChange(value % 2 == 0));
    if (value == 98) return QStringLiteral("MAX");
    return {};
}

QString oldFirmwareMeaning(int value) {
    switch (value) {
    case 22:
        return QStringLiteral("lighting on");
    case 33:
        return QStringLiteral("night mode");
    case 66:
        return brightness(true);
    case 77:
        return brightness(false);
    case 88:
        return slowChange(true);
    case 99:
        return slowChange(false);
    case 55:
        return QStringLiteral("run light: blending");
    case 44:
        return QStringLiteral("run light: constant light");
    case 12:
        return QStringLiteral("stand-by");
    case 98:
        return QStringLiteral("MAX");
    default:
        // Empty tells codeMeaning() that this set has no such code, so that it can try the newer
        // one.
        return {};
    }
}

} // namespace

qint64 roundHalfEven(long double x) {
    // What no command value can carry (the square root of a negative frequency, a step far
    // beyond 64 bits) encodes as 0, which plays as the lowest value.
    if (!std::isfinite(x)) return 0;
    long double result = std::floor(x);
    const long double fraction = x - result; // exact for every value a qint64 can hold
    // At exactly one half only an odd floor moves up: 2.5 stays at 2, 3.5 becomes 4, and -2.5 with
    // floor -3 becomes -2.
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(result, 2.0L) != 0.0L)) result += 1.0L;
    // Tested before the cast, because converting an out-of-range floating value to an integer is
    // undefined. The bounds differ because -2^63 fits a qint64 and 2^63 does not.
    if (result >= 0x1p63L || result < -0x1p63L) return 0;
    return static_cast<qint64>(result);
}

double unitFactor(const QString &unit) {
    if (unit == QLatin1String("kHz")) return 1000.0;
    if (unit == QLatin1String("MHz")) return 1000000.0;
    if (unit == QLatin1String("GHz")) return 1000000000.0;
    return 1.0;
}

// 728 Hz gives 72800 and 1 kHz gives 100000. 1 MHz also gives 100000, since the root of 1000000 is
// 1000, so the number alone does not tell which scale was used. A negative MHz value has no real
// root and ends as 0 in roundHalfEven().
qint64 encodeFrequency(long double value, const QString &unit) {
    const long double hertz = static_cast<long double>(unitFactor(unit)) * value;
    if (unit == QLatin1String("MHz") || unit == QLatin1String("GHz"))
        return roundHalfEven(std::sqrt(hertz) * 100.0L);
    return roundHalfEven(hertz * 100.0L);
}

qint64 encodeFrequency(long double value, qint64 multiplier) {
    const long double hertz = static_cast<long double>(multiplier) * value;
    if (multiplier >= 1000000) return roundHalfEven(std::sqrt(hertz) * 100.0L);
    return roundHalfEven(hertz * 100.0L);
}

// 99 becomes 1000 while 100 stays 100. The 0 that roundHalfEven() gives for values it cannot carry
// is raised here too.
int mainValue(qint64 encoded) {
    // 1000, not 100: a line below 1 Hz plays at 10 Hz.
    return encoded < 100 ? 1000 : static_cast<int>(encoded);
}

qint64 encodeStep(long double step, const QString &unit) {
    const long double minimumHzStep = 0.01; // the double the line parser would hold
    // Raised before scaling: a step of 0 Hz becomes 0.01 and encodes as 1, the smallest step that
    // still moves.
    if (unit == QLatin1String("Hz") && step < minimumHzStep) step = minimumHzStep;
    return roundHalfEven(static_cast<long double>(unitFactor(unit)) * step * 100.0L);
}

qint64 encodeStep(long double step, qint64 multiplier) {
    const long double minimumHzStep = 0.01;
    if (multiplier == 1 && step < minimumHzStep) step = minimumHzStep;
    return roundHalfEven(static_cast<long double>(multiplier) * step * 100.0L);
}

qint64 lowestSweepValue(qint64 low) {
    return std::max<qint64>(low, 100);
}

int clampSweep(qint64 value, qint64 low, qint64 high) {
    // In this order, so that a range with low above high still ends at low.
    if (value > high) value = high;
    // With low 50000 and high 40000, a value of 45000 is first cut to 40000 and then lifted to
    // 50000. The floor of 100 also wins over a high bound below it.
    return static_cast<int>(std::max(value, lowestSweepValue(low)));
}

QByteArray wireText(qint64 value) {
    return QByteArray::number(value);
}

bool isBlending(int colortype, bool zrtrinPower) {
    return colortype == 1 || (colortype == 0 && zrtrinPower);
}

QStringList endOfRunCodes(bool newFirmware, const QString &standby, bool lightingOn) {
    QStringList codes;
    // Taken from the paced sequence, so the plain list cannot differ from it in codes or order.
    for (const PacedCode &paced : endOfRunSequence(newFirmware, standby, lightingOn))
        codes.append(paced.code);
    return codes;
}

QList<PacedCode> endOfRunSequence(bool newFirmware, const QString &standby, bool lightingOn) {
    // The waits around the end's transactions: after each write the end's own wait (S), the
    // settle pause of the close, and between two transactions of a pair one more wait (W).
    constexpr int wait = 2 * platform::halfWaitMs, settle = platform::settlePauseMs,
                  endWait = platform::stopWaitMs;
    // The same three parts as withinPair, so both come to the same silence. The gap between the
    // pairs is shorter by one wait.
    constexpr int first = wait + settle + endWait;
    constexpr int withinPair = endWait + settle + wait;
    constexpr int betweenPairs = endWait + settle;
    if (!newFirmware) return {{oldStandbyCode(), first}, {oldStandbyCode(), withinPair}};
    QList<PacedCode> codes = {{endOfRunCode(), first}, {endOfRunCode(), withinPair}};
    // An empty stand-by code, which standbyCode() gives for an index outside its table, leaves
    // just the two end codes. With "21" and the lighting on the order is 13, 13, 21, 21.
    if (lightingOn && !standby.isEmpty())
        codes << PacedCode{standby, betweenPairs} << PacedCode{standby, withinPair};
    return codes;
}

QString standbyCode(int rStadby, bool jasLED) {
    if (rStadby < 0 || rStadby > 2) return {};
    // Item 1 gives 21 with brightness control on and 26 with it off.
    return code((jasLED ? 20 : 25) + rStadby);
}

QString runCode(bool blending, int rPower, bool jasLED, bool zpomalLED) {
    // Decided before rPower is checked, so a blending run has a code even with no R_Power item
    // selected. Both switches off gives 50 + 2 + 1 = 53.
    if (blending) return code(50 + (jasLED ? 0 : 2) + (zpomalLED ? 0 : 1));
    if (rPower < 0 || rPower > 5) return {};
    return code((jasLED ? 30 : 40) + rPower);
}

QString nightCode(int rNight) {
    if (rNight < 0 || rNight > 2) return {};
    return code(10 + rNight);
}

QString oldLightCode(bool on) {
    return on ? QStringLiteral("22") : QStringLiteral("33");
}

QString oldBrightnessCode(bool on) {
    return on ? QStringLiteral("66") : QStringLiteral("77");
}

QString oldSlowChangeCode(bool on) {
    return on ? QStringLiteral("88") : QStringLiteral("99");
}

QString oldRunCode(bool blending) {
    return blending ? QStringLiteral("55") : QStringLiteral("44");
}

QString oldStandbyCode() {
    return QStringLiteral("12");
}

QString endOfRunCode() {
    return QStringLiteral("13");
}

QString maxCode() {
    return QStringLiteral("98");
}

QString codeMeaning(const QByteArray &command, bool newFirmware) {
    // Length separates the two kinds of command: mainValue() and clampSweep() have a floor of 100,
    // hence three digits, while light codes have two.
    if (allDigits(command) && command.size() >= 3) return frequencyMeaning(command);
    if (allDigits(command) && command.size() == 2) {
        const int value = command.toInt();
        // The light-mode operations choose their codes from the newer set in both modes, so
        // an old-firmware device also sees those.
        const QString meaning = newFirmware ? newFirmwareMeaning(value) : oldFirmwareMeaning(value);
        if (!meaning.isEmpty()) return meaning;
        // The old set goes first, so "22" reads as "lighting on" there, while "31", which the old
        // set lacks, is explained from the newer one.
        if (!newFirmware && !newFirmwareMeaning(value).isEmpty()) return newFirmwareMeaning(value);
    }
    return QStringLiteral("unknown command");
}

} // namespace device

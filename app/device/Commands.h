#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The device's command vocabulary as values: frequency encoding and the choice of control codes.
// Nothing here touches the port.
namespace device {

// Rounds to the nearest integer, halves to the even neighbour, whatever the FPU's rounding mode.
qint64 roundHalfEven(long double x);

// Unit factor `HzkHz`: "Hz" 1, "kHz" 1000, "MHz" 1e6, "GHz" 1e9, compared case included.
// Any other text counts as Hz (factor 1).
double unitFactor(const QString &unit);

// A frequency in hundredths of a hertz. Hz and kHz scale linearly; for MHz and GHz the value
// is the square root of the frequency in hertz.
qint64 encodeFrequency(long double value, const QString &unit);
// The same with the line's unit multiplier `HzkHz` (1, 1000, 1e6, 1e9; 0 before any line named
// a known unit, which encodes every frequency as 0).
qint64 encodeFrequency(long double value, qint64 multiplier);

// `FrqCOMHM`: an encoded frequency below 1.00 Hz is sent as 10.00 Hz.
int mainValue(qint64 encoded);

// `SunCOM`: a sweep step in hundredths of a hertz, never square-rooted. In Hz a step below
// 0.01 is raised to 0.01 so that a sweep always moves.
qint64 encodeStep(long double step, const QString &unit);
qint64 encodeStep(long double step, qint64 multiplier);

// The lowest value a sweep with lower bound `low` sends: the bound, but never below 100
// (1.00 Hz).
qint64 lowestSweepValue(qint64 low);

// `FrqCOMInt`: a sweep value kept within [low, high], then at least 100 (1.00 Hz).
int clampSweep(qint64 value, qint64 low, qint64 high);

// The bytes sent for a frequency: decimal, no leading zeros.
QByteArray wireText(qint64 value);

// New-firmware light codes. An item index outside its table gives an empty string: no code
// (a radio group whose stored index is below 0 has no choice selected).

// A run is blending when `Colortype` is 1, or 0 (predefined) with a Zrtrin program.
bool isBlending(int colortype, bool zrtrinPower);
// Stand-by code from `R_Stadby` (0..2): "20".."22" with brightness control on, else "25".."27".
QString standbyCode(int rStadby, bool jasLED);
// Run code. Blending: "50".."53" from brightness control and slow colour change (`rPower` is
// not used). Otherwise from `R_Power` (0..5): "30".."35" with brightness control on, else
// "40".."45".
QString runCode(bool blending, int rPower, bool jasLED, bool zpomalLED);
// Night code from `R_Night` (0..2): "10".."12".
QString nightCode(int rNight);

// Old-firmware codes: each switch has an on and an off code.
QString oldLightCode(bool on);      // "22" lighting on, "33" night mode
QString oldBrightnessCode(bool on); // "66" / "77"
QString oldSlowChangeCode(bool on); // "88" / "99"
QString oldRunCode(bool blending);  // "55" blending, "44" constant light
QString oldStandbyCode();           // "12"

QString endOfRunCode(); // "13", new firmware
// What the end of a run tells the device, in order: the new firmware's end code twice, then
// its stand-by light twice (`standby`, the code LightByPause chooses; nothing while the
// lighting is off or the code is empty); the old firmware's stand-by code twice.
QStringList endOfRunCodes(bool newFirmware, const QString &standby, bool lightingOn);
// A code with the silence the device hears before it, in nominal milliseconds: the device
// tells commands apart by that silence.
struct PacedCode {
    QString code;
    int silenceBeforeMs = 0;
    friend bool operator==(const PacedCode &, const PacedCode &) = default;
};
// The same codes with the silences the end of a run keeps: before the first, a command's own
// wait, the port's settle pause and the end's wait (2800 ms); then the waits and settle
// pauses between the end's transactions.
QList<PacedCode> endOfRunSequence(bool newFirmware, const QString &standby, bool lightingOn);
QString maxCode(); // "98", both firmwares

// A short English meaning of a command, for logs. The two firmwares reuse some codes ("22" is
// "lighting on" for the old one and a stand-by light for the new one), hence the flag.
QString codeMeaning(const QByteArray &command, bool newFirmware);

} // namespace device

// The three light switches and the light-mode operations that every run uses.
#include "shell/Unit19.h"

#include "device/Commands.h"
#include "platform/Waits.h"
#include "shell/Controls.h"

#include <QScopeGuard>

// Starts an operation and waits until it reports its end through Dododo. The flag is cleared
// before the call, because LightByPause and LightByRun set it before they return; clearing it
// afterwards would lose that signal and the wait would not end.
void TForm19::runLightMode(void (TForm19::*operation)()) {
    Dododo = false;
    (this->*operation)();
    platform::waitUntil([this] { return Dododo; });
}

void TForm19::LightByPause() {
    const QString code = device::standbyCode(R_Stadby->itemIndex(), JasLED_Pc_Swich);
    if (!code.isEmpty()) {
        // In night mode the lighting stays off; the label remembers the code for later.
        if (VykonIR_Pc_Swich) sendCommand(code);
        WritedCom->setText(code);
    }
    // Set even when no item is selected and no code went out, since runLightMode waits for it
    // either way.
    Dododo = true;
}

void TForm19::LightByRun() {
    const bool blending = device::isBlending(Colortype->itemIndex(), ZrtrinPower);
    const QString code =
        device::runCode(blending, R_Power->itemIndex(), JasLED_Pc_Swich, ZpomalLED_Pc_Swich);
    if (!code.isEmpty()) {
        if (VykonIR_Pc_Swich) sendCommand(code);
        WritedCom->setText(code);
    }
    TimenZapsat();
    // The end is reported only once both timers have stopped, so whoever waits on Dododo does not
    // go on before that.
    platform::waitUntil([this] { return !Timer3.isActive() && !Timer5.isActive(); });
    Dododo = true;
}

void TForm19::lightTransaction(const QString &code, bool echo) {
    claimPort();
    // With an empty code nothing is sent, but the port is still claimed and released as a pair.
    if (!code.isEmpty()) sendCommand(code);
    // The echo overwrites WritedCom, for example with "I22". New-firmware calls pass false,
    // because there the label holds the code that switching the lighting back on sends.
    if (echo) WritedCom->setText(QLatin1Char('I') + code);
    TimenZapsatPul();
    releasePort();
}

// The light code the device should show now: stand-by while no program runs, the run's
// light mode during a run.
void TForm19::lightModeTransaction() {
    claimPort();
    // An enabled Konec is taken as the sign that no program runs.
    runLightMode(Konec->isEnabled() ? &TForm19::LightByPause : &TForm19::LightByRun);
    TimenZapsatPul();
    releasePort();
}

const char *TForm19::switchName(LightSwitch which, bool duringRun) {
    switch (which) {
    case LightSwitch::Brightness:
        return duringRun ? "JasLED_Pom" : "JasLED";
    case LightSwitch::Lighting:
        return duringRun ? "VykonIR_Pom" : "VykonIR";
    case LightSwitch::SlowChange:
        // Leaves the switch so that the last return serves this case and every path returns a
        // name.
        break;
    }
    return duringRun ? "ZpomalLED_Pom" : "ZpomalLED";
}

void TForm19::switchLight(LightSwitch which) {
    // Hidden while the click is handled; the guard below shows them again on the early return too.
    setVisibleAll(false, JasLED, VykonIR, ZpomalLED);
    const auto showAgain = qScopeGuard([this] { setVisibleAll(true, JasLED, VykonIR, ZpomalLED); });
    // Another operation's transaction is pacing the device: the click changes nothing.
    if (Timer2.isActive() || Timer6.isActive()) return;
    whenPortFree(switchName(which, false), [this, which] { switchLightNow(which); });
}

void TForm19::switchLightNow(LightSwitch which) {
    platform::waitUntil([this] {
        return !Timer1.isActive() && !Timer3.isActive() && !Timer4.isActive() && !Timer5.isActive();
    });

    bool &flag = which == LightSwitch::Brightness ? JasLED_Pc_Swich
                 : which == LightSwitch::Lighting ? VykonIR_Pc_Swich
                                                  : ZpomalLED_Pc_Swich;
    QLabel *state = which == LightSwitch::Brightness ? JasLED_Pc_Zn
                    : which == LightSwitch::Lighting ? VykonIR_Pc_Zn
                                                     : ZpomalLED_Pc_Zn;
    // Flipped before any code is chosen: the codes below, and those LightByPause and LightByRun
    // pick, are built from the new state.
    flag = !flag;
    showPicture(state, flag ? QStringLiteral("4GREEN.jpg") : QStringLiteral("1RED.jpg"));

    const bool newFirmware = VerzeSwKXT->isChecked();
    switch (which) {
    // With the new firmware, switching off sends the night code without touching WritedCom, so the
    // remembered light code is still there for switching on.
    case LightSwitch::Lighting:
        if (!newFirmware)
            lightTransaction(device::oldLightCode(flag), true);
        else if (!flag)
            lightTransaction(device::nightCode(R_Night->itemIndex()), false);
        else
            // The code remembered while the lighting was off takes effect now, as shown.
            lightTransaction(WritedCom->text(), false);
        break;
    case LightSwitch::Brightness:
        if (!newFirmware) {
            lightTransaction(device::oldBrightnessCode(flag), true);
            TimenZapsatPul();
            break;
        }
        // Reached only with the new firmware, where both switches are carried out by choosing the
        // whole light code again from the current flags.
        [[fallthrough]];
    case LightSwitch::SlowChange:
        if (!newFirmware) {
            lightTransaction(device::oldSlowChangeCode(flag), false);
            TimenZapsatPul();
            lightTransaction(device::oldSlowChangeCode(flag), false);
        } else {
            lightModeTransaction();
            TimenZapsatPul();
            lightModeTransaction();
        }
        break;
    }
}

// Uses the "_Pom" names, which keep the request apart from the plain switch that switchLight asks
// for later on the same path.
void TForm19::switchLightDuringRun(LightSwitch which) {
    whenPortFree(switchName(which, true), [this, which] { switchLightDuringRunNow(which); });
}

void TForm19::switchLightDuringRunNow(LightSwitch which) {
    setVisibleAll(true, StopPrekryv, PausePrekryv);
    setVisibleAll(false, JasLED_Pom, VykonIR_Pom, ZpomalLED_Pom, JasLED, VykonIR, ZpomalLED);
    platform::processPendingEvents();
    // Pause works as a toggle, so this remembers whether the run was playing; a run that was
    // already paused is not resumed at the end.
    const bool wasPlaying = !paused();
    if (wasPlaying) {
        Pause->click();
        TimenZapsatPul();
        TimenZapsatPul();
    }
    // Asked again, because the click above may have changed the state; the port is closed only
    // when the run is really paused.
    if (paused()) {
        TimenZapsatPul();
        VaComm1.close();
        PortOpen->setChecked(false);
    }
    switchLight(which);
    // The run resumes only after the switch's own pacing has ended, the same two timers that make
    // switchLight ignore a click.
    platform::waitUntil([this] { return !Timer2.isActive() && !Timer6.isActive(); });
    if (wasPlaying) Pause->click();
    setVisibleAll(true, JasLED_Pom, VykonIR_Pom, ZpomalLED_Pom);
    setVisibleAll(false, StopPrekryv, PausePrekryv);
}

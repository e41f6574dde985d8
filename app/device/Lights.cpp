// The three light switches and the light-mode operations that every run uses.
#include "shell/Unit19.h"

#include "device/Commands.h"
#include "platform/Waits.h"
#include "shell/Controls.h"

#include <QScopeGuard>

#include <array>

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

// The run's light mode, or the stand-by light.
void TForm19::lightModeTransaction(bool runLight) {
    claimPort();
    runLightMode(runLight ? &TForm19::LightByRun : &TForm19::LightByPause);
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

void TForm19::showSwitchesWaiting() {
    const auto waiting = [this](const char *name) {
        for (const QList<WaitingSender> *queue : {&m_waitingSenders, &m_waitingForRun})
            for (const WaitingSender &sender : *queue)
                if (qstrcmp(sender.name, name) == 0) return true;
        return false;
    };
    const std::pair<LightSwitch, std::array<QPushButton *, 2>> switches[] = {
        {LightSwitch::Brightness, {JasLED, JasLED_Pom}},
        {LightSwitch::Lighting, {VykonIR, VykonIR_Pom}},
        {LightSwitch::SlowChange, {ZpomalLED, ZpomalLED_Pom}}};
    for (const auto &[which, buttons] : switches) {
        const bool held = waiting(switchName(which, true)) || waiting(switchName(which, false));
        for (QPushButton *button : buttons) {
            button->setDown(held);
            if (held)
                button->setCursor(Qt::BusyCursor);
            else
                button->unsetCursor();
        }
    }
}

void TForm19::lightSwitchClicked(LightSwitch which) {
    // A click that must wait for the port shows at once: its switch stays pressed until its
    // turn comes.
    const auto shown = qScopeGuard([this] { showSwitchesWaiting(); });
    switch (m_run.meaning(playback::RunInput::LightSwitch, playopakTl)) {
    case playback::RunMeaning::Switch:
        switchLight(which);
        break;
    case playback::RunMeaning::SwitchDuringRun:
        whenPortFree(switchName(which, true), [this, which] {
            showSwitchesWaiting();
            // The run may have moved on while the switch waited for the port.
            if (m_run.meaning(playback::RunInput::LightSwitch, playopakTl) ==
                playback::RunMeaning::SwitchDuringRun)
                switchLightDuringRunNow(which);
            else
                lightSwitchClicked(which);
        });
        break;
    case playback::RunMeaning::WaitTurn:
        whenRunSettled(switchName(which, false), [this, which] {
            showSwitchesWaiting();
            lightSwitchClicked(which);
        });
        break;
    default:
        break;
    }
}

void TForm19::switchLight(LightSwitch which) {
    ++m_lightChanging;
    showRunState();
    const auto showAgain = qScopeGuard([this] {
        --m_lightChanging;
        showRunState();
    });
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
    flag = !flag;
    showPicture(state, flag ? QStringLiteral("4GREEN.jpg") : QStringLiteral("1RED.jpg"));
    // The switch's transactions are one turn at the port: a Play clicked meanwhile starts its
    // run after them, not between the two codes of a pair.
    holdPortTurn();
    const auto turnOver = qScopeGuard([this] { passPortTurn(); });
    // The light the device should show now: the run's while it plays a run, stand-by
    // otherwise; chosen once, so both codes of a pair are the same.
    const bool runLight = m_run.deviceInRun();

    const bool newFirmware = VerzeSwKXT->isChecked();
    switch (which) {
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
        [[fallthrough]];
    case LightSwitch::SlowChange:
        if (!newFirmware) {
            lightTransaction(device::oldSlowChangeCode(flag), false);
            TimenZapsatPul();
            lightTransaction(device::oldSlowChangeCode(flag), false);
        } else {
            lightModeTransaction(runLight);
            TimenZapsatPul();
            lightModeTransaction(runLight);
        }
        break;
    }
}

void TForm19::switchLightDuringRunNow(LightSwitch which) {
    setVisibleAll(true, StopPrekryv, PausePrekryv);
    ++m_lightChanging;
    showRunState();
    const auto done = qScopeGuard([this] {
        --m_lightChanging;
        showRunState();
        setVisibleAll(false, StopPrekryv, PausePrekryv);
    });
    platform::processPendingEvents();
    const bool wasPlaying = !paused();
    if (wasPlaying) {
        Pause->click();
        TimenZapsatPul();
        TimenZapsatPul();
    }
    if (paused()) {
        TimenZapsatPul();
        VaComm1.close();
        PortOpen->setChecked(false);
    }
    switchLight(which);
    platform::waitUntil([this] { return !Timer2.isActive() && !Timer6.isActive(); });
    // Resumed only when the run is still held by this pause: a Stop meanwhile ended it.
    if (wasPlaying && paused()) Pause->click();
}

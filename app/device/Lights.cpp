// The light-mode operations that every run and the start-up use.
#include "shell/Unit19.h"

#include "device/Commands.h"

void TForm19::LightByPause() {
    const QString code = device::standbyCode(R_Stadby->itemIndex(), JasLED_Pc_Swich);
    if (!code.isEmpty()) {
        // In night mode the lighting stays off; the label remembers the code for later.
        if (VykonIR_Pc_Swich) sendCommand(code);
        WritedCom->setText(code);
    }
    Dododo = true;
}

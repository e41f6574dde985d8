// The settings panel and the port number panel.
#include "shell/Unit19.h"

#include "device/Commands.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Controls.h"
#include "shell/Settings.h"

#include <QScopeGuard>

#include <array>

namespace {

// Checked creates the flag file, unchecked deletes it.
void storeFlag(const QString &name, bool on) {
    const QString path = shell::settingsFile(name);
    if (on)
        platform::createFlag(path);
    else
        platform::removeFile(path);
}

} // namespace

void TForm19::loadLightSettings() {
    const auto stored = shell::storedLightSettings();
    if (!stored) return;
    RadioGroup *const groups[] = {R_Night, R_Stadby, R_Power};
    for (int i = 0; i < 3; ++i)
        groups[i]->setItemIndex(
            shell::radioIndexFromSetting((*stored)[std::size_t(i)], groups[i]->count()));
}

QString TForm19::storedPortNumberText() const {
    const QString path = shell::settingsFile(shell::portNumberFile);
    return platform::fileExists(path) ? platform::readLines(path).value(0) : QString();
}

void TForm19::SettingClick() {
    if (!m_run.idle()) return; // a program is running
    Setting->setVisible(false);
    setVisibleAll(true, PanelSettig, PanelSettigCOM);
    Panel8->setVisible(VerzeSwKXT->isChecked());
    CloseByStop->setChecked(platform::fileExists(shell::settingsFile(shell::closeAfterRunFlag)));
    VisVOV->setChecked(platform::fileExists(shell::settingsFile(shell::databaseButtonFlag)));
    OpakVSEZ->setChecked(platform::fileExists(shell::settingsFile(shell::repeatAllFlag)));
    COM_Nr->setText(storedPortNumberText());
    loadLightSettings();
}

// A save tells the device the new light settings, so it waits for the port like any sender.
void TForm19::SettSaveClick() {
    whenPortFree("SettSave", [this] { saveSettingsPanel(); });
}

void TForm19::saveSettingsPanel() {
    // Hidden while saving so that it cannot be pressed twice; back whatever happens.
    SettSave->setVisible(false);
    const auto showAgain = qScopeGuard([this] { SettSave->setVisible(true); });
    const bool fullPanel = PanelSettig->isVisibleTo(this);
    // A settings file the disk refuses keeps what it held; the panel stays open, so that the
    // user can try again or close it.
    try {
        saveSettings(fullPanel);
    } catch (const platform::IoError &error) {
        platform::dialogs().message(platform::failedSaveText(error));
        return;
    }
    OpenSBZ->setVisible(platform::fileExists(shell::settingsFile(shell::databaseButtonFlag)));
    const bool repeatAll = platform::fileExists(shell::settingsFile(shell::repeatAllFlag));
    setVisibleAll(repeatAll, Kikratebar, Kolikrate);
    if (!fullPanel) {
        // The port number panel alone follows a port error: start again on the new port.
        KonecClick();
        return;
    }
    closeSettingsPanel();
}

void TForm19::saveSettings(bool fullPanel) {
    if (fullPanel) {
        if (VerzeSwKXT->isChecked()) {
            platform::writeLines(shell::settingsFile(shell::lightSettingsFile),
                                 {QString::number(R_Night->itemIndex()),
                                  QString::number(R_Stadby->itemIndex()),
                                  QString::number(R_Power->itemIndex()), QString(), QString(),
                                  QString(), QString()});
            // During a run the device keeps the run's light; the run's end sends the new
            // stand-by light.
            if (!m_run.deviceInRun()) {
                claimPort();
                runLightMode(&TForm19::LightByPause);
                TimenZapsatPul();
                releasePort();
            }
        } else {
            platform::removeFile(shell::settingsFile(shell::lightSettingsFile));
        }
        storeFlag(shell::databaseButtonFlag, VisVOV->isChecked());
        storeFlag(shell::repeatAllFlag, OpakVSEZ->isChecked());
        storeFlag(shell::closeAfterRunFlag, CloseByStop->isChecked());
    }
    const QString portNumber = COM_Nr->text();
    if (portNumber != shell::serviceCode()) {
        const QString path = shell::settingsFile(shell::portNumberFile);
        if (portNumber.size() == 1 || portNumber.size() == 2)
            platform::writeLines(path, {portNumber});
        else
            platform::removeFile(path); // the next start uses port 3
    }
}

void TForm19::CloseSettClick() {
    if (!PanelSettig->isVisibleTo(this)) {
        KonecClick();
        return;
    }
    closeSettingsPanel();
}

void TForm19::closeSettingsPanel() {
    Setting->setVisible(true);
    setVisibleAll(false, PanelSettig, PanelSettigCOM);
}

void TForm19::VerzeSwKXTClick() {
    try {
        storeFlag(shell::newFirmwareFlag, VerzeSwKXT->isChecked());
    } catch (const platform::IoError &error) {
        // The box shows what the flag file says, which is what the next start will use.
        VerzeSwKXT->setChecked(!VerzeSwKXT->isChecked());
        platform::dialogs().message(platform::failedSaveText(error));
    }
    Panel8->setVisible(VerzeSwKXT->isChecked());
}

void TForm19::C_MaxClick() {
    whenPortFree("C_Max", [this] {
        claimPort();
        sendCommand(device::maxCode());
        WritedCom->setText(QStringLiteral("MAX"));
        TimenZapsatPul();
        releasePort();
    });
}

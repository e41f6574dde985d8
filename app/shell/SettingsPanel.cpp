// The settings panel and the port number panel.
#include "Unit19.h"

#include "Dialogs.h"
#include "Errors.h"
#include "Files.h"
#include "Waits.h"
#include "device/Commands.h"
#include "shell/Controls.h"
#include "shell/Settings.h"

#include <QScopeGuard>

#include <array>

namespace {

const QString lightSettingsFile = QStringLiteral("KXT_Sett.dat");

// Checked creates the flag file, unchecked deletes it.
void storeFlag(const QString &name, bool on) {
    const QString path = settings::file(name);
    if (on)
        host::createFlag(path);
    else
        host::removeFile(path);
}

} // namespace

void TForm19::loadLightSettings() {
    const QString path = settings::file(lightSettingsFile);
    const auto stored = settings::readSetting(path, [&path] {
        const QStringList lines = host::readLines(path);
        return std::array{host::parseInt(lines.value(0), path),
                          host::parseInt(lines.value(1), path),
                          host::parseInt(lines.value(2), path)};
    });
    if (!stored) return;
    RadioGroup *const groups[] = {R_Night, R_Stadby, R_Power};
    for (int i = 0; i < 3; ++i)
        groups[i]->setItemIndex(
            settings::radioIndexFromSetting((*stored)[std::size_t(i)], groups[i]->count()));
}

QString TForm19::storedPortNumberText() const {
    const QString path = settings::file(settings::portNumberFile);
    return host::fileExists(path) ? host::readLines(path).value(0) : QString();
}

void TForm19::SettingClick() {
    if (!Konec->isEnabled()) return; // a program is running
    Setting->setVisible(false);
    setVisibleAll(true, PanelSettig, PanelSettigCOM);
    Panel8->setVisible(VerzeSwKXT->isChecked());
    CloseByStop->setChecked(host::fileExists(settings::file(settings::closeAfterRunFlag)));
    VisVOV->setChecked(host::fileExists(settings::file(settings::databaseButtonFlag)));
    OpakVSEZ->setChecked(host::fileExists(settings::file(settings::repeatAllFlag)));
    COM_Nr->setText(storedPortNumberText());
    loadLightSettings();
}

void TForm19::SettSaveClick() {
    // Hidden while saving so that it cannot be pressed twice; back whatever happens.
    SettSave->setVisible(false);
    const auto showAgain = qScopeGuard([this] { SettSave->setVisible(true); });
    const bool fullPanel = PanelSettig->isVisibleTo(this);
    // A settings file the disk refuses keeps what it held; the panel stays open, so that the
    // user can try again or close it.
    try {
        saveSettings(fullPanel);
    } catch (const host::IoError &error) {
        host::dialogs().message(host::failedSaveText(error));
        return;
    }
    OpenSBZ->setVisible(host::fileExists(settings::file(settings::databaseButtonFlag)));
    const bool repeatAll = host::fileExists(settings::file(settings::repeatAllFlag));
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
            host::writeLines(settings::file(lightSettingsFile),
                             {QString::number(R_Night->itemIndex()),
                              QString::number(R_Stadby->itemIndex()),
                              QString::number(R_Power->itemIndex()), QString(), QString(),
                              QString(), QString()});
            claimPort();
            runLightMode(&TForm19::LightByPause);
            TimenZapsatPul();
            releasePort();
        } else {
            host::removeFile(settings::file(lightSettingsFile));
        }
        storeFlag(settings::databaseButtonFlag, VisVOV->isChecked());
        storeFlag(settings::repeatAllFlag, OpakVSEZ->isChecked());
        storeFlag(settings::closeAfterRunFlag, CloseByStop->isChecked());
    }
    const QString portNumber = COM_Nr->text();
    if (portNumber != settings::serviceCode()) {
        const QString path = settings::file(settings::portNumberFile);
        if (portNumber.size() == 1 || portNumber.size() == 2)
            host::writeLines(path, {portNumber});
        else
            host::removeFile(path); // the next start uses port 3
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
        storeFlag(settings::newFirmwareFlag, VerzeSwKXT->isChecked());
    } catch (const host::IoError &error) {
        // The box shows what the flag file says, which is what the next start will use.
        VerzeSwKXT->setChecked(!VerzeSwKXT->isChecked());
        host::dialogs().message(host::failedSaveText(error));
    }
    Panel8->setVisible(VerzeSwKXT->isChecked());
}

void TForm19::C_MaxClick() {
    claimPort();
    sendCommand(device::maxCode());
    WritedCom->setText(QStringLiteral("MAX"));
    TimenZapsatPul();
    releasePort();
}

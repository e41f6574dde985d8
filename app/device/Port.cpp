// The port transaction, the pacing waits and what happens when the link fails.
#include "shell/Unit19.h"

#include "device/PortNumber.h"
#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Settings.h"

#include <QScopedValueRollback>

#include <cstdio>

void TForm19::ZapsatCOM() {
    platform::waitTimer(TimerCOM);
}

void TForm19::TimenZapsat1() {
    platform::waitTimer(Timer1);
}

// A pacing wait in parts: each part shows its lamp and runs its own timer; the link
// lamp is green again afterwards.
void TForm19::pacedWait(std::initializer_list<std::pair<QTimer *, const char *>> parts) {
    for (const auto &[timer, lamp] : parts) {
        showPicture(COMconct, QString::fromLatin1(lamp));
        platform::waitTimer(*timer);
    }
    showPicture(COMconct, QStringLiteral("4GREEN.jpg"));
}

void TForm19::TimenZapsat() {
    pacedWait({{&Timer3, "2ORANGE.jpg"}, {&Timer5, "1RED.jpg"}});
}

void TForm19::TimenZapsatPul() {
    pacedWait({{&Timer2, "1RED.jpg"}, {&Timer6, "2ORANGE.jpg"}});
}

void TForm19::TimenZapsatSTOP() {
    pacedWait({{&Timer4, "2ORANGE.jpg"}});
}

void TForm19::claimPort(bool waitWhileBusy) {
    if (waitWhileBusy)
        while (PortOpen->isChecked())
            ZapsatCOM();
    PortOpen->setChecked(true);
    VaComm1.open();
}

// Commands are 8-bit text; a resent label goes out exactly as it shows.
void TForm19::sendCommand(const QString &command) {
    VaComm1.write(platform::toCodePage(command));
}

void TForm19::releasePort() {
    // The settle pause inside close() serves the window like a pacing wait: a click or a tick
    // that arrives during it is handled at once, nested, never queued or lost. PortOpen stays
    // checked until close() returns, but claimPort() does not wait for it (a nested handler
    // cannot wait for the one it interrupts); a sender among those handlers is held by the
    // port object instead, which opens only once the pause is over.
    VaComm1.close();
    PortOpen->setChecked(false);
    // Another handler, run during one of the waits, may have claimed the port meanwhile.
    while (PortOpen->isChecked())
        ZapsatCOM();
}

void TForm19::HandleException(const std::exception &error) {
    if (!dynamic_cast<const platform::PortError *>(&error)) {
        // Only port errors are reported; anything else just ends the handler it came from.
        std::fprintf(stderr, "dropped error: %s\n", error.what());
        return;
    }
    const auto &portError = static_cast<const platform::PortError &>(error);
    // The catalogue's text stays exact; why and what to do go into the box's details.
    const QString details = QString::fromStdString(portError.details());
    std::fprintf(stderr, "port error: %s\n", error.what());
    if (!details.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(details));
    if (Staruji) {
        if (platform::dialogs().confirm(FATisk(905), details)) {
            COM_Nr->setText(storedPortNumberText());
            PanelSettigCOM->setVisible(true);
            return;
        }
    } else {
        platform::dialogs().message(FATisk(902), details);
    }
    StopClick();
    KonecClick();
}

void TForm19::COM_NrKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) COM_NrExit();
}

void TForm19::COM_NrExit() {
    // The message box takes the focus away from the field; that must not check it twice.
    if (m_checkingPortNumber) return;
    const QScopedValueRollback<bool> checking(m_checkingPortNumber, true);
    const auto check = device::checkPortNumberText(COM_Nr->text(), shell::serviceCode());
    C_Max->setVisible(check == device::PortNumberText::ServiceCode);
    if (check == device::PortNumberText::Invalid) {
        platform::dialogs().message(FATisk(122));
        COM_Nr->clear();
        COM_Nr->setFocus();
    }
}

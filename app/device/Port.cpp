// The port transaction, the pacing waits and what happens when the link fails.
#include "shell/Unit19.h"

#include "device/PortNumber.h"
#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Waits.h"
#include "shell/Settings.h"

#include <QScopedValueRollback>
#include <QTimer>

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
    // A port that could not be opened is held by nobody: the senders waiting for it, the
    // port number panel's save among them, must not wait for it for ever.
    try {
        VaComm1.open();
    } catch (...) {
        PortOpen->setChecked(false);
        throw;
    }
}

// Commands are 8-bit text; a resent label goes out exactly as it shows.
void TForm19::sendCommand(const QString &command) {
    VaComm1.write(platform::toCodePage(command));
    m_run.commandSent();
}

void TForm19::releasePort() {
    // The settle pause inside close() serves the window like a pacing wait: a click or a tick
    // that arrives during it is handled at once, nested. PortOpen stays checked until close()
    // returns, so a sender among those handlers waits in whenPortFree() until then.
    VaComm1.close();
    PortOpen->setChecked(false);
    // The senders that came while the port was held go on as soon as this handler lets the
    // window serve events again: in its next wait, or when it returns.
    if (!m_waitingSenders.isEmpty() && m_portTurnsHeld == 0) runWaitingSendersSoon();
    while (PortOpen->isChecked())
        ZapsatCOM();
}

void TForm19::whenPortFree(const char *name, std::function<void()> sender) {
    if (!PortOpen->isChecked() && m_portTurnsHeld == 0 && m_waitingSenders.isEmpty()) {
        sender();
        return;
    }
    for (const WaitingSender &waiting : std::as_const(m_waitingSenders))
        if (qstrcmp(waiting.name, name) == 0) return;
    m_waitingSenders.append({name, std::move(sender)});
    if (!PortOpen->isChecked() && m_portTurnsHeld == 0) runWaitingSendersSoon();
}

// From the window system's queue: at the first moment the window serves events again.
void TForm19::runWaitingSendersSoon() {
    QTimer::singleShot(0, this, [this] { platform::guarded([this] { runWaitingSenders(); }); });
}

QStringList TForm19::waitingSenders() const {
    QStringList names;
    for (const WaitingSender &waiting : m_waitingSenders)
        names.append(QLatin1String(waiting.name));
    return names;
}

// One sender after the other, each whole; a sender that claims the port again before the
// next one's turn keeps the rest waiting for its release.
void TForm19::runWaitingSenders() {
    while (!PortOpen->isChecked() && m_portTurnsHeld == 0 && !m_waitingSenders.isEmpty() &&
           !platform::isLeaving()) {
        const WaitingSender next = m_waitingSenders.takeFirst();
        platform::guarded(next.send);
    }
}

void TForm19::holdPortTurn() {
    ++m_portTurnsHeld;
}

void TForm19::passPortTurn() {
    if (--m_portTurnsHeld == 0 && !m_waitingSenders.isEmpty() && !PortOpen->isChecked())
        runWaitingSendersSoon();
}

void TForm19::HandleException(const std::exception &error) {
    if (!dynamic_cast<const platform::PortError *>(&error)) {
        // Only port errors are reported; anything else just ends the handler it came from.
        std::fprintf(stderr, "dropped error: %s\n", error.what());
        return;
    }
    const auto &portError = static_cast<const platform::PortError &>(error);
    if (dynamic_cast<const platform::DeviceClaimed *>(&error)) {
        // Another program plays on the device: nothing was sent, and the window goes on.
        // Who it is and how to end that play is the whole message.
        std::fprintf(stderr, "port error: %s\n%s\n", error.what(), portError.details().c_str());
        platform::dialogs().message(QString::fromStdString(portError.details()));
        return;
    }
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

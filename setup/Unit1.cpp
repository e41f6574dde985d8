#include "Unit1.h"
#include "Desktop.h"
#include "Installation.h"

#include "Dialogs.h"
#include "Guard.h"

#include <utility>

TForm1::TForm1(Opener shellOpen, QWidget *parent)
    : QWidget(parent), m_shellOpen(std::move(shellOpen)) {
    setupUi(this);
    FormCreate();
}

void TForm1::FormCreate() {
    // An error is shown by the general error report and leaves this window open.
    host::guarded([this] { SetupClick(); });
}

void TForm1::SetupClick() {
    setup::Installation installation({
        .desktopDir = [] { return GetDesktopDir(); },
        .shellOpen = m_shellOpen,
        .message = [](const QString &text,
                      const QString &details) { host::dialogs().message(text, details); },
        .failure = [](const QString &text) { host::dialogs().error(text); },
    });
    if (installation.run())
        m_finished = true;
    else
        m_stopped = true;
}

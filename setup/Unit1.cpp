#include "setup/Unit1.h"
#include "setup/Desktop.h"
#include "setup/Installation.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Texts.h"

#include <QShortcut>

#include <utility>

TForm1::TForm1(Opener shellOpen, QWidget *parent)
    : QWidget(parent), m_shellOpen(std::move(shellOpen)) {
    setupUi(this);
    FormCreate();
    // The window is seen only once the installation has stopped, in the installer's language.
    setAccessibleDescription(platform::text(platform::TextId::SetupStopped));
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

void TForm1::FormCreate() {
    // An error is shown by the general error report and leaves this window open.
    platform::guarded([this] { SetupClick(); });
}

void TForm1::SetupClick() {
    setup::Installation installation({
        .desktopDir = [] { return setup::GetDesktopDir(); },
        .shellOpen = m_shellOpen,
        .message = [](const QString &text,
                      const QString &details) { platform::dialogs().message(text, details); },
        .failure = [](const QString &text) { platform::dialogs().error(text); },
    });
    // An exception from run() skips both assignments; with neither flag set, main() shows the
    // window and enters the event loop.
    if (installation.run())
        m_finished = true;
    else
        m_stopped = true;
}

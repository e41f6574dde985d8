// Handing the open program and the current client to the outside program editor, generator
// mode, and the small help elements of the main window.
#include "shell/Unit19.h"

#include "Dialogs.h"
#include "Files.h"
#include "Shell.h"
#include "Waits.h"
#include "clients/ClientFile.h"
#include "shell/Settings.h"
#include "tools/EditorLaunch.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {
const QString handBackFile = QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt");
const QString markerFile = QStringLiteral("RunKXT.dat");
} // namespace

void TForm19::KXToolEditClick() {
    if (!host::fileExists(tools::editorProgram())) {                           // 1
        host::shellOpen(tools::editorPageAddress());
        return;
    }
    KXToolEdit->hide();                                                        // 2
    // A hand-over that cannot be written ends the launch; the program keeps running.
    const auto showButton = qScopeGuard([this] { KXToolEdit->show(); });
    if (!PRSAdresaAkt.isEmpty()) {                                             // 3
        AdresaAkt = PRSAdresaAkt;
        clients::writePathFile(clients::handOverFile(), AdresaAkt);
    } else {
        host::removeFile(clients::handOverFile());
    }
    if (NacistMemo.value(0).isEmpty()) {                                       // 4
        host::removeFile(handBackFile);
        host::removeFile(tools::handOverCopy(true));
    } else {
        const QString copy = tools::handOverCopy(!ZR_Tlac->isVisible());
        clients::writePathFile(handBackFile, copy);
        host::writeLines(copy, NacistMemo);
        host::waitUntil([&copy] { return host::fileExists(copy); });
    }
    host::shellOpen(tools::editorProgram());                                   // 5
    host::removeFile(settings::file(markerFile));                              // 6
    close();
    QCoreApplication::quit();
}

void TForm19::ZR_TlacClick() {
    const bool on = !ZRTGener->isChecked();                                    // 1
    ZRTGener->setChecked(on);
    Panel5->setVisible(on);
    ZakladMemoCliknulClick();                                                  // 2
    if (!requireClient()) {                                                    // 3
        ZRTGener->setChecked(false);
        Panel5->setVisible(false);
    }
}

void TForm19::BtnInfoClick() { host::dialogs().message(FATisk(2008)); }

// Handing the open program and the current client to the outside program editor, generator
// mode, and the small help elements of the main window.
#include "shell/Unit19.h"

#include "clients/ClientFile.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MakerSite.h"
#include "platform/Shell.h"
#include "platform/Waits.h"
#include "shell/Settings.h"
#include "tools/EditorLaunch.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cstdio>

namespace {
const QString handBackFile = QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt");

// Without these two files the next start is an ordinary one: no client and no program copy
// taken over from a launch that did not happen. Whatever cannot be removed stays; the
// message about the failed hand-over has said why.
void withdrawHandOver() {
    for (const QString &file : {clients::handOverFile(), handBackFile}) {
        try {
            platform::removeFile(file);
        } catch (const platform::IoError &error) {
            std::fprintf(stderr, "hand-over: %s\n", error.what());
        }
    }
}
} // namespace

void TForm19::KXToolEditClick() {
    if (!platform::fileExists(tools::editorProgram())) {
        platform::shellOpen(platform::editorPageAddress());
        return;
    }
    KXToolEdit->hide();
    const auto showButton = qScopeGuard([this] { KXToolEdit->show(); });
    try {
        if (!PRSAdresaAkt.isEmpty()) {
            AdresaAkt = PRSAdresaAkt;
            clients::writePathFile(clients::handOverFile(), AdresaAkt);
        } else {
            platform::removeFile(clients::handOverFile());
        }
        if (NacistMemo.value(0).isEmpty()) {
            platform::removeFile(handBackFile);
            platform::removeFile(tools::handOverCopy(true));
        } else {
            const QString copy = tools::handOverCopy(!ZR_Tlac->isVisible());
            clients::writePathFile(handBackFile, copy);
            platform::writeLines(copy, NacistMemo);
            platform::waitUntil([&copy] { return platform::fileExists(copy); });
        }
    } catch (const platform::IoError &error) {
        // The editor would open a stale copy, and the next start would follow a hand-over
        // that never finished: no editor, the program keeps running, and the user can make
        // room and try again.
        withdrawHandOver();
        platform::dialogs().message(tools::handOverFailedText(error));
        return;
    }
    platform::shellOpen(tools::editorProgram());
    platform::removeFile(shell::settingsFile(shell::runningMarker));
    close();
    QCoreApplication::quit();
}

void TForm19::ZR_TlacClick() {
    const bool on = !ZRTGener->isChecked();
    ZRTGener->setChecked(on);
    Panel5->setVisible(on);
    ZakladMemoCliknulClick();
    if (!requireClient()) {
        ZRTGener->setChecked(false);
        Panel5->setVisible(false);
    }
}

void TForm19::BtnInfoClick() {
    platform::dialogs().message(FATisk(2008));
}

// The client panel of the main window: choosing, loading, clearing the current client and
// opening the client editor.
#include "shell/Unit19.h"

#include "clients/ClientFields.h"
#include "clients/ClientFile.h"
#include "clients/ClientFolders.h"
#include "clients/Unit2.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace {

// Names the program file the outside editor handed back; a newly chosen client replaces it.
const QString handBackFile = QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt");

} // namespace

void TForm19::setClientEditor(TForm2 *editor) {
    m_clientEditor = editor;
}

void TForm19::KlientOpenClick() {
    const QString chosen = platform::dialogs().openFile(PRSAdresaVOV, QStringLiteral("*.txt"));
    if (chosen.isEmpty()) return;
    AdresaAkt = chosen;
    clients::writePathFile(clients::handOverFile(), AdresaAkt);
    while (!platform::fileExists(clients::handOverFile()))
        ZapsatCOM();
    platform::removeFile(handBackFile);
    NactiklientClick();
}

void TForm19::NactiklientClick() {
    if (platform::fileExists(clients::handOverFile())) {
        AdresaAkt = clients::readFirstLine(clients::handOverFile());
        platform::removeFile(clients::handOverFile());
        PRSAdresaAkt = AdresaAkt;
    }
    if (PRSAdresaAkt.isEmpty()) return;
    clearClientPanel();
    MemoWish->clear();
    AdresaAkt = PRSAdresaAkt;
    TimenZapsat1();
    if (!platform::fileExists(AdresaAkt)) {
        platform::removeFile(clients::handOverFile());
        // The panel shows no client, so nothing may still point at the previous one.
        forgetClient();
        return;
    }
    const clients::StoredClient stored = clients::readClientFile(AdresaAkt);
    // The file may come from anywhere; its names must not lead the protocol and the data
    // folder out of their folders. Such a file is not a client this program can serve.
    if (!clients::checkLoadedNames(stored.names).safe) {
        forgetClient();
        return;
    }
    showClientFields(*this, stored.record);
    AdresaAkt = stored.names.AdresaAkt;
    PodadrJm = stored.names.PodadrJm;
    ExportFr = stored.names.ExportFr;
    SoubAdrdat = stored.names.SoubAdrdat;
    PRSAdresKlentaData = clients::clientDataFolder(PRSAdresaPresmerovani, PodadrJm);
    SouborProtokSuma = clients::prepareProtocolFile(AdresaAkt, PodadrJm);
    SouborProtokSumaSUM = clients::summaryProtocolFile();
    PRSAdresaProt = SouborProtokSuma;
    platform::removeFile(clients::handOverFile());
}

void TForm19::DeleteJmClick() {
    clearClientPanel();
    forgetClient();
}

void TForm19::NovyClick() {
    if (!m_clientEditor) return;
    // Placed before it is shown: a window manager places a window as it maps it, and may
    // not move it afterwards.
    m_clientEditor->centreOnScreen();
    m_clientEditor->show();
    m_clientEditor->raise();
    m_clientEditor->activateWindow();
    // The preparation loads the current client; a client file that has gone must not keep
    // the editor from starting a new client.
    try {
        m_clientEditor->LanguageClick();
    } catch (const platform::IoError &) {
    }
    m_clientEditor->NovyClick();
}

bool TForm19::requireClient() {
    if (Jmeno->text().isEmpty()) KlientOpenClick();
    if (!Jmeno->text().isEmpty()) return true;
    platform::dialogs().message(FATisk(2009));
    return false;
}

// After a clear or before a load the year shows two digits, unlike at start-up.
void TForm19::clearClientPanel() {
    for (QLineEdit *field : {Jmeno, Prijmeni, JmenoFix, Bydliste1, Bydliste2, Poznamka1, Poznamka2,
                             Poznamka3, Telefon, Email})
        field->clear();
    Datum_naroz_den->setText(QStringLiteral("88"));
    Datum_naroz_mesic->setText(QStringLiteral("88"));
    Datum_naroz_rok->setText(QStringLiteral("88"));
}

void TForm19::forgetClient() {
    PRSAdresaAkt.clear();
    PRSAdresaProt.clear();
    PRSAdresKlentaData.clear();
}

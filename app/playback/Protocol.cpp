// The client protocol: an entry opened at the start of a play and closed at its end. The
// client's file changes only by the final copy, so an interrupted play leaves it as it was.
#include "shell/Unit19.h"

#include "Errors.h"
#include "Files.h"
#include "playback/Timing.h"
#include "shell/Settings.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>

namespace {

const QString workCopy = QStringLiteral("C:\\WooKxDaz9\\SUMAsumGener.txt");
// How many one-second waits the copy of the protocol file may take to appear.
constexpr int copyWaits = 5;

} // namespace

void TForm19::openProtocolEntry() {
    m_protocolOpen = host::fileExists(settings::file(QStringLiteral("ProtokolSUMA.dat"))) && !PRSAdresaProt.isEmpty();
    if (!m_protocolOpen) return;
    ProtokolSUMA.clear();
    bool loaded = false;
    if (host::fileExists(PRSAdresaProt)) {
        try {
            host::removeFile(workCopy);
            host::copyFile(PRSAdresaProt, workCopy);
        } catch (const host::IoError &error) {
            std::fprintf(stderr, "protocol copy: %s\n", error.what());
        }
        for (int i = 0; i < copyWaits && !host::fileExists(workCopy); ++i) TimenZapsat1();
        if (host::fileExists(workCopy)) {
            ProtokolSUMA = host::readLines(workCopy);
            loaded = true;
        }
    }
    if (!loaded)
        ProtokolSUMA = timing::protocolHeader(
            {Jmeno->text(), Prijmeni->text(), JmenoFix->text(), Datum_naroz_den->text(), Datum_naroz_mesic->text(),
             Datum_naroz_rok->text(), Bydliste1->text(), Bydliste2->text(), Poznamka1->text(), Poznamka2->text(),
             Telefon->text(), Email->text()},
            FATisk(150));
    const QLocale locale = QLocale::system();
    ProtokolSUMA.append(timing::protocolStartLine(QDateTime::currentDateTime(), locale.dateFormat(QLocale::ShortFormat),
                                                  locale.timeFormat(QLocale::LongFormat)));
    ProtokolSUMA.append(timing::protocolProgramLine(CasCelkp, MemoPlayShow->toPlainText().section(QLatin1Char('\n'), 0, 0)));
}

void TForm19::closeProtocolEntry() {
    if (!m_protocolOpen) return;
    m_protocolOpen = false;
    ProtokolSUMA.append(timing::protocolRule);
    host::writeLines(workCopy, ProtokolSUMA);
    TimenZapsat1();
    try {
        host::copyFile(workCopy, PRSAdresaProt);
    } catch (const host::IoError &error) {
        // The client's file keeps its old content; the entry stays in the work copy.
        std::fprintf(stderr, "protocol: %s\n", error.what());
    }
}

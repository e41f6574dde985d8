// The client protocol: an entry opened at the start of a play and closed at its end. The
// client's file changes only by the final copy, so an interrupted play leaves it as it was,
// and a play whose entry cannot be kept leaves it as it was too.
#include "shell/Unit19.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Waits.h"
#include "playback/ProtocolEntry.h"
#include "playback/Timing.h"

#include <QDateTime>

#include <cstdio>

namespace {

// The run goes on (or has ended) normally; only its entry is lost, and the person at the
// window must know. A program on its way out has nobody left to answer a box.
void tellNotRecorded(const QString &protocol, const platform::IoError &error) {
    const QString text = playback::protocolNotRecordedText(protocol, error);
    std::fprintf(stderr, "protocol: %s\n", qPrintable(text));
    if (!platform::isLeaving()) platform::dialogs().message(text);
}

} // namespace

void TForm19::openProtocolEntry() {
    m_protocolOpen = playback::protocolWanted(PRSAdresaProt);
    if (!m_protocolOpen) return;
    ProtokolSUMA.clear();
    playback::ProtocolStart start;
    start.protocolPath = PRSAdresaProt;
    start.client = {Jmeno->text(),           Prijmeni->text(),          JmenoFix->text(),
                    Datum_naroz_den->text(), Datum_naroz_mesic->text(), Datum_naroz_rok->text(),
                    Bydliste1->text(),       Bydliste2->text(),         Poznamka1->text(),
                    Poznamka2->text(),       Telefon->text(),           Email->text()};
    start.birthCaption = FATisk(150);
    start.seconds = CasCelkp;
    start.headingRow = MemoPlayShow->toPlainText().section(QLatin1Char('\n'), 0, 0);
    start.now = QDateTime::currentDateTime();
    try {
        ProtokolSUMA = playback::startProtocolEntry(start);
    } catch (const platform::IoError &error) {
        // This run goes unrecorded rather than overwrite the client's history. Told at once:
        // the one who pressed Play is at the window and can still stop, make room and start
        // again before hours go unrecorded, and no frequency has been sent yet, so a box
        // waiting for an answer holds up no pacing.
        m_protocolOpen = false;
        tellNotRecorded(PRSAdresaProt, error);
    }
}

void TForm19::closeProtocolEntry() {
    if (!m_protocolOpen) return;
    m_protocolOpen = false;
    try {
        playback::finishProtocolEntry(ProtokolSUMA, PRSAdresaProt, playback::protocolWorkCopy,
                                      [this] { TimenZapsat1(); });
    } catch (const platform::IoError &error) {
        // The client's file keeps its old content whole. The device is back in stand-by by
        // now, so a box waiting for an answer holds up nothing; the run ends after it.
        tellNotRecorded(PRSAdresaProt, error);
    }
}

// The client protocol: an entry opened at the start of a play and closed at its end. The
// client's file changes only by the final copy, so an interrupted play leaves it as it was,
// and a play whose entry cannot be kept leaves it as it was too.
#include "shell/Unit19.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Waits.h"
#include "playback/Timing.h"
#include "shell/Settings.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>

namespace {

const QString workCopy = QStringLiteral("C:\\WooKxDaz9\\SUMAsumGener.txt");

// The run goes on (or has ended) normally; only its entry is lost, and the person at the
// window must know. A program on its way out has nobody left to answer a box.
void tellNotRecorded(const QString &protocol, const platform::IoError &error) {
    const QString text = playback::protocolNotRecordedText(protocol, error);
    std::fprintf(stderr, "protocol: %s\n", qPrintable(text));
    if (!platform::isLeaving()) platform::dialogs().message(text);
}

} // namespace

void TForm19::openProtocolEntry() {
    m_protocolOpen =
        platform::fileExists(shell::settingsFile(QStringLiteral("ProtokolSUMA.dat"))) &&
        !PRSAdresaProt.isEmpty();
    if (!m_protocolOpen) return;
    ProtokolSUMA.clear();
    if (platform::fileExists(PRSAdresaProt)) {
        try {
            platform::removeFile(workCopy);
            platform::copyFile(PRSAdresaProt, workCopy);
            ProtokolSUMA = platform::readLines(workCopy);
        } catch (const platform::IoError &error) {
            // Starting afresh with the header would put it and this one entry over the
            // client's whole history at the close: this run goes unrecorded instead. Told at
            // once: the one who pressed Play is at the window and can still stop, make room
            // and start again before hours go unrecorded, and no frequency has been sent yet,
            // so a box waiting for an answer holds up no pacing.
            m_protocolOpen = false;
            tellNotRecorded(PRSAdresaProt, error);
            return;
        }
    } else {
        ProtokolSUMA = playback::protocolHeader({Jmeno->text(), Prijmeni->text(), JmenoFix->text(),
                                                 Datum_naroz_den->text(), Datum_naroz_mesic->text(),
                                                 Datum_naroz_rok->text(), Bydliste1->text(),
                                                 Bydliste2->text(), Poznamka1->text(),
                                                 Poznamka2->text(), Telefon->text(), Email->text()},
                                                FATisk(150));
    }
    const QLocale locale = QLocale::system();
    ProtokolSUMA.append(playback::protocolStartLine(QDateTime::currentDateTime(),
                                                    locale.dateFormat(QLocale::ShortFormat),
                                                    locale.timeFormat(QLocale::LongFormat)));
    ProtokolSUMA.append(playback::protocolProgramLine(
        CasCelkp, MemoPlayShow->toPlainText().section(QLatin1Char('\n'), 0, 0)));
}

void TForm19::closeProtocolEntry() {
    if (!m_protocolOpen) return;
    m_protocolOpen = false;
    ProtokolSUMA.append(playback::protocolRule);
    try {
        platform::writeLines(workCopy, ProtokolSUMA);
        TimenZapsat1();
        platform::copyFile(workCopy, PRSAdresaProt);
    } catch (const platform::IoError &error) {
        // The client's file keeps its old content whole. The device is back in stand-by by
        // now, so a box waiting for an answer holds up nothing; the run ends after it.
        tellNotRecorded(PRSAdresaProt, error);
    }
}

// A program file from anywhere, taken the way the main window takes it: read and decoded, the
// program list, each program's block, its table and line parser, the block and file totals,
// and what playing a line computes from the parsed values (the commands, the sweep, the time
// display, the client data of a client heading). The readers may refuse a file with
// platform::IoError; anything else is a fault.
#include "fuzz/FuzzDrive.h"
#include "platform/Codepage.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "playback/ProgramFile.h"
#include "playback/Run.h"
#include "playback/Timing.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>

namespace {

const QString programFile = QStringLiteral("C:\\ZRTherapy\\Program\\Fuzz.txt");

void fileTotal(const QStringList &lines) {
    try {
        const double days = playback::fileTotalDays(lines);
        playback::fileTotalText(days, QLocale::system().timeFormat(QLocale::LongFormat));
        playback::fileTotalText(days, QLocale::c().timeFormat(QLocale::LongFormat), QLocale::c());
    } catch (const platform::IoError &) {
    }
}

// What playing one parsed line computes, with and without generator mode's frequency; a sweep
// takes a few steps each way.
void playLine(const playback::ParsedLine &record, playback::LinePlan &plan, qint32 total) {
    playback::durationMs(record);
    playback::planLine(record, plan, playback::generatorFrequency(9, 9, 9, 9, 9));
    plan = playback::planLine(record, plan, 0);
    QString::number(plan.FrqCOMHM);
    qint64 current = plan.FrqCOMHM;
    qint64 step = plan.SunCOM;
    if (plan.InfoMEZ == 2)
        for (int tick = 0; tick < 8; ++tick)
            playback::sweepStep(current, step, plan.FrqCOMHM, plan.FrqCOMDM);
    // The first tick shows one second less, wrapping as the 32-bit counters do.
    playback::countdownText(total, qint32(quint32(total) - 1u));
}

// What selecting one entry does: its block, the heading row, one table row per data line, then
// the block total from the variables the parser left behind. `record` lives on from entry to
// entry, as the window's does.
void selectEntry(const playback::ProgramList &list, const QStringList &lines, int entry,
                 const QString &soborJm, playback::ParsedLine &record) {
    const playback::Block block = playback::blockOf(list, lines, entry);
    if (block.heading < 0) return;
    fuzz_drive::require(block.heading < lines.size() && block.firstData == block.heading + 1 &&
                            block.dataCount >= 0 &&
                            block.firstData + block.dataCount <= lines.size(),
                        "a block lies inside the file");
    const QStringList memoPlay = lines.mid(block.heading, 1 + block.dataCount);
    const QString &heading = memoPlay.first();

    playback::isZrtrinHeading(heading);
    playback::headingRow(heading, QStringLiteral("Zrtrin"), false);
    playback::headingRow(heading, soborJm, true);
    const playback::HeadingRow row = playback::headingRow(heading, soborJm, false);

    QString lastUnit;
    try {
        for (int i = 1; i <= block.dataCount; ++i) {
            playback::parseLine(memoPlay.at(i), record);
            playback::unitText(record.HzkHz);
            playback::tableRow(record, row.zrtrin, lastUnit);
            playback::tableRow(record, !row.zrtrin, lastUnit);
        }
    } catch (const platform::IoError &) {
    }
    qint32 total = 0;
    try {
        total = playback::blockSeconds(memoPlay.mid(1, block.dataCount), record.CasH, record.CasM,
                                       record.CasS);
        playback::blockTotalText(total);
    } catch (const platform::IoError &) {
    }

    // Playing it: the client data of a client heading, the protocol line, then line by line.
    const QString entryText = list.entries.at(entry);
    if (entryText.contains(QLatin1Char('=')))
        playback::protocolHeader(playback::clientFromEntry(entryText), QStringLiteral("Born: "));
    playback::protocolProgramLine(total, row.text);
    playback::LinePlan plan;
    try {
        for (int i = 1; i <= block.dataCount; ++i) {
            playback::parseLine(memoPlay.at(i), record);
            playLine(record, plan, total);
        }
    } catch (const platform::IoError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const fuzz_drive::Drive &drive = fuzz_drive::Drive::instance();
    drive.put(programFile, bytes);

    // A file without a byte-order mark is Windows-1250, which holds every byte: writing the
    // decoded text back must give the same bytes.
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") &&
        !bytes.startsWith("\xFE\xFF"))
        fuzz_drive::require(platform::toCodePage(platform::decodeText(bytes)) == bytes,
                            "Windows-1250 text survives reading and writing");

    const QStringList lines = platform::readLines(programFile);
    const playback::ProgramList list = playback::buildList(lines);
    fuzz_drive::require(list.headingLineOf.size() == list.entries.size(),
                        "every entry maps to a heading line or to none");
    const QString soborJm = playback::baseName(programFile);
    playback::isZrtrinFile(soborJm);
    fileTotal(lines);

    playback::ParsedLine record;
    for (int entry = 0; entry < list.entries.size(); ++entry)
        selectEntry(list, lines, entry, soborJm, record);
    // Entries the list does not have select nothing.
    selectEntry(list, lines, -1, soborJm, record);
    selectEntry(list, lines, int(list.entries.size()), soborJm, record);
    return 0;
}

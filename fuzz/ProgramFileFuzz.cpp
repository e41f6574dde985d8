// A program file from anywhere, taken the way the main window takes it: read and decoded, the
// program list, each program's block, its table and line parser, the block and file totals,
// and what playing a line computes from the parsed values (the commands, the sweep, the time
// display, the client data of a client heading). The readers may refuse a file with
// host::IoError; anything else is a fault.
#include "Codepage.h"
#include "Errors.h"
#include "Files.h"
#include "FuzzDrive.h"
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
        const double days = timing::fileTotalDays(lines);
        timing::fileTotalText(days, QLocale::system().timeFormat(QLocale::LongFormat));
        timing::fileTotalText(days, QLocale::c().timeFormat(QLocale::LongFormat), QLocale::c());
    } catch (const host::IoError &) {
    }
}

// What playing one parsed line computes, with and without generator mode's frequency; a sweep
// takes a few steps each way.
void playLine(const programs::ParsedLine &record, run::LinePlan &plan, qint32 total) {
    run::durationMs(record);
    run::planLine(record, plan, programs::generatorFrequency(9, 9, 9, 9, 9));
    plan = run::planLine(record, plan, 0);
    QString::number(plan.FrqCOMHM);
    qint64 current = plan.FrqCOMHM;
    qint64 step = plan.SunCOM;
    if (plan.InfoMEZ == 2)
        for (int tick = 0; tick < 8; ++tick)
            run::sweepStep(current, step, plan.FrqCOMHM, plan.FrqCOMDM);
    // The first tick shows one second less, wrapping as the 32-bit counters do.
    run::countdownText(total, qint32(quint32(total) - 1u));
}

// What selecting one entry does: its block, the heading row, one table row per data line, then
// the block total from the variables the parser left behind. `record` lives on from entry to
// entry, as the window's does.
void selectEntry(const programs::ProgramList &list, const QStringList &lines, int entry,
                 const QString &soborJm, programs::ParsedLine &record) {
    const programs::Block block = programs::blockOf(list, lines, entry);
    if (block.heading < 0) return;
    fuzzing::require(block.heading < lines.size() && block.firstData == block.heading + 1 &&
                         block.dataCount >= 0 && block.firstData + block.dataCount <= lines.size(),
                     "a block lies inside the file");
    const QStringList memoPlay = lines.mid(block.heading, 1 + block.dataCount);
    const QString &heading = memoPlay.first();

    programs::isZrtrinHeading(heading);
    programs::headingRow(heading, QStringLiteral("Zrtrin"), false);
    programs::headingRow(heading, soborJm, true);
    const programs::HeadingRow row = programs::headingRow(heading, soborJm, false);

    QString lastUnit;
    try {
        for (int i = 1; i <= block.dataCount; ++i) {
            programs::parseLine(memoPlay.at(i), record);
            programs::unitText(record.HzkHz);
            programs::tableRow(record, row.zrtrin, lastUnit);
            programs::tableRow(record, !row.zrtrin, lastUnit);
        }
    } catch (const host::IoError &) {
    }
    qint32 total = 0;
    try {
        total = timing::blockSeconds(memoPlay.mid(1, block.dataCount), record.CasH, record.CasM,
                                     record.CasS);
        timing::blockTotalText(total);
    } catch (const host::IoError &) {
    }

    // Playing it: the client data of a client heading, the protocol line, then line by line.
    const QString entryText = list.entries.at(entry);
    if (entryText.contains(QLatin1Char('=')))
        timing::protocolHeader(run::clientFromEntry(entryText), QStringLiteral("Born: "));
    timing::protocolProgramLine(total, row.text);
    run::LinePlan plan;
    try {
        for (int i = 1; i <= block.dataCount; ++i) {
            programs::parseLine(memoPlay.at(i), record);
            playLine(record, plan, total);
        }
    } catch (const host::IoError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const fuzzing::Drive &drive = fuzzing::Drive::instance();
    drive.put(programFile, bytes);

    // A file without a byte-order mark is Windows-1250, which holds every byte: writing the
    // decoded text back must give the same bytes.
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") &&
        !bytes.startsWith("\xFE\xFF"))
        fuzzing::require(host::toCodePage(host::decodeText(bytes)) == bytes,
                         "Windows-1250 text survives reading and writing");

    const QStringList lines = host::readLines(programFile);
    const programs::ProgramList list = programs::buildList(lines);
    fuzzing::require(list.headingLineOf.size() == list.entries.size(),
                     "every entry maps to a heading line or to none");
    const QString soborJm = programs::baseName(programFile);
    programs::isZrtrinFile(soborJm);
    fileTotal(lines);

    programs::ParsedLine record;
    for (int entry = 0; entry < list.entries.size(); ++entry)
        selectEntry(list, lines, entry, soborJm, record);
    // Entries the list does not have select nothing.
    selectEntry(list, lines, -1, soborJm, record);
    selectEntry(list, lines, int(list.entries.size()), soborJm, record);
    return 0;
}

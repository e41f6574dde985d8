// A 10 MB program file (200 000 lines, 10 000 programs): the bare read, opening it into the
// program list with its file total, and selecting its last program with table and block
// total, all in one process through the main window.
#include "bench/BenchDrive.h"
#include "bench/BenchWindow.h"
#include "platform/Files.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray generatedFile(int programs, int linesPerProgram) {
    QByteArray text;
    // A step line takes at most 52 bytes with a two-digit l and a four-digit frequency, and
    // headers are shorter, so 10000 * 20 * 52 reserves 10.4 MB and the appends need not
    // reallocate.
    text.reserve(programs * linesPerProgram * 52);
    for (int p = 0; p < programs; ++p) {
        text += "[Program " + QByteArray::number(p) + " Regenerace a harmonizace " +
                QByteArray::number(p % 97) + "]\r\n";
        // Starts at 1 because the header is one of the program's lines: 20 gives a header and 19
        // steps. For p = 3, l = 2 the frequency is 100 + 23 = 123.250 and the last two fields are
        // 2 and 14.
        for (int l = 1; l < linesPerProgram; ++l)
            text += "Krok regenerace organismu " + QByteArray::number(l) + "\t\t" +
                    QByteArray::number(100 + (p * 7 + l) % 9000) + ".250\t\tHz\t0\t" +
                    QByteArray::number(l % 5) + "\t" + QByteArray::number(l * 7 % 60) + "\t\r\n";
    }
    text += "[STOP]\r\n";
    return text;
}

// Runs the work once, on wall-clock time; its results leave through the caller's captures.
template <class F> double millis(F &&work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    BenchDrive bench;
    // Has to follow BenchDrive, whose constructor decides where C: lies.
    platform::createFlag(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));

    const QByteArray bytes = generatedFile(10000, 20);
    const QString path = QStringLiteral("C:\\ZRTherapy\\big.txt");
    TForm19 form;
    waitForStartUp(form);
    platform::writeBytes(path, bytes);
    std::printf("file: %.1f MB\n", bytes.size() / 1e6);

    for (int round = 1; round <= 3; ++round) {
        int lines = 0;
        const double bare =
            millis([&] { lines = static_cast<int>(platform::readLines(path).size()); });
        // Reads the file afresh, so the ratio to the bare read contains one whole read.
        // loadProgram() would also select row 0 and charge that selection to this figure.
        const double open = millis([&] {
            form.NacistMemo = platform::readLines(path);
            form.VyplnZaklMemoClick();
        });
        const double select =
            millis([&] { form.Zakladmemo->setCurrentRow(form.Zakladmemo->count() - 1); });
        // Labels and counts are fetched after both clocks have stopped. An empty table would still
        // report one row, as a Qt text document has at least one block.
        std::printf("round %d: bare read %.1f ms (%d lines); open into list + file total %.1f ms "
                    "(%.1f x bare, "
                    "%d programs, %s); select last program %.2f ms (%lld table rows, %s)\n",
                    round, bare, lines, open, open / bare, form.Zakladmemo->count(),
                    qPrintable(form.CasWriteSUMA->text().trimmed()), select,
                    static_cast<long long>(form.MemoPlayShow->document()->blockCount()),
                    qPrintable(form.CasWrite->text().trimmed()));
    }
    form.KonecClick();
    return 0;
}

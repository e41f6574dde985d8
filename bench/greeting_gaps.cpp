// How far the gaps between the start-up commands, as the device sees them on a
// pseudo-terminal, stray from their nominal lengths. Runs at the real time scale unless
// ZRT_TIME_SCALE says otherwise.
#include "bench/BenchDrive.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    BenchDrive bench;

    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    double worst = 0, sum = 0;
    int count = 0;
    for (int round = 0; round < rounds; ++round) {
        sim::PtyDevice device;
        device.linkAs(bench.comLink()); // a fresh device per round
        auto form = std::make_unique<TForm19>();
        while (form->Staruji)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const auto received = device.received();
        std::printf("round %d:", round + 1);
        for (int i = 1; i < received.size(); ++i) {
            // The greeting's commands are one pacing wait (1000 ms) apart; the stand-by light
            // follows the end of the sequence three seconds later, after the last wait and the
            // close pause, so it is not a pacing gap and is left out.
            if (i == 5) break;
            const double gap = received[i].atMs - received[i - 1].atMs;
            const double error = gap - platform::scaled(1000);
            std::printf(" %+.2f", error);
            worst = std::max(worst, std::abs(error));
            sum += std::abs(error);
            ++count;
        }
        std::printf(" ms (%lld commands)\n", static_cast<long long>(received.size()));
        form->KonecClick();
        form.reset();
        QFile::remove(bench.driveC() + QStringLiteral("/WooKxDaz9/RunKXT.dat"));
    }
    std::printf(
        "greeting gaps vs nominal %d ms: mean |error| %.2f ms, worst %.2f ms over %d gaps\n",
        platform::scaled(1000), count ? sum / count : 0.0, worst, count);
    return 0;
}

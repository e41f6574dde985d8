// A sweep of about 25 s played at the real time scale against a pseudo-terminal while a 10 ms
// probe timer ticks: the longest gap between two ticks is the longest the window went without
// serving its event loop (no repaint, no click, no timer) during the run.
#include "bench/BenchDrive.h"
#include "bench/BenchWindow.h"
#include "platform/Waits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    BenchDrive bench;
    sim::PtyDevice &device = bench.device;

    TForm19 form;
    waitForStartUp(form);
    loadProgram(form, QStringList{QStringLiteral("[Bench]"),
                                  QStringLiteral("S\t100.000\t200.000\t1.000\tHz\t0\t0\t25\t"),
                                  QStringLiteral("[STOP]")});

    constexpr int probeMs = 10;
    constexpr double stallMs = 50;
    QElapsedTimer clock;
    QList<double> ticks;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(probeMs);
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { ticks.append(static_cast<double>(clock.nsecsElapsed()) / 1e6); });

    const int before = static_cast<int>(device.received().size());
    clock.start();
    probe.start();
    ticks.append(0);
    form.PlayClick();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    probe.stop();
    ticks.append(static_cast<double>(clock.nsecsElapsed()) / 1e6);

    double longest = 0, longestAt = 0;
    int stalls = 0;
    for (int k = 1; k < ticks.size(); ++k) {
        const double gap = ticks[k] - ticks[k - 1];
        if (gap > longest) {
            longest = gap;
            longestAt = ticks[k - 1];
        }
        if (gap > stallMs) ++stalls;
    }
    std::printf("time scale %.3f; run %.1f s wall, %lld commands to the device\n",
                platform::timeScale(), seconds,
                static_cast<long long>(device.received().size() - before));
    std::printf("probe every %d ms: %lld ticks (%lld expected without stalls)\n", probeMs,
                static_cast<long long>(ticks.size() - 2),
                static_cast<long long>(seconds * 1000 / probeMs));
    std::printf("longest gap between ticks %.1f ms (starting %.1f s into the run); "
                "%d gaps over %.0f ms\n",
                longest, longestAt / 1000, stalls, stallMs);
    form.KonecClick();
    return 0;
}

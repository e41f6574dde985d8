// A program of about 60 s nominal played at the real time scale against a pseudo-terminal:
// every command's arrival against the schedule the waits and close pauses imply, the CPU time
// of the process over the run, and its peak resident memory.
#include "bench/BenchDrive.h"
#include "bench/BenchWindow.h"
#include "platform/Waits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Nominal gaps (ms) before each command after the first, old firmware, for the program below:
// a single frequency of 30 s, then a sweep of 30 s. T, O, W = 1000, S = 1500, close = 300.
QList<double> nominalGaps() {
    const double T = 1000, O = 1000, S = 1500, W = 1000, close = 300;
    QList<double> gaps;
    gaps << T + close;          // run light, then the first frequency [F O]
    gaps << O + close + 22 * O; // refresh in tick 23 [F T]
    gaps << T + close + 7 * O;  // ticks 24..30, then the sweep's first write [F O]
    gaps << O + close + 2 * O;  // first step in tick 3
    for (int step = 2; step <= 10; ++step)
        gaps << T + close + 2 * O; // steps in ticks 6..30
    gaps << T + close + S;         // end: S ["12" S]
    gaps << S + close + W;         // W ["12" S]
    return gaps;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    BenchDrive bench;
    sim::PtyDevice &device = bench.device;

    TForm19 form;
    waitForStartUp(form);
    loadProgram(form, QStringList{QStringLiteral("[Bench]"),
                                  QStringLiteral("A\t\t728.000\t\tHz\t0\t0\t30\t"),
                                  QStringLiteral("S\t100.000\t200.000\t1.000\tHz\t0\t0\t30\t"),
                                  QStringLiteral("[STOP]")});

    const int before = static_cast<int>(device.received().size());
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    form.PlayClick();
    const double seconds = static_cast<double>(wall.elapsed()) / 1000;
    const double cpu = cpuSeconds() - cpuBefore;

    const auto received = device.received().mid(before);
    const QList<double> gaps = nominalGaps();
    const double scale = platform::timeScale();
    double worst = 0, last = 0;
    std::printf("command   arrival ms   schedule ms   error ms\n");
    double schedule = 0;
    for (int k = 0; k < received.size(); ++k) {
        if (k > 0) schedule += gaps.value(k - 1) * scale;
        const double arrival = received[k].atMs - received[0].atMs;
        const double error = arrival - schedule;
        std::printf("%-8s %11.1f %13.1f %+10.2f\n", received[k].bytes.constData(), arrival,
                    schedule, error);
        if (k > 0) worst = std::max(worst, std::abs(error - last)); // per command, drift removed
        last = error;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld commands (expected %lld); worst per-command deviation %.2f ms; cumulative "
                "drift at the end %+.2f ms\n",
                static_cast<long long>(received.size()), static_cast<long long>(gaps.size() + 1),
                worst, last);
    std::printf("run %.1f s wall, %.3f s CPU = %.3f %% of one core; peak RSS %ld MB\n", seconds,
                cpu, 100 * cpu / seconds, usage.ru_maxrss / 1024);
    form.KonecClick();
    return 0;
}

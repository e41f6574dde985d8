// An 8-hour nominal program (single frequencies and sweeps, a client protocol) played at a small
// time scale against DeviceSim in a process of its own (so that its log is not counted): resident
// memory at the start of the run, its peak and its end. Built with sanitizers, the leak checker
// reports anything left at exit.
#include "bench/BenchWindow.h"
#include "platform/Files.h"
#include "platform/Waits.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return static_cast<double>(fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[]) {
    // The finest scale the programs accept (DeviceSim refuses a finer one).
    if (qEnvironmentVariableIsEmpty("ZRT_TIME_SCALE")) qputenv("ZRT_TIME_SCALE", "0.01");
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QString drive = root.path() + QStringLiteral("/drive_c");
    QDir().mkpath(drive + QStringLiteral("/WooKxDaz9/PicWzrt"));
    QDir().mkpath(drive + QStringLiteral("/ZRTherapy"));
    qputenv("ZRT_DRIVE_C", drive.toLocal8Bit());
    const QDir pictures(QStringLiteral(KXT_PICTURES_DIR));
    for (const QString &name : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(name), drive + QStringLiteral("/WooKxDaz9/PicWzrt/") + name);
    platform::createFlag(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
    const QString log = root.path() + QStringLiteral("/device.log");
    QProcess device;
    device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    device.setStandardOutputFile(QProcess::nullDevice());
    device.start(QStringLiteral(DEVICESIM),
                 {QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--drive-c"), drive,
                  QStringLiteral("--log"), log});
    const QString link = root.path() + QStringLiteral("/dosdevices/com3");
    for (int i = 0; i < 100 && !QFileInfo(link).isSymLink(); ++i)
        QThread::msleep(50);

    TForm19 form;
    waitForStartUp(form);
    form.Jmeno->setText(QStringLiteral("Jana"));
    form.Prijmeni->setText(QStringLiteral("Nováková"));
    form.PRSAdresaProt = QStringLiteral("C:\\ZRTherapy\\Novakova SUMA.txt");
    QStringList program{QStringLiteral("[Osm hodin]")};
    for (int hour = 0; hour < 4; ++hour) {
        program << QStringLiteral("A%1\t\t728.000\t\tHz\t1\t0\t0\t").arg(hour);
        program << QStringLiteral("S%1\t100.000\t200.000\t1.000\tHz\t1\t0\t0\t").arg(hour);
    }
    program << QStringLiteral("[STOP]");
    loadProgram(form, program);

    // Samples every nominal half hour, taken from the event loop the run keeps serving.
    QList<double> samples;
    QTimer sampler;
    sampler.setInterval(platform::scaled(30 * 60 * 1000));
    QObject::connect(&sampler, &QTimer::timeout, &form, [&samples] { samples << residentMiB(); });
    const double atStart = residentMiB();
    QElapsedTimer wall;
    wall.start();
    sampler.start();
    form.PlayClick();
    sampler.stop();
    const double atEnd = residentMiB();
    double peak = atStart;
    for (double sample : samples)
        peak = std::max(peak, sample);
    QFile received(log);
    const qsizetype commands =
        received.open(QIODevice::ReadOnly) ? received.readAll().count('\n') : 0;
    std::printf("8 h nominal at time scale %g: %.1f s wall, %lld lines of the device log\n",
                platform::timeScale(), static_cast<double>(wall.elapsed()) / 1000,
                static_cast<long long>(commands));
    std::printf(
        "resident memory: %.2f MiB at the start of the run, peak %.2f MiB, %.2f MiB at its end\n",
        atStart, std::max(peak, atEnd), atEnd);
    std::printf("half-hourly:");
    for (double sample : samples)
        std::printf(" %.2f", sample);
    // The first half hour fills what stays (pictures shown, fonts, the protocol); what comes
    // after it is what a longer session would add.
    std::printf(
        "\ngrowth over the run: %+.2f MiB in all, %+.2f MiB after the first half hour (goal at "
        "most 1 MiB)\n",
        atEnd - atStart, samples.isEmpty() ? 0.0 : atEnd - samples.first());
    form.KonecClick();
    device.terminate();
    device.waitForFinished(3000);
    return 0;
}

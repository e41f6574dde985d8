// Time from starting the program to the first paint of its main window, as a person waits for
// it: each run is a fresh process on the display Qt is given (offscreen, or an X desktop with
// scripts/on-desktop.sh), dressed and started as the program starts.
// Usage: bench_window_shown [runs]        (10 runs when not given)
#include "platform/Dialogs.h"
#include "shell/Unit19.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// One clock for the whole machine, so the child's moments compare with the parent's start.
double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painted &&
            watched->objectName() == QLatin1String("Form19")) {
            painted = nowMs();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
    double painted = 0;
};

// The measured process: prints the moments it entered main, had its application object
// dressed, and painted the main window.
int measure(int argc, char *argv[]) {
    const double entered = nowMs();
    QApplication app(argc, argv);
    dressApplication();
    const double dressed = nowMs();
    FirstPaint probe;
    app.installEventFilter(&probe);
    // No device is attached: the greeting's port error asks whether to choose another port,
    // and Yes keeps the window up with the port settings open, as a person would answer.
    class Silent : public platform::Dialogs {
        void showMessage(const QString &, const QString &) override {}
        bool askYesNo(const QString &, const QString &) override { return true; }
        void error(const QString &) override {}
        QString openFile(const QString &, const QString &) override { return {}; }
        QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    } silent;
    platform::setDialogs(&silent);
    TForm19 form;
    // Under a window manager the first paint may come after the start-up has finished.
    if (!probe.painted) {
        QTimer::singleShot(10000, &app, &QCoreApplication::quit);
        app.exec();
    }
    // Leaves as the program leaves, so the next run does not find this one still running.
    form.FormClose();
    if (!probe.painted) return 1;
    std::printf("%.3f %.3f %.3f\n", entered, dressed, probe.painted);
    return 0;
}

// The yardstick: a process that makes only Qt's application object on the same display, so
// the figures show what the desktop's own start (its platform theme) costs any Qt program.
int measureBare(int argc, char *argv[]) {
    QApplication app(argc, argv);
    std::printf("%.3f\n", nowMs());
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc > 1 && QByteArray(argv[1]) == "--measure") return measure(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--measure-bare") return measureBare(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;

    // A drive as Setup leaves it, made before any run so that no run pays for it.
    QTemporaryDir root;
    const QString drive = root.path() + QStringLiteral("/drive_c");
    QDir().mkpath(drive + QStringLiteral("/WooKxDaz9/PicWzrt"));
    const QDir pictures(QStringLiteral(KXT_PICTURES_DIR));
    for (const QString &name : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(name), drive + QStringLiteral("/WooKxDaz9/PicWzrt/") + name);
    QDir().mkpath(root.path() + QStringLiteral("/dosdevices"));
    QFile::link(root.path() + QStringLiteral("/nothing"),
                root.path() + QStringLiteral("/dosdevices/com3"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZRT_DRIVE_C"), drive);

    std::vector<double> toMain, toDressed, toPainted, toBare;
    for (int run = 0; run < runs; ++run) {
        QProcess bare;
        const double bareStarted = nowMs();
        bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure-bare")});
        bare.waitForFinished(30000);
        toBare.push_back(bare.readAllStandardOutput().trimmed().toDouble() - bareStarted);

        QProcess child;
        child.setProcessEnvironment(environment);
        child.setStandardErrorFile(QProcess::nullDevice());
        const double started = nowMs();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure")});
        child.waitForFinished(30000);
        const QList<QByteArray> moments = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
            moments.size() != 3) {
            std::fprintf(stderr, "run %d: the main window was not painted\n", run + 1);
            return 1;
        }
        toMain.push_back(moments[0].toDouble() - started);
        toDressed.push_back(moments[1].toDouble() - started);
        toPainted.push_back(moments[2].toDouble() - started);
        std::printf("run %2d: main %5.1f ms, application ready %5.1f ms, window painted %5.1f ms\n",
                    run + 1, toMain.back(), toDressed.back(), toPainted.back());
    }
    std::printf("start to main window painted, %d runs: median %.0f ms, fastest %.0f ms, "
                "slowest %.0f ms (main entered at %.0f ms, application ready at %.0f ms)\n",
                runs, median(toPainted), *std::min_element(toPainted.begin(), toPainted.end()),
                *std::max_element(toPainted.begin(), toPainted.end()), median(toMain),
                median(toDressed));
    std::printf("a bare Qt application object on the same display: median %.0f ms\n",
                median(toBare));
    return 0;
}

// Time from the start of the process to the first paint of the main window.
#include "platform/AppIcon.h"
#include "platform/Dialogs.h"
#include "shell/Unit19.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Seconds since boot at which this process started, from /proc/self/stat.
double processStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t at = text.rfind(')') + 2;
    for (int field = 3; field < 22; ++field)
        at = text.find(' ', at) + 1;
    return std::stod(text.substr(at)) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double now() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("Form19") &&
            !done) {
            done = true;
            std::printf("process start to main window painted: %.0f ms\n",
                        (now() - processStart()) * 1000);
            std::fflush(stdout);
        }
        return false;
    }
    bool done = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // As the program starts: its icon is part of the way to the first paint.
    QApplication::setWindowIcon(platform::applicationIcon());
    FirstPaint probe;
    app.installEventFilter(&probe);
    // No device: the start-up stops at the greeting's port error, after the window is up.
    QTemporaryDir root;
    const QString drive = root.path() + QStringLiteral("/drive_c");
    QDir().mkpath(drive + QStringLiteral("/WooKxDaz9/PicWzrt"));
    qputenv("ZRT_DRIVE_C", drive.toLocal8Bit());
    const QDir pictures(QStringLiteral(KXT_PICTURES_DIR));
    for (const QString &name : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(name), drive + QStringLiteral("/WooKxDaz9/PicWzrt/") + name);
    QDir().mkpath(root.path() + QStringLiteral("/dosdevices"));
    QFile::link(root.path() + QStringLiteral("/nothing"),
                root.path() + QStringLiteral("/dosdevices/com3"));
    class Silent : public platform::Dialogs {
        void showMessage(const QString &, const QString &) override {}
        bool askYesNo(const QString &, const QString &) override { return false; }
        void error(const QString &) override {}
        QString openFile(const QString &, const QString &) override { return {}; }
        QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    } silent;
    platform::setDialogs(&silent);
    TForm19 form;
    return probe.done ? 0 : 1;
}

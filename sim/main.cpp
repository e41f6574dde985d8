// DeviceSim [--port N] [--drive-c DIR] [--log FILE]
// A virtual therapy device: a pseudo-terminal linked as dosdevices/comN beside drive C,
// where the program finds port N. Prints each command it receives with the time since
// the previous one and what it means. Ends on SIGINT or SIGTERM and removes the link.
#include "device/Commands.h"
#include "sim/PtyDevice.h"

#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Commands are digits; anything else is shown escaped so that one command stays one line.
QString printable(const QByteArray &bytes) {
    QString text;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return text;
}

int fail(const QString &text) {
    std::fprintf(stderr, "DeviceSim: %s\n", qPrintable(text));
    return 1;
}

// What the kernel and udev show of a plugged-in CH340 adapter, as far as the program looks:
// its tty in /sys with the USB ids above it, its device node, its stable by-path name. The
// same root may hold an earlier plug-in's links: unplugged and plugged in again, the adapter
// takes the same names. Returns what could not be made, empty when all is in place.
QString plugIn(sim::PtyDevice &device, const QString &root) {
    const QDir dir(root);
    const QString usb = QStringLiteral("sys/devices/pci0000:00/0000:00:14.0/usb1/1-2");
    const QString tty = usb + QStringLiteral("/1-2:1.0/ttyUSB0/tty/ttyUSB0");
    for (const QString &folder :
         {tty, QStringLiteral("sys/class/tty"), QStringLiteral("dev/serial/by-path")})
        if (!dir.mkpath(folder)) return dir.filePath(folder);
    const auto put = [&dir](const QString &path, const QByteArray &text) {
        QFile file(dir.filePath(path));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text) == text.size();
    };
    const auto link = [&dir](const QString &target, const QString &path) {
        QFile::remove(dir.filePath(path));
        return QFile::link(target, dir.filePath(path));
    };
    for (const auto &[path, text] :
         {std::pair{usb + QStringLiteral("/idVendor"), QByteArray("1a86\n")},
          std::pair{usb + QStringLiteral("/idProduct"), QByteArray("7523\n")},
          std::pair{usb + QStringLiteral("/product"), QByteArray("USB Serial (DeviceSim)\n")}})
        if (!put(path, text)) return dir.filePath(path);
    const QString classEntry = QStringLiteral("sys/class/tty/ttyUSB0");
    if (!link(dir.filePath(tty), classEntry)) return dir.filePath(classEntry);
    const QString deviceEntry = tty + QStringLiteral("/device");
    if (!link(dir.filePath(usb + QStringLiteral("/1-2:1.0/ttyUSB0")), deviceEntry))
        return dir.filePath(deviceEntry);
    const QString node = dir.filePath(QStringLiteral("dev/ttyUSB0"));
    if (!device.linkAs(node)) return node;
    const QString byPath = QStringLiteral("dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0");
    if (!link(QStringLiteral("../../ttyUSB0"), byPath)) return dir.filePath(byPath);
    return {};
}

} // namespace

int main(int argc, char *argv[]) {
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port number the program uses (default 3)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption driveOption(QStringLiteral("drive-c"),
                                         QStringLiteral("Folder that stands for drive C:."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Also append every line to FILE."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption adapterOption(
        QStringLiteral("plug-in-under"),
        QStringLiteral("Instead of linking the port, appear as the one USB serial adapter "
                       "(ttyUSB0, 1a86:7523) of a pretend machine whose /dev and /sys are below "
                       "ROOT; start the program with ZRT_HOST_ROOT=ROOT to find it there."),
        QStringLiteral("ROOT"));
    QCommandLineParser parser;
    const int answered = platform::answerCommandLine(platform::readCommandLine(
        parser, platform::argumentList(argc, argv),
        {.program = QStringLiteral("DeviceSim"),
         .description =
             QStringLiteral("Virtual therapy device: prints every command sent to its port."),
         .options = {portOption, driveOption, logOption, adapterOption},
         .guiOptions = false,
         .arguments = {},
         .commands = {},
         .commandsNote = {},
         // Beside the programs it stands for the device of, on the same environment: a scale
         // they refuse is refused here too, before a demo starts half of it.
         .paced = true}));
    if (answered >= 0) return answered;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DeviceSim"));

    bool numberOk = false;
    const int port = parser.value(portOption).toInt(&numberOk);
    if (!numberOk || port < 1 || port > 99)
        return fail(QStringLiteral("the port number must be 1 to 99"));
    if (parser.isSet(driveOption)) {
        // Everything below, the flag file included, then resolves against this drive.
        qputenv("ZRT_DRIVE_C", QDir(parser.value(driveOption)).absolutePath().toLocal8Bit());
    }

    const QString dosdevices =
        QDir::cleanPath(platform::driveCRoot() + QStringLiteral("/../dosdevices"));
    if (!QDir().mkpath(dosdevices)) return fail(QStringLiteral("cannot create %1").arg(dosdevices));

    QFile log;
    if (parser.isSet(logOption)) {
        log.setFileName(parser.value(logOption));
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
            return fail(
                QStringLiteral("cannot open %1: %2").arg(log.fileName(), log.errorString()));
    }
    const auto print = [&log](const QString &line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
        if (log.isOpen()) {
            log.write(bytes);
            log.flush();
        }
    };

    sim::PtyDevice device;
    if (!device.isOpen()) return fail(device.errorString());
    if (parser.isSet(adapterOption)) {
        const QString root = QDir(parser.value(adapterOption)).absolutePath();
        if (const QString missing = plugIn(device, root); !missing.isEmpty())
            return fail(QStringLiteral("cannot appear as an adapter below %1: %2 cannot be made "
                                       "(is the folder yours and writable?)")
                            .arg(root, missing));
        print(QStringLiteral("DeviceSim: the USB serial adapter %1/dev/ttyUSB0 is %2")
                  .arg(root, device.slavePath()));
    } else {
        const QString link = dosdevices + QStringLiteral("/com%1").arg(port);
        if (!device.linkAs(link)) return fail(QStringLiteral("cannot link %1").arg(link));
        print(QStringLiteral("DeviceSim: COM%1 is %2").arg(port).arg(device.slavePath()));
    }

    double previousMs = 0;
    QObject::connect(&device, &sim::PtyDevice::commandReceived, &app,
                     [&](const QByteArray &bytes, double atMs) {
                         // The firmware mode is whatever the program's flag says right now.
                         const bool newFirmware =
                             platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
                         const long long gap = std::llround(atMs - previousMs);
                         previousMs = atMs;
                         print(QStringLiteral("%1  +%2 ms  %3")
                                   .arg(printable(bytes))
                                   .arg(gap)
                                   .arg(device::codeMeaning(bytes, newFirmware)));
                     });
    platform::onTerminationSignal(&app, [] { QCoreApplication::quit(); });

    return app.exec();
}

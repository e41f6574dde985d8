/*
 * Builds the medium's generated content in memory: text lines, document paragraphs, pictures and
 * shortcut data. main.cpp picks the function for each file and does the writing and the reporting
 * of failures. What comes out depends only on the arguments, mostly the file name or a number
 * taken from it, with no clock or random source, so a repeated build yields the same content. No
 * state is kept between calls, so they may come in any order; shellLink just turns a result of
 * shortcut into bytes.
 */
#include "medium/mkmedium/Content.h"

#include "platform/ShellLink.h"

#include <QColor>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

namespace mkmedium {

namespace {

// The number in a name such as "Program07.txt"; 0 when there is none.
int numberIn(const QString &fileName) {
    // The digits must stand directly before a dot, so "0cestaEx.txt" gives 0 although it holds a
    // digit. main.cpp has a numberIn of its own that joins all digits of a name: "A1B2.png" is 12
    // there and would be 2 here.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\d+)\\.")).match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A number field of a program line: exactly three decimals.
QString decimal(int thousandths) {
    // The remainder is padded to three digits, so 12005 becomes "12.005" and not "12.5". The value
    // must not be negative, or the minus sign of the remainder would land behind the point.
    return QStringLiteral("%1.%2")
        .arg(thousandths / 1000)
        .arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

// Puts together one step of a program: eight tab-separated fields, with empty strings for a lower
// bound or step that does not apply. An empty field still keeps its tab, so the later fields stay
// in their places.
QString line(const QString &name, const QString &lower, const QString &frequency,
             const QString &step, const char *unit, int seconds) {
    const QChar tab(QLatin1Char('\t'));
    // The two fixed zeros are the hours and minutes. Seconds are not carried over into them, so
    // callers pass less than 60; the longest step made here is 10. A tab also follows the last
    // field.
    return name + tab + lower + tab + frequency + tab + step + tab + QLatin1String(unit) + tab +
           QStringLiteral("0\t0\t%1\t").arg(seconds);
}

// Steps of 47 degrees set neighbouring numbers well apart in colour, and as 47 and 360 share no
// factor, a hue comes back only after 360 numbers. Number 7 gives 329, number 8 gives 376 - 360 =
// 16. n must not be negative, since QColor rejects a negative hue.
QColor hue(int n, int saturation = 170, int value = 225) {
    return QColor::fromHsv((n * 47) % 360, saturation, value);
}

} // namespace

// Derives two programs, A and B, from the number in the name; the letters in front of it affect
// only the headings. "Program07.txt" gives "[Program07 A]" with 984.259 Hz for 6 seconds and
// "[Program07 B]" with 773.259 Hz for 7 seconds, each followed by a second step.
QStringList programList(const QString &fileName) {
    const QString base = QFileInfo(fileName).completeBaseName();
    // A name without a number, or with number 0, is treated as number 1, so such lists share the
    // same frequencies and durations.
    const int n = std::max(1, numberIn(fileName));
    // "QQ" must match in case, while "zrtrin" may be written in any case.
    const bool zrtrin = base.startsWith(QLatin1String("QQ")) ||
                        base.startsWith(QLatin1String("zrtrin"), Qt::CaseInsensitive);
    // The prefix is taken off here because the heading below puts it back; otherwise "QQ" would
    // appear twice. A name starting with "zrtrin" has none to lose and gains it in the heading.
    const QString label = base.startsWith(QLatin1String("QQ")) ? base.mid(2) : base;
    QStringList lines;
    for (int program = 0; program < 2; ++program) {
        const QString name = QStringLiteral("%1 %2").arg(label, QChar(u'A' + program));
        lines.append(zrtrin ? QStringLiteral("[QQ%1]").arg(name)
                            : QStringLiteral("[%1]").arg(name));
        // Frequencies between 1 and about 1000 Hz, a few seconds each.
        const int base1 = 1000 + ((n * 7919 + program * 104729) % 990) * 1000 + (n * 37) % 1000;
        // base1 is in thousandths of a hertz and lies between 1000 and 990999, that is 1.000 to
        // 990.999 Hz. The duration runs from 5 to 10 seconds.
        lines.append(line(QStringLiteral("Tone"), QString(), decimal(base1), QString(), "Hz",
                          5 + (n + program) % 6));
        // A and B use consecutive numbers, so at most one of them has a sweep, and neither has
        // when n leaves 1 on division by 3. For n = 8, program B has 9 % 3 = 0 and sweeps from
        // 772.296 to 792.296 Hz in steps of 1.000.
        if ((n + program) % 3 == 0) {
            lines.append(line(QStringLiteral("Sweep"), decimal(base1), decimal(base1 + 20000),
                              decimal(1000), "Hz", 9));
        } else {
            // Half the first frequency plus 0.5 Hz: 984.259 gives 492.629. The added half keeps
            // the lowest case, 1.000 Hz, at 1.000 instead of dropping it below 1. It lasts 4 to 8
            // seconds.
            lines.append(line(QStringLiteral("Second"), QString(), decimal(base1 / 2 + 500),
                              QString(), "Hz", 4 + n % 5));
        }
    }
    // Ends the whole list and not each program, so it stays outside the loop.
    lines.append(QStringLiteral("[STOP]"));
    return lines;
}

// Names are compared whole and with their case. A name that matches none of the fixed ones gets a
// preparation list, so a new settings file needs its own branch before the fallback.
QStringList textFile(const QString &fileName) {
    if (fileName == QLatin1String("0cestaEx.txt")) return {QStringLiteral("C:\\ZRTherapy\\")};
    if (fileName == QLatin1String("DatKlCest.txt"))
        return {QStringLiteral("C:\\ZRTherapy\\QDBZ5\\")};
    if (fileName == QLatin1String("DatZuNast.txt"))
        return {QStringLiteral("[Editor]"), QStringLiteral("Folder=C:\\DI_Zuru Data\\Program\\"),
                QStringLiteral("Documents=C:\\DI_Zuru Data\\Dokum\\")};
    if (fileName == QLatin1String("Patgn0.txt"))
        return {QStringLiteral("Sample notes of the KXT Generator installation medium."),
                QStringLiteral("Installed to C:\\WooKxDaz9 beside Patgn0.pdf.")};
    // The preparation lists of the picture set.
    const int n = numberIn(fileName);
    // The number is written with at least two digits to match the file names it refers to:
    // "Prep07.txt" points at Prep07.jpg and Program07.txt. A name without a number would give 00.
    return {QStringLiteral("Preparation %1").arg(n, 2, 10, QLatin1Char('0')),
            QStringLiteral("Picture=Prep%1.jpg").arg(n, 2, 10, QLatin1Char('0')),
            QStringLiteral("Program=Program%1.txt").arg(n, 2, 10, QLatin1Char('0'))};
}

// Chooses the text by the name without its last extension and returns plain paragraphs, which
// main.cpp passes to textPdf. An empty string among them is a blank line on the page, so it is not
// a leftover.
Document document(const QString &fileName) {
    const QString name = QFileInfo(fileName).completeBaseName();
    const QString sample =
        QStringLiteral("A sample document of the KXT Generator installation medium, made "
                       "when the medium was built. The installer copies it where the system "
                       "expects it.");
    // The guide repeats paths, port numbers and button names as plain text. The path of the Linux
    // note, for one, also stands in shortcut(), and the two have to be changed together.
    if (name == QLatin1String("KXT Virir")) {
        return {QStringLiteral("KXT Generator - user's guide"),
                {QStringLiteral("KXT Generator drives a frequency-therapy device attached to a "
                                "serial (COM) port. The device only listens: the program sends "
                                "each frequency as a short text of digits and keeps its own "
                                "picture of the device's state."),
                 QString(),
                 QStringLiteral("Installing. Start Setup on the installation medium; it "
                                "installs from the folder it lies in, wherever it is started "
                                "from. It prepares C:\\WooKxDaz9 (settings and pictures), "
                                "C:\\ZRTherapy (clients and protocols), C:\\WinZRT (the "
                                "program) and the program editor's folders, places launchers and "
                                "this guide on the desktop, and says when it is done. A later run "
                                "is an upgrade and keeps your settings and your language. On "
                                "Linux drive C: is the folder $ZRT_DRIVE_C, else "
                                "~/.local/share/zrtherapy/drive_c; Setup creates it."),
                 QString(),
                 QStringLiteral("Starting. Start KXT GENER from the desktop or from C:\\WinZRT. "
                                "The program greets the device on port 3 unless the settings "
                                "name another, and after three seconds puts its light in "
                                "stand-by."),
                 QString(),
                 QStringLiteral("Playing a program. Press \"DI Zuru\" and choose a program file, "
                                "for example PowerEN.txt in C:\\DI_Zuru Data\\Program. Click a "
                                "program in the list: its steps and its total time appear. Press "
                                "> to play it, >> to play all programs of the file; || pauses "
                                "and Stop ends the run. Every run is noted in the protocol of the "
                                "current client."),
                 QString(),
                 QStringLiteral("Settings. The button at the bottom left opens the settings: the "
                                "port number, closing the program after a run, repeating all "
                                "programs, the device's firmware and its light modes. The globe "
                                "chooses the language, which applies from the next start."),
                 QString(),
                 QStringLiteral("The serial port on Linux. The USB serial adapter needs no "
                                "driver: the kernel's ch341 driver takes it. The first USB serial "
                                "adapter answers to port 3, the next to port 4. The desktop item "
                                "KXT Driver opens the note on access to the adapter and on "
                                "pinning a port (C:\\WooKxDaz9\\CH341SER\\LINUX.txt)."),
                 QString(),
                 QStringLiteral("Without a device. DeviceSim stands in for the device: "
                                "\"DeviceSim --port 3\" prints every command the program sends, "
                                "with the time since the previous one and its meaning.")}};
    }
    if (name.startsWith(QLatin1String("DI Zuru"))) {
        // Takes what follows the second space: "DI Zuru CZ" gives "CZ". A name with nothing there
        // gives an empty string and falls through to the English text.
        const QString language = name.section(QLatin1Char(' '), 2);
        // The field order described in these three translations is the one line() writes, so a
        // change of the format touches all of them.
        if (language == QLatin1String("CZ"))
            return {QStringLiteral("DI Zuru - editor programů"),
                    {QStringLiteral("DI Zuru je samostatný editor programů; toto instalační "
                                    "médium obsahuje jen jeho zástupce. Programy pro KXT "
                                    "Generator jsou textové soubory: řádek s názvem programu v "
                                    "hranatých závorkách, pak řádky s osmi poli oddělenými "
                                    "tabulátorem (název, dolní mez, frekvence, krok, jednotka, "
                                    "hodiny, minuty, sekundy) a na konci [STOP]."),
                     QString(),
                     QStringLiteral("Ukázkové programy jsou v C:\\DI_Zuru Data\\Program.")}};
        if (language == QLatin1String("DE"))
            return {QStringLiteral("DI Zuru - Programmeditor"),
                    {QStringLiteral("DI Zuru ist ein eigener Programmeditor; dieses "
                                    "Installationsmedium enthält nur einen Platzhalter dafür. "
                                    "Programme für KXT Generator sind Textdateien: eine Zeile mit "
                                    "dem Programmnamen in eckigen Klammern, dann Zeilen mit acht "
                                    "durch Tabulatoren getrennten Feldern (Name, untere Grenze, "
                                    "Frequenz, Schritt, Einheit, Stunden, Minuten, Sekunden) und "
                                    "am Ende [STOP]."),
                     QString(),
                     QStringLiteral("Beispielprogramme liegen in C:\\DI_Zuru Data\\Program.")}};
        return {QStringLiteral("DI Zuru - program editor"),
                {QStringLiteral("DI Zuru is a program editor of its own; this installation "
                                "medium holds only a placeholder for it. Programs for KXT "
                                "Generator are text files: a line with the program's name in "
                                "square brackets, then lines of eight fields separated by tabs "
                                "(name, lower bound, frequency, step, unit, hours, minutes, "
                                "seconds), and [STOP] at the end."),
                 QString(), QStringLiteral("Sample programs are in C:\\DI_Zuru Data\\Program.")}};
    }
    if (name.startsWith(QLatin1String("Power")))
        return {name,
                {QStringLiteral("The programs of %1.txt: short samples of single "
                                "frequencies, a sweep and a Zrtrin program, a few "
                                "seconds each.")
                     .arg(name),
                 QString(), sample}};
    // Any other name still gets a valid document, titled with the name itself, so an unknown PDF
    // does not show up as an error.
    return {name, {sample}};
}

// Number n sets both the colour and the filling height. The picture is opaque, as JPEG has no
// transparency.
QImage preparationPicture(int n) {
    // A flask filled with a coloured preparation.
    constexpr int size = 96;
    // Painted at three times the size, 288 pixels square, and reduced at the end to smooth the
    // edges. The painter's scale lets all coordinates below be given in final pixels.
    constexpr int over = 3;
    QImage image(size * over, size * over, QImage::Format_RGB32);
    image.fill(QColor(246, 248, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(over, over);
    QPainterPath flask;
    flask.moveTo(40, 14);
    flask.lineTo(56, 14);
    flask.lineTo(56, 36);
    flask.lineTo(76, 80);
    flask.quadTo(78, 86, 72, 86);
    flask.lineTo(24, 86);
    flask.quadTo(18, 86, 20, 80);
    flask.lineTo(40, 36);
    flask.closeSubpath();
    // The surface lies at y = 50 to 66 in five steps, and a larger y means less liquid. Number 7
    // gives 50 + 2 * 4 = 58.
    const double level = 50 + (n % 5) * 4;
    QPainterPath liquid;
    // The rectangle reaches below the flask on purpose: intersecting it with the outline cuts the
    // liquid to the shape of the glass.
    liquid.addRect(0, level, size, size);
    QLinearGradient fill(0, level, 0, 86);
    fill.setColorAt(0, hue(n).lighter(120));
    fill.setColorAt(1, hue(n).darker(130));
    p.fillPath(flask.intersected(liquid), fill);
    // The outline comes after the liquid so that it covers the liquid's edge.
    p.setPen(QPen(QColor(70, 80, 96), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flask);
    p.drawLine(QPointF(36, 14), QPointF(60, 14));
    // Painting has to be finished before the image is read for scaling; companionPicture keeps the
    // same order.
    p.end();
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage companionPicture(int n) {
    // A round button with one of four signs.
    constexpr int size = 48;
    constexpr int over = 4;
    // Premultiplied alpha suits painting and smooth scaling, as transparent pixels then add no
    // colour to the rim. The result is converted to plain ARGB32 at the end.
    QImage image(size * over, size * over, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area around the button must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(over, over);
    // The centre of the gradient lies up and to the left of the button's own centre at (24, 24),
    // which makes the button look lit from that side.
    QRadialGradient ball(QPointF(18, 16), 30);
    ball.setColorAt(0, hue(n, 120, 255));
    ball.setColorAt(1, hue(n, 200, 170));
    p.setPen(QPen(hue(n, 220, 110), 1.5));
    p.setBrush(ball);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    QPainterPath sign;
    // Colour and sign both follow from n: number 7 has hue 329 and, with 7 % 4 = 3, the cross.
    switch (n % 4) {
    case 0:
        sign.addEllipse(QRectF(16, 16, 16, 16));
        break;
    case 1:
        sign.moveTo(24, 13);
        sign.lineTo(35, 33);
        sign.lineTo(13, 33);
        sign.closeSubpath();
        break;
    case 2:
        sign.moveTo(24, 12);
        sign.lineTo(36, 24);
        sign.lineTo(24, 36);
        sign.lineTo(12, 24);
        sign.closeSubpath();
        break;
    default:
        sign.addRoundedRect(QRectF(14, 20, 20, 8), 3, 3);
        sign.addRoundedRect(QRectF(20, 14, 8, 20), 3, 3);
        // The two bars overlap in the square from 20 to 28. Under the default odd-even rule that
        // square would stay empty; with winding fill the cross is solid.
        sign.setFillRule(Qt::WindingFill);
        break;
    }
    p.drawPath(sign);
    p.end();
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QString linuxDriverNote() {
    return QStringLiteral(
        "KXT Generator on Linux: the USB serial adapter\n"
        "\n"
        "The device is attached through a USB serial adapter with the CH341 chip. Windows\n"
        "needs the driver package of this folder; Linux does not: the kernel's own ch341\n"
        "driver takes the adapter when it is plugged in, and it appears as /dev/ttyUSB0\n"
        "(see \"ls /dev/ttyUSB*\" or \"sudo dmesg | grep ch341\").\n"
        "\n"
        "Access\n"
        "\n"
        "The KXT Generator package installs a udev rule that gives the user logged in at\n"
        "the computer access to the adapter (USB id 1a86:7523) and tells ModemManager to\n"
        "leave it alone: with the package there is nothing to do. Without it, become a\n"
        "member of the group dialout:\n"
        "\n"
        "    sudo usermod -aG dialout $USER\n"
        "\n"
        "then log out and log in again (\"id -nG\" must list dialout).\n"
        "\n"
        "Which port\n"
        "\n"
        "The program talks to COM3 unless its settings name another port. The first USB\n"
        "serial adapter (ttyUSB or ttyACM, in the order of /dev/serial/by-path) answers to\n"
        "COM3, the next to COM4, and so on: a single adapter needs no setting up.\n"
        "\n"
        "To pin a port to one device, link it as comN in the folder dosdevices beside\n"
        "drive C (drive C is $ZRT_DRIVE_C, else $XDG_DATA_HOME/zrtherapy/drive_c, else\n"
        "~/.local/share/zrtherapy/drive_c), for example:\n"
        "\n"
        "    ln -sf /dev/ttyUSB0 ~/.local/share/zrtherapy/dosdevices/com3\n"
        "\n"
        "The other files of this folder stand in for the Windows driver package.\n");
}

// The path has to match an entry exactly, case included, so main.cpp turns backslashes into '/'
// before it asks. A shortcut added to the installer's list needs an entry here too, or the build
// of the medium fails.
std::optional<platform::Shortcut> shortcut(const QString &relativePath, bool forWindows) {
    struct Entry {
        const char *path;
        platform::Shortcut shortcut;
    };
    const QString program = QStringLiteral("C:\\WinZRT");
    const QString editor = QStringLiteral("C:\\DI_Zuru");
    // The table is built anew on each call because the driver entry depends on forWindows. Entries
    // with an empty second value set no working directory.
    const Entry entries[] = {
        {"KXT GENER.lnk",
         {program + QStringLiteral("\\KXT GENER.exe"), program, QStringLiteral("kxt-generator")}},
        {"Timing ZRT.lnk", {program + QStringLiteral("\\Timing ZRT.exe"), {}, {}}},
        {"DI Zuru.lnk", {editor + QStringLiteral("\\DI Zuru.exe"), editor, {}}},
        {"DI_Zuru DATA.lnk", {QStringLiteral("C:\\DI_Zuru Data"), {}, {}}},
        {"ZU Darorov DATA.lnk", {QStringLiteral("C:\\ZRTherapy"), {}, {}}},
        // No driver to set up here: the shortcut opens the note on the adapter instead.
        {"CH341SER/SETUP_Driver.lnk",
         {forWindows ? QStringLiteral("C:\\WooKxDaz9\\CH341SER\\WINDOWS.txt")
                     : QStringLiteral("C:\\WooKxDaz9\\CH341SER\\LINUX.txt"),
          {},
          {}}},
    };
    for (const Entry &entry : entries)
        if (relativePath == QLatin1String(entry.path)) return entry.shortcut;
    return std::nullopt;
}

QByteArray shellLink(const platform::Shortcut &shortcut) {
    platform::ShellLinkTarget link;
    link.path = shortcut.target;
    link.workingDirectory = shortcut.workingDirectory;
    // A link to a folder or a note gets no icon location of its own. main.cpp takes an empty
    // result of this function as a failure and writes no file.
    if (platform::startsProgram(shortcut)) link.iconLocation = shortcut.target;
    return platform::shellLinkBytes(link);
}

} // namespace mkmedium

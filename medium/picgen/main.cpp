// kxt_picgen <indicator folder> <window folder>
// Draws the indicator lamps and the progress strip (installed beside the program) into
// the first folder and the window's own pictures (compiled into the program) into the
// second. Exits non-zero when a picture cannot be written.
#include "medium/picgen/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>

#include <cstdio>

namespace {

// Writes one picture and reports a failure on stderr itself, so main only has to collect the
// results. The ending of the name decides the format: ".jpg" in any letter case gives JPEG, every
// other name PNG.
bool save(const QImage &image, const QDir &folder, const QString &name) {
    const QString path = folder.filePath(name);
    const bool jpeg = name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    // A null image counts as a failure before anything is written. Quality 95 applies to JPEG
    // only; -1 leaves PNG at Qt's default.
    if (image.isNull() || !image.save(path, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1)) {
        std::fprintf(stderr, "kxt_picgen: cannot write %s\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    // Only for the image plugins (JPEG); nothing is shown.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program's own path is the first entry, so two folders make three.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kxt_picgen <indicator folder> <window folder>\n");
        return 2;
    }
    QDir indicators(args.at(1));
    QDir window(args.at(2));
    // mkpath also succeeds when the folder already exists, so a repeated run passes here and draws
    // over the earlier files.
    if (!QDir().mkpath(indicators.path()) || !QDir().mkpath(window.path())) {
        std::fprintf(stderr, "kxt_picgen: cannot create the output folders\n");
        return 1;
    }

    // &= does not short-circuit as && would: after a failed picture the remaining ones are still
    // drawn, and each failure gets its own line on stderr.
    bool ok = true;
    ok &= save(picgen::lamp(QColor(224, 32, 27)), indicators, QStringLiteral("1RED.jpg"));
    ok &= save(picgen::lamp(QColor(255, 138, 0)), indicators, QStringLiteral("2ORANGE.jpg"));
    ok &= save(picgen::lamp(QColor(255, 214, 0)), indicators, QStringLiteral("3YELLOW.jpg"));
    ok &= save(picgen::lamp(QColor(45, 190, 58)), indicators, QStringLiteral("4GREEN.jpg"));
    // The numbers carry no leading zeros: TherapyL0.png to TherapyL28.png.
    for (int frame = 0; frame < picgen::stripFrames; ++frame)
        ok &= save(picgen::stripFrame(frame), indicators,
                   QStringLiteral("TherapyL%1.png").arg(frame));
    ok &= save(picgen::stripResting(), indicators, QStringLiteral("TherapyLA.png"));

    ok &= save(picgen::gear(), window, QStringLiteral("Setting.png"));
    ok &= save(picgen::globe(), window, QStringLiteral("Image8.png"));
    ok &= save(picgen::sun(), window, QStringLiteral("JasLED_Pc.png"));
    ok &= save(picgen::bulb(), window, QStringLiteral("VykonIR_Pc.png"));
    ok &= save(picgen::colourWheel(), window, QStringLiteral("ZpomalLED_Pc.png"));
    ok &= save(picgen::banner(), window, QStringLiteral("ZrtrinPowerPc.png"));
    ok &= save(picgen::colourMix(), window, QStringLiteral("Image1.png"));
    const std::pair<picgen::LightMode, const char *> modes[] = {
        {picgen::LightMode::Night, "Night"},
        {picgen::LightMode::StandBy, "StandBy"},
        {picgen::LightMode::Power, "Power"}};
    for (const auto &[mode, name] : modes) {
        // The level count sets both the bars in each meter and the number of files:
        // LightNight1.png to LightNight3.png, but LightPower1.png to LightPower6.png, twelve over
        // the three modes.
        const int levels = mode == picgen::LightMode::Power ? 6 : 3;
        for (int level = 1; level <= levels; ++level)
            ok &= save(picgen::lightChoice(mode, level, levels), window,
                       QStringLiteral("Light%1%2.png").arg(QLatin1String(name)).arg(level));
    }
    return ok ? 0 : 1;
}

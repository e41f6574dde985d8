// A program's timeline on values: the axes, what each line draws, the accessible table, and the
// picture files.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/TestDrive.h"
#include "timeline/Timeline.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using Points = QList<QPointF>;
using Ticks = QList<qint64>;

timeline::Timeline timelineOf(const QStringList &program, bool hidden = false) {
    return timeline::buildTimeline(program, playback::planRun(program, {}), hidden);
}

QStringList labelsOf(const QList<timeline::AxisTick> &ticks) {
    QStringList labels;
    for (const timeline::AxisTick &tick : ticks)
        labels.append(tick.label);
    return labels;
}

// Every text of an SVG drawing, and whether it parsed as XML.
QString svgTexts(const QByteArray &svg, bool &wellFormed) {
    QXmlStreamReader reader(svg);
    QString texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            texts += reader.text().toString() + u'\n';
    wellFormed = !reader.hasError();
    return texts;
}

const QStringList plainProgram = {
    QStringLiteral("[Regenerace]"),
    QStringLiteral("Alfa\t\t728.000\t\tHz\t0\t2\t0\t"),
    QStringLiteral("Sweep & Co\t100.000\t200.000\t10.000\tHz\t0\t1\t30\t"),
    QStringLiteral("Krok\t\t2.500\t\tkHz\t0\t0\t0\t"),
    // A unit in other letter case leaves the one before in force, as the table shows it.
    QStringLiteral("Carry\t\t3.000\t\tkhz\t0\t0\t10\t"),
};

// The colour of the pixel a point lies in is near enough to `expected` (antialiasing aside).
bool near(const QImage &image, const QPointF &at, const QColor &expected) {
    const QColor got(image.pixel(int(std::floor(at.x())), int(std::floor(at.y()))));
    return std::abs(got.red() - expected.red()) + std::abs(got.green() - expected.green()) +
               std::abs(got.blue() - expected.blue()) <
           40;
}

} // namespace

class TimelineTest : public QObject {
    Q_OBJECT
private slots:
    void frequencyAxisInDecades_data();
    void frequencyAxisInDecades();
    void timeAxisInRoundSteps_data();
    void timeAxisInRoundSteps();
    void linesAsTheDevicePlaysThem_data();
    void linesAsTheDevicePlaysThem();
    void accessibleTable_data();
    void accessibleTable();
    void pictureIsDrawnWhereTheGeometrySays();
    void pictureFiles();
    void pictureKindByEnding_data();
    void pictureKindByEnding();
#ifndef Q_OS_WIN
    // Read from the drawing's SVG, which the Windows build does not write.
    void hiddenFrequenciesAreNotInTheDrawing();
#endif
    void savingFails_data();
    void savingFails();
};

void TimelineTest::frequencyAxisInDecades_data() {
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("labels");
    const QStringList hundreds = {"100 Hz", "200 Hz", "500 Hz", "1 kHz"};
    QTest::newRow("one frequency") << 728.0 << 728.0 << 100.0 << 1000.0 << hundreds;
    QTest::newRow("a sweep within a decade") << 100.0 << 200.0 << 100.0 << 1000.0 << hundreds;
    QTest::newRow("exactly a decade") << 1000.0 << 1000.0 << 1000.0 << 10000.0
                                      << QStringList{"1 kHz", "2 kHz", "5 kHz", "10 kHz"};
    QTest::newRow("two decades") << 10.0 << 728.0 << 10.0 << 1000.0
                                 << QStringList{"10 Hz",  "20 Hz",  "50 Hz", "100 Hz",
                                                "200 Hz", "500 Hz", "1 kHz"};
    QTest::newRow("below 1 Hz to kHz: decades only")
        << 0.5 << 2500.0 << 0.1 << 10000.0
        << QStringList{"0.1 Hz", "1 Hz", "10 Hz", "100 Hz", "1 kHz", "10 kHz"};
    QTest::newRow("MHz") << 1e6 << 2.5e6 << 1e6 << 1e7
                         << QStringList{"1 MHz", "2 MHz", "5 MHz", "10 MHz"};
    QTest::newRow("kHz to GHz") << 2500.0 << 2e9 << 1e3 << 1e10
                                << QStringList{"1 kHz",  "10 kHz",  "100 kHz", "1 MHz",
                                               "10 MHz", "100 MHz", "1 GHz",   "10 GHz"};
}

void TimelineTest::frequencyAxisInDecades() {
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, labels);
    const timeline::FrequencyAxis axis = timeline::frequencyAxis(lowest, highest);
    QCOMPARE(axis.low, low);
    QCOMPARE(axis.high, high);
    QCOMPARE(labelsOf(axis.ticks), labels);
    QCOMPARE(timeline::frequencyLabel(2500), QStringLiteral("2.5 kHz"));
}

void TimelineTest::timeAxisInRoundSteps_data() {
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("3:30 in half minutes")
        << qint64(210) << 8 << QStringList{"0:00:00", "0:00:30", "0:01:00", "0:01:30",
                                           "0:02:00", "0:02:30", "0:03:00", "0:03:30"};
    QTest::newRow("the last label may fall short of the end")
        << qint64(59) << 4 << QStringList{"0:00:00", "0:00:15", "0:00:30", "0:00:45"};
    QTest::newRow("two hours in half hours")
        << qint64(7200) << 6 << QStringList{"0:00:00", "0:30:00", "1:00:00", "1:30:00", "2:00:00"};
    QTest::newRow("days in whole days")
        << qint64(3 * 86400) << 4 << QStringList{"0:00:00", "24:00:00", "48:00:00", "72:00:00"};
    QTest::newRow("an empty program") << qint64(0) << 8 << QStringList{"0:00:00"};
}

void TimelineTest::timeAxisInRoundSteps() {
    QFETCH(qint64, total);
    QFETCH(int, most);
    QFETCH(QStringList, labels);
    QCOMPARE(labelsOf(timeline::timeTicks(total, most)), labels);
}

void TimelineTest::linesAsTheDevicePlaysThem_data() {
    QTest::addColumn<QStringList>("lines"); // the data lines; the last one is checked
    QTest::addColumn<bool>("sweep");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Ticks>("refreshes");
    QTest::newRow("held for a minute, sent again every 23 ticks")
        << QStringList{"A\t\t728.000\t\tHz\t0\t1\t0\t"} << false << Points{{0, 728}, {60, 728}}
        << Ticks{22, 45};
    // The device hears the upper bound, then a step every three ticks, turning at the bounds.
    QTest::newRow("a sweep is its triangle")
        << QStringList{"S\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t"} << true
        << Points{{0, 200},  {2, 180},  {5, 160},  {8, 140},
                  {11, 120}, {14, 100}, {17, 120}, {20, 120}}
        << Ticks{};
    QTest::newRow("a range too short to sweep holds its upper bound")
        << QStringList{"S\t100.000\t200.000\t1.000\tHz\t0\t0\t9\t"} << false
        << Points{{0, 200}, {9, 200}} << Ticks{};
    // MHz go out as square roots; the picture shows the MHz the line names.
    QTest::newRow("MHz held at the named frequency")
        << QStringList{"M\t\t1.000\t\tMHz\t0\t0\t30\t"} << false << Points{{0, 1e6}, {30, 1e6}}
        << Ticks{22};
    QTest::newRow("a MHz sweep steps evenly in square roots")
        << QStringList{"S\t1.000\t9.000\t0.001\tMHz\t0\t0\t12\t"} << true
        << Points{{0, 9e6}, {2, 4e6}, {5, 1e6}, {8, 4e6}, {11, 9e6}, {12, 9e6}} << Ticks{};
    QTest::newRow("a line starts where the one before ends")
        << QStringList{"A\t\t10.000\t\tHz\t0\t0\t5\t", "B\t\t2.500\t\tkHz\t0\t0\t30\t"} << false
        << Points{{5, 2500}, {35, 2500}} << Ticks{27};
    QTest::newRow("a line of no time is a point")
        << QStringList{"A\t\t10.000\t\tHz\t0\t0\t5\t", "Z\t\t7.830\t\tHz\t0\t0\t0\t"} << false
        << Points{{5, 7.83}, {5, 7.83}} << Ticks{};
    QTest::newRow("without a known unit it plays, and shows, 10 Hz")
        << QStringList{"X\t\t5.000\t\tHZ\t0\t0\t5\t"} << false << Points{{0, 10}, {5, 10}}
        << Ticks{};
}

void TimelineTest::linesAsTheDevicePlaysThem() {
    QFETCH(QStringList, lines);
    QFETCH(bool, sweep);
    QFETCH(Points, points);
    QFETCH(Ticks, refreshes);
    const timeline::Timeline shown = timelineOf(QStringList{QStringLiteral("[P]")} + lines);
    QCOMPARE(shown.segments.size(), lines.size());
    const timeline::Segment &last = shown.segments.constLast();
    QCOMPARE(last.line, lines.size());
    QCOMPARE(last.sweep, sweep);
    QCOMPARE(last.points, points);
    QCOMPARE(last.refreshes, refreshes);
    QCOMPARE(last.end, qint64(points.constLast().x()));
}

void TimelineTest::accessibleTable_data() {
    using Rows = QList<timeline::TableRow>;
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("frequencies, a sweep, a line of no time, a unit carried on")
        << plainProgram << false << "Regenerace" << qint64(220)
        << Rows{{1, "Alfa", "0:00:00", "0:02:00", "728.000", "Hz"},
                {2, "Sweep & Co", "0:02:00", "0:03:30", "100.000 – 200.000", "Hz"},
                {3, "Krok", "0:03:30", "0:03:30", "2.500", "kHz"},
                {4, "Carry", "0:03:30", "0:03:40", "3.000", "kHz"}};
    QStringList zrtrin = plainProgram;
    zrtrin[0] = QStringLiteral("[QQKXT W]");
    const QString mask = QStringLiteral("********************");
    QTest::newRow("hidden as the program table hides them")
        << zrtrin << true << "◘ KXT W" << qint64(220)
        << Rows{{1, "Alfa", "0:00:00", "0:02:00", mask, ""},
                {2, "Sweep & Co", "0:02:00", "0:03:30", mask, ""},
                {3, "Krok", "0:03:30", "0:03:30", mask, ""},
                {4, "Carry", "0:03:30", "0:03:40", mask, ""}};
}

void TimelineTest::accessibleTable() {
    QFETCH(QStringList, program);
    QFETCH(bool, hidden);
    QFETCH(QString, title);
    QFETCH(qint64, total);
    QFETCH(QList<timeline::TableRow>, rows);
    const timeline::Timeline shown = timelineOf(program, hidden);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.total, total);
    QCOMPARE(timeline::tableRows(shown), rows);
    if (hidden)
        for (const timeline::Segment &segment : shown.segments)
            QVERIFY(segment.points.isEmpty() && segment.refreshes.isEmpty() && !segment.sweep);
    QCOMPARE(timeline::tableHeaders(2),
             (QStringList{"Zeile", "Name", "Beginn", "Ende", "Frequenz", "Einheit"}));
}

// The picture puts each held line at its frequency and time, and a run's cursor at its tick.
void TimelineTest::pictureIsDrawnWhereTheGeometrySays() {
    const timeline::Timeline shown = timelineOf(plainProgram);
    timeline::PictureOptions options;
    options.cursor = 200;
    QImage image(800, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    draw(painter, QRectF(image.rect()), shown, options);
    painter.end();
    const timeline::Geometry geometry(shown, QRectF(image.rect()), options.font);
    QCOMPARE(geometry.frequencies().low, 100.0);
    QCOMPARE(geometry.frequencies().high, 10000.0);
    // Alfa, 728 Hz for the first two minutes; Carry, 3 kHz at the end, in the fourth colour.
    QVERIFY(near(image, geometry.at({60, 728}), options.lineColours.at(0)));
    QVERIFY(near(image, geometry.at({215, 3000}), options.lineColours.at(3)));
    QVERIFY(!near(image, geometry.at({60, 3000}), options.lineColours.at(0)));
    // A step of the sweep.
    const QPointF low = geometry.at(shown.segments.at(1).points.at(4));
    QVERIFY(near(image, low, options.lineColours.at(1)));
    QVERIFY(near(image, {geometry.x(200), geometry.y(150)}, options.cursorColour));
}

void TimelineTest::pictureFiles() {
    const timeline::Timeline shown = timelineOf(plainProgram);
    timeline::PictureOptions options;
    options.startedAt = QDateTime(QDate(2026, 5, 1), QTime(23, 58, 0));

    const QImage image = QImage::fromData(timeline::png(shown, QSize(640, 360), options), "PNG");
    QCOMPARE(image.size(), QSize(640, 360));

    if (timeline::drawsSvg()) {
        bool wellFormed = false;
        const QString texts = svgTexts(timeline::svg(shown, QSize(1200, 500), options), wellFormed);
        QVERIFY(wellFormed);
        // The names of the lines wide enough to carry them; "&" escaped, since the drawing
        // parsed.
        for (const char *expected : {"Regenerace", "Alfa", "Sweep & Co", "100 Hz", "10 kHz",
                                     "0:03:30", "Total 0:03:40", "ends at 2026-05-02 00:01:40"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    } else {
        // A build without Qt's SVG module says so rather than writing an empty drawing.
        QVERIFY_THROWS_EXCEPTION(platform::IoError,
                                 timeline::svg(shown, QSize(1200, 500), options));
        QVERIFY(!timeline::pictureKinds().contains(QLatin1String("svg")));
    }

    // One PDF page the picture's size in points (96 pixels an inch), with its type embedded.
    const QByteArray page = timeline::pdf(shown, QSize(640, 360), options);
    QVERIFY(page.startsWith("%PDF-"));
    QVERIFY2(page.contains("/MediaBox [0 0 480.000000 270.000000]"), page.left(2000).constData());
    QCOMPARE(page.count("/Type /Page\n") + page.count("/Type /Page\r") +
                 page.count("/Type /Page/") + page.count("/Type /Page "),
             1);
    QVERIFY(page.contains("/FontFile2"));
}

void TimelineTest::pictureKindByEnding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("png, any letter case") << "C:\\Obrazky\\plan.PNG"
                                          << "png";
    QTest::newRow("pdf") << "plan.pdf"
                         << "pdf";
    // A build without Qt's SVG module (the Windows one) writes no SVG.
    QTest::newRow("svg") << "C:\\plan.Svg" << (timeline::drawsSvg() ? "svg" : "");
    QTest::newRow("jpeg is none") << "plan.jpg"
                                  << "";
    QTest::newRow("a bare word is none") << "pdf"
                                         << "";
    QTest::newRow("a dot in a folder is none") << "C:\\a.png\\plan"
                                               << "";
}

void TimelineTest::pictureKindByEnding() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    // Debian's build has Qt's SVG module; the Windows build has Qt Base alone.
#ifdef Q_OS_WIN
    QCOMPARE(timeline::pictureKinds(), (QStringList{"png", "pdf"}));
#else
    QCOMPARE(timeline::pictureKinds(), (QStringList{"png", "pdf", "svg"}));
#endif
    QCOMPARE(timeline::pictureKindOf(file), kind);
}

// What the table hides the picture hides too: no axis values, no frequency's height.
#ifndef Q_OS_WIN
void TimelineTest::hiddenFrequenciesAreNotInTheDrawing() {
    QStringList zrtrin = plainProgram;
    zrtrin[0] = QStringLiteral("[QQKXT W]");
    if (!timeline::drawsSvg())
        QSKIP("the drawing's texts are read from its SVG, not in this build");
    bool wellFormed = false;
    const QString texts =
        svgTexts(timeline::svg(timelineOf(zrtrin, true), QSize(1200, 500), {}), wellFormed);
    QVERIFY(wellFormed);
    QVERIFY(texts.contains(QStringLiteral("Alfa")));
    QVERIFY(texts.contains(QStringLiteral("0:03:30")));
    QVERIFY2(!texts.contains(QStringLiteral("Hz")), qPrintable(texts));
}
#endif

void TimelineTest::savingFails_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("neither PNG nor SVG") << "C:\\Obrazky\\plan.jpg";
    QTest::newRow("a file where a folder should be") << "C:\\soubor\\plan.png";
}

void TimelineTest::savingFails() {
    QFETCH(QString, path);
    TestDrive drive;
    drive.put(QStringLiteral("C:\\soubor"), "not a folder");
    QVERIFY_THROWS_EXCEPTION(platform::IoError,
                             timeline::save(timelineOf(plainProgram), path, QSize(300, 200), {}));
    // And where it can be written, it is.
    timeline::save(timelineOf(plainProgram), QStringLiteral("C:\\plan.PNG"), QSize(300, 200), {});
    QVERIFY(platform::readBytes(QStringLiteral("C:\\plan.PNG")).startsWith("\x89PNG"));
}

QTEST_MAIN(TimelineTest)
#include "test_timeline.moc"

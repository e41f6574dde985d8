// A program's timeline on values: the axes, what each line draws, the accessible table, and the
// picture files.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/TestDrive.h"
#include "timeline/Timeline.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using Points = QList<QPointF>;
using Seconds = QList<double>;

// Played with the old firmware and no protocol entry: the run's light 1.3 s before the first
// line, each line's first send 1.3 s before its first tick, a tick that sends 1.3 s.
timeline::Timeline timelineOf(const QStringList &program, bool hidden = false) {
    const playback::RunPlan plan = playback::planRun(program, {});
    return timeline::buildTimeline(program, plan, playback::runTimes(plan, {}), hidden);
}

QStringList labelsOf(const QList<timeline::AxisTick> &ticks) {
    QStringList labels;
    for (const timeline::AxisTick &tick : ticks)
        labels.append(tick.label);
    return labels;
}

// Every text of an SVG drawing, and whether it parsed as XML.
QString svgTexts(const QByteArray &svg, bool &wellFormed) {
    // The reader resolves entities, so an escaped ampersand comes back as a plain "&". Each piece
    // of text ends with a newline, which keeps a search from matching across two neighbouring
    // texts.
    QXmlStreamReader reader(svg);
    QString texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            texts += reader.text().toString() + u'\n';
    // atEnd() is also true after a parse error, so the loop ends on broken XML as well and only
    // hasError() tells the two apart.
    wellFormed = !reader.hasError();
    return texts;
}

// Tab-separated fields: name, lower bound, frequency or upper bound, a fourth field filled for the
// sweep, unit, hours, minutes, seconds. The lines last 120, 90, 0 and 10 seconds, so they start at
// 0, 120, 210 and 210 and the program ends at 220; the tests below count on these ticks.
const QStringList plainProgram = {
    QStringLiteral("[Regenerace]"),
    QStringLiteral("Alfa\t\t728.000\t\tHz\t0\t2\t0\t"),
    QStringLiteral("Sweep & Co\t100.000\t200.000\t10.000\tHz\t0\t1\t30\t"),
    QStringLiteral("Krok\t\t2.500\t\tkHz\t0\t0\t0\t"),
    // A unit in other letter case leaves the one before in force, as the table shows it.
    QStringLiteral("Carry\t\t3.000\t\tkhz\t0\t0\t10\t"),
};

bool near(QRgb pixel, const QColor &colour) {
    const QColor got(pixel);
    return std::abs(got.red() - colour.red()) + std::abs(got.green() - colour.green()) +
               std::abs(got.blue() - colour.blue()) <
           40;
}

// Where a colour is drawn in an image (or in a part of it): the rectangle around every pixel
// near enough to it (antialiasing aside); empty when none is.
QRectF areaOf(const QImage &image, const QColor &colour, QRect within = {}) {
    if (within.isNull()) within = image.rect();
    QRect area;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (near(image.pixel(x, y), colour)) area |= QRect(x, y, 1, 1);
    return QRectF(area);
}

// The columns of an image where a colour is drawn, as runs of neighbouring columns: each
// run's first column and its width.
QList<QPoint> columnRunsOf(const QImage &image, const QColor &colour) {
    QList<QPoint> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            drawn = near(image.pixel(x, y), colour);
        if (!drawn) continue;
        if (!runs.isEmpty() && runs.constLast().x() + runs.constLast().y() == x)
            runs.last().ry() += 1;
        else
            runs.append({x, 1});
    }
    return runs;
}

QImage rendered(const timeline::Timelines &shown, const timeline::PictureOptions &options,
                QSize size = {1600, 900}) {
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    draw(painter, QRectF(image.rect()), shown, options);
    return image;
}

// A text of an SVG drawing and where its glyphs lie, measured with the type the drawing names.
struct Placed {
    QString text;
    QRectF box;
};

QList<Placed> placedTexts(const QByteArray &svg) {
    QList<Placed> placed;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"text")
            continue;
        const QXmlStreamAttributes at = reader.attributes();
        QFont font(at.value(QLatin1String("font-family")).toString());
        font.setPixelSize(qRound(at.value(QLatin1String("font-size")).toDouble()));
        font.setWeight(QFont::Weight(at.value(QLatin1String("font-weight")).toInt()));
        const QString text = reader.readElementText();
        const QFontMetricsF metrics(font);
        const QPointF baseline(at.value(QLatin1String("x")).toDouble(),
                               at.value(QLatin1String("y")).toDouble());
        placed.append(
            {text, QRectF(baseline.x(), baseline.y() - metrics.ascent(),
                          metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent())});
    }
    return placed;
}

// A program of `lines` lines of `seconds` each, their frequencies in turn from a few decades.
QStringList longProgram(int lines, int seconds) {
    static const char *const frequencies[] = {"7.830",    "40.000",  "285.000", "728.000",
                                              "2500.000", "111.000", "5000.000"};
    QStringList program{QStringLiteral("[Long]")};
    for (int line = 1; line <= lines; ++line)
        program.append(QStringLiteral("Step %1\t\t%2\t\tHz\t0\t%3\t%4\t")
                           .arg(line)
                           .arg(QLatin1String(frequencies[line % std::size(frequencies)]))
                           .arg(seconds / 60)
                           .arg(seconds % 60));
    return program;
}

} // namespace

class TimelineTest : public QObject {
    Q_OBJECT
private slots:
    void frequencyAxisInDecades_data();
    void frequencyAxisInDecades();
    void timeAxisInRoundSteps_data();
    void timeAxisInRoundSteps();
    void timeAxisOfAStretch_data();
    void timeAxisOfAStretch();
    void zoomKeepsWithinTheRun_data();
    void zoomKeepsWithinTheRun();
    void pictureSizeFromText_data();
    void pictureSizeFromText();
    void linesAsTheDevicePlaysThem_data();
    void linesAsTheDevicePlaysThem();
    void accessibleTable_data();
    void accessibleTable();
    void pictureShowsWhatAndWhen();
    void linesKeepOffThePlotsEdges();
    void marksNeverMergeIntoBars();
    void labelsNeverOverlapAndCarryTheirValues();
    void twoProgramsOnOneTimeScale();
    void aStretchZoomedIn();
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

// The axis runs from the power of ten at or below the lowest frequency to one above the highest,
// so 728 Hz alone gives 100 to 1000.
void TimelineTest::frequencyAxisInDecades_data() {
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("labels");
    const QStringList hundreds = {"100 Hz", "200 Hz", "500 Hz", "1 kHz"};
    QTest::newRow("one frequency") << 728.0 << 728.0 << 100.0 << 1000.0 << hundreds;
    QTest::newRow("a sweep within a decade") << 100.0 << 200.0 << 100.0 << 1000.0 << hundreds;
    // A frequency that is itself a power of ten would give both ends the same value; the upper end
    // moves on to the next decade, so the axis keeps a height.
    QTest::newRow("exactly a decade") << 1000.0 << 1000.0 << 1000.0 << 10000.0
                                      << QStringList{"1 kHz", "2 kHz", "5 kHz", "10 kHz"};
    QTest::newRow("two decades") << 10.0 << 728.0 << 10.0 << 1000.0
                                 << QStringList{"10 Hz",  "20 Hz",  "50 Hz", "100 Hz",
                                                "200 Hz", "500 Hz", "1 kHz"};
    // Over one or two decades the labels go 1, 2, 5; over the five from 0.1 to 10000 they are
    // powers of ten alone. The rows do not fix where between two and five the change comes.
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
    // QCOMPARE compares doubles with a small relative tolerance, so a bound such as 0.1 may come
    // from a rounded power of ten.
    QCOMPARE(axis.low, low);
    QCOMPARE(axis.high, high);
    QCOMPARE(labelsOf(axis.ticks), labels);
    QCOMPARE(timeline::frequencyLabel(2500), QStringLiteral("2.5 kHz"));
}

// `most` caps the number of labels. For 210 seconds and 8 labels, a step of 30 gives exactly 8,
// while 15 would give 15.
void TimelineTest::timeAxisInRoundSteps_data() {
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("3:30 in half minutes")
        << qint64(210) << 8 << QStringList{"0:00:00", "0:00:30", "0:01:00", "0:01:30",
                                           "0:02:00", "0:02:30", "0:03:00", "0:03:30"};
    // With a step of 15 the next label would be 60, past the end at 59, so the labels stop at 45.
    QTest::newRow("the last label may fall short of the end")
        << qint64(59) << 4 << QStringList{"0:00:00", "0:00:15", "0:00:30", "0:00:45"};
    QTest::newRow("two hours in half hours")
        << qint64(7200) << 6 << QStringList{"0:00:00", "0:30:00", "1:00:00", "1:30:00", "2:00:00"};
    // Hours run on past 24 instead of turning into days.
    QTest::newRow("days in whole days")
        << qint64(3 * 86400) << 4 << QStringList{"0:00:00", "24:00:00", "48:00:00", "72:00:00"};
    // A length of zero still yields the label at the start.
    QTest::newRow("an empty program") << qint64(0) << 8 << QStringList{"0:00:00"};
}

void TimelineTest::timeAxisInRoundSteps() {
    QFETCH(qint64, total);
    QFETCH(int, most);
    QFETCH(QStringList, labels);
    QCOMPARE(labelsOf(timeline::timeTicks(total, most)), labels);
}

void TimelineTest::timeAxisOfAStretch_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("0:01:10 to 0:02:00 in ten seconds")
        << 70.0 << 120.0 << 6
        << QStringList{"0:01:10", "0:01:20", "0:01:30", "0:01:40", "0:01:50", "0:02:00"};
    QTest::newRow("a stretch begun within a second: whole seconds after it")
        << 12.4 << 17.9 << 10 << QStringList{"0:00:13", "0:00:14", "0:00:15", "0:00:16", "0:00:17"};
    QTest::newRow("an hour, two hours into the run")
        << 7200.0 << 10800.0 << 5
        << QStringList{"2:00:00", "2:15:00", "2:30:00", "2:45:00", "3:00:00"};
}

void TimelineTest::timeAxisOfAStretch() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, most);
    QFETCH(QStringList, labels);
    QCOMPARE(labelsOf(timeline::timeTicks(from, to, most)), labels);
}

// Each row: a run's total, then steps ("in F at S": F times nearer about second S; "out F at
// S"; "by S": moved on S seconds; "to S"; "whole"; "total T": the run now T seconds long), and
// the stretch shown after them.
void TimelineTest::zoomKeepsWithinTheRun_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("whole");
    QTest::newRow("the whole at first") << 100.0 << QStringList{} << 0.0 << 100.0 << true;
    QTest::newRow("twice as near about the middle")
        << 100.0 << QStringList{"in 2 at 50"} << 25.0 << 50.0 << false;
    QTest::newRow("the moment under the mouse keeps its place")
        << 100.0 << QStringList{"in 4 at 80"} << 60.0 << 25.0 << false;
    QTest::newRow("never nearer than five seconds")
        << 100.0 << QStringList{"in 1000 at 50"} << 47.5 << 5.0 << false;
    QTest::newRow("never beyond the run's end")
        << 100.0 << QStringList{"in 4 at 50", "by 500"} << 75.0 << 25.0 << false;
    QTest::newRow("never before its start")
        << 100.0 << QStringList{"in 4 at 50", "to -30"} << 0.0 << 25.0 << false;
    QTest::newRow("out as far as the whole is the whole")
        << 100.0 << QStringList{"in 2 at 50", "out 3 at 50"} << 0.0 << 100.0 << true;
    QTest::newRow("the whole moves nowhere")
        << 100.0 << QStringList{"by 30"} << 0.0 << 100.0 << true;
    QTest::newRow("back to the whole")
        << 100.0 << QStringList{"in 2 at 10", "whole"} << 0.0 << 100.0 << true;
    QTest::newRow("a run shorter than five seconds stays whole")
        << 3.0 << QStringList{"in 4 at 1"} << 0.0 << 3.0 << true;
    QTest::newRow("the whole follows a longer run")
        << 100.0 << QStringList{"total 250"} << 0.0 << 250.0 << true;
    QTest::newRow("a stretch stays within a shorter run")
        << 100.0 << QStringList{"in 4 at 100", "total 60"} << 35.0 << 25.0 << false;
}

void TimelineTest::zoomKeepsWithinTheRun() {
    QFETCH(double, total);
    QFETCH(QStringList, steps);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(bool, whole);
    timeline::Zoom zoom(total);
    for (const QString &step : std::as_const(steps)) {
        const QStringList word = step.split(u' ');
        if (word.at(0) == u"in")
            zoom.zoom(word.at(1).toDouble(), word.at(3).toDouble());
        else if (word.at(0) == u"out")
            zoom.zoom(1 / word.at(1).toDouble(), word.at(3).toDouble());
        else if (word.at(0) == u"by")
            zoom.moveBy(word.at(1).toDouble());
        else if (word.at(0) == u"to")
            zoom.moveTo(word.at(1).toDouble());
        else if (word.at(0) == u"whole")
            zoom.showWhole();
        else if (word.at(0) == u"total")
            zoom.setTotal(word.at(1).toDouble());
    }
    QCOMPARE(zoom.shown().start, start);
    QCOMPARE(zoom.shown().length, length);
    QCOMPARE(zoom.whole(), whole);
}

void TimelineTest::pictureSizeFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size"); // invalid: refused
    QTest::newRow("1600x900") << "1600x900" << QSize(1600, 900);
    QTest::newRow("a capital X, blanks around") << " 800 X 400 " << QSize(800, 400);
    QTest::newRow("the smallest") << "200x200" << QSize(200, 200);
    QTest::newRow("the largest") << "10000x10000" << QSize(10000, 10000);
    QTest::newRow("too narrow") << "199x900" << QSize();
    QTest::newRow("too high") << "1600x10001" << QSize();
    QTest::newRow("one number") << "1600" << QSize();
    QTest::newRow("a height missing") << "1600x" << QSize();
    QTest::newRow("negative") << "-1600x900" << QSize();
    QTest::newRow("a fraction") << "1600.5x900" << QSize();
    QTest::newRow("another letter") << "1600y900" << QSize();
}

void TimelineTest::pictureSizeFromText() {
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QCOMPARE(timeline::pictureSizeOf(text).value_or(QSize()), size);
    QVERIFY(timeline::defaultPictureSize.width() >= 1600);
}

// What the device receives, when it receives it: points and resends in seconds since Play.
void TimelineTest::linesAsTheDevicePlaysThem_data() {
    QTest::addColumn<QStringList>("lines"); // the data lines; the last one is checked
    QTest::addColumn<bool>("sweep");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Seconds>("refreshes");
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("differs");
    // Sent at 1.3 s, its ticks from 2.6 s; again in ticks 22 and 45, each 0.3 s longer.
    QTest::newRow("held for a minute, sent again every 23 ticks")
        << QStringList{"A\t\t728.000\t\tHz\t0\t1\t0\t"} << false << Points{{1.3, 728}, {63.2, 728}}
        << Seconds{24.6, 47.9} << "728.00 Hz" << false;
    // The device hears the upper bound, then a step every three ticks (3.3 s), turning at the
    // bounds.
    QTest::newRow("a sweep is its triangle")
        << QStringList{"S\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t"} << true
        << Points{{1.3, 200},  {4.6, 180},  {7.9, 160},  {11.2, 140},
                  {14.5, 120}, {17.8, 100}, {21.1, 120}, {24.4, 120}}
        << Seconds{} << "100.00 – 200.00 Hz" << false;
    QTest::newRow("a range too short to sweep holds its upper bound")
        << QStringList{"S\t100.000\t200.000\t1.000\tHz\t0\t0\t9\t"} << false
        << Points{{1.3, 200}, {11.6, 200}} << Seconds{} << "200.00 Hz" << false;
    // MHz and GHz go out as the square root of their hertz.
    QTest::newRow("1 MHz is received as 1000 Hz")
        << QStringList{"M\t\t1.000\t\tMHz\t0\t0\t30\t"} << false
        << Points{{1.3, 1000}, {32.9, 1000}} << Seconds{24.6} << "1000.00 Hz" << true;
    QTest::newRow("1 GHz is received as 31622.78 Hz")
        << QStringList{"G\t\t1.000\t\tGHz\t0\t0\t5\t"} << false
        << Points{{1.3, 31622.78}, {7.6, 31622.78}} << Seconds{} << "31622.78 Hz" << true;
    // Its bounds are square-rooted, its step is not: 3000, 2000, 1000 Hz and back.
    QTest::newRow("a MHz sweep as it is sent")
        << QStringList{"S\t1.000\t9.000\t0.001\tMHz\t0\t0\t12\t"} << true
        << Points{{1.3, 3000}, {4.6, 2000}, {7.9, 1000}, {11.2, 2000}, {14.5, 3000}, {15.8, 3000}}
        << Seconds{} << "1000.00 – 3000.00 Hz" << true;
    QTest::newRow("below 1 Hz is received as 10 Hz")
        << QStringList{"H\t\t0.500\t\tHz\t0\t0\t10\t"} << false << Points{{1.3, 10}, {12.6, 10}}
        << Seconds{} << "10.00 Hz" << true;
    QTest::newRow("a line starts where the one before ends")
        << QStringList{"A\t\t10.000\t\tHz\t0\t0\t5\t", "B\t\t2.500\t\tkHz\t0\t0\t30\t"} << false
        << Points{{7.6, 2500}, {39.2, 2500}} << Seconds{30.9} << "2500.00 Hz" << false;
    // Its send and its second's wait.
    QTest::newRow("a line of no time lasts its send")
        << QStringList{"A\t\t10.000\t\tHz\t0\t0\t5\t", "Z\t\t7.830\t\tHz\t0\t0\t0\t"} << false
        << Points{{7.6, 7.83}, {8.9, 7.83}} << Seconds{} << "7.83 Hz" << false;
    QTest::newRow("without a known unit it plays 10 Hz")
        << QStringList{"X\t\t5.000\t\tHZ\t0\t0\t5\t"} << false << Points{{1.3, 10}, {7.6, 10}}
        << Seconds{} << "10.00 Hz" << true;
}

void TimelineTest::linesAsTheDevicePlaysThem() {
    QFETCH(QStringList, lines);
    QFETCH(bool, sweep);
    QFETCH(Points, points);
    QFETCH(Seconds, refreshes);
    QFETCH(QString, received);
    QFETCH(bool, differs);
    const timeline::Timeline shown = timelineOf(QStringList{QStringLiteral("[P]")} + lines);
    QCOMPARE(shown.segments.size(), lines.size());
    const timeline::Segment &last = shown.segments.constLast();
    QCOMPARE(last.line, lines.size());
    QCOMPARE(last.sweep, sweep);
    QCOMPARE(last.points, points);
    QCOMPARE(last.refreshes, refreshes);
    QCOMPARE(last.received, received);
    QCOMPARE(last.differs, differs);
    QCOMPARE(last.startMs, qRound64(points.constFirst().x() * 1000));
    QCOMPARE(last.endMs, qRound64(points.constLast().x() * 1000));
    // The end codes follow the lines: 6.1 s.
    QCOMPARE(shown.totalMs, last.endMs + 6100);
}

// The table's times are the run's, to the whole second: Alfa from 1.3 s to 124.1 s (five
// resends), the sweep to 224.4 s (30 steps), Krok's send to 225.7 s, Carry to 237 s, the end
// codes to 243.1 s.
void TimelineTest::accessibleTable_data() {
    using Rows = QList<timeline::TableRow>;
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("frequencies, a sweep, a line of no time, a unit carried on")
        << plainProgram << false << "Regenerace"
        << Rows{{1, "Alfa", "0:00:01", "0:02:04", "728.000", "Hz", "728.00 Hz"},
                {2, "Sweep & Co", "0:02:04", "0:03:44", "100.000 – 200.000", "Hz",
                 "100.00 – 200.00 Hz"},
                {3, "Krok", "0:03:44", "0:03:46", "2.500", "kHz", "2500.00 Hz"},
                {4, "Carry", "0:03:46", "0:03:57", "3.000", "kHz", "3000.00 Hz"}};
    QStringList zrtrin = plainProgram;
    zrtrin[0] = QStringLiteral("[QQKXT W]");
    const QString mask = QStringLiteral("********************");
    QTest::newRow("hidden as the program table hides them")
        << zrtrin << true << "◘ KXT W"
        << Rows{{1, "Alfa", "0:00:01", "0:02:04", mask, "", mask},
                {2, "Sweep & Co", "0:02:04", "0:03:44", mask, "", mask},
                {3, "Krok", "0:03:44", "0:03:46", mask, "", mask},
                {4, "Carry", "0:03:46", "0:03:57", mask, "", mask}};
}

void TimelineTest::accessibleTable() {
    QFETCH(QStringList, program);
    QFETCH(bool, hidden);
    QFETCH(QString, title);
    QFETCH(QList<timeline::TableRow>, rows);
    const timeline::Timeline shown = timelineOf(program, hidden);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.totalMs, qint64(243100));
    QCOMPARE(shown.ticks, qint64(220));
    QCOMPARE(timeline::tableRows(shown), rows);
    if (hidden)
        for (const timeline::Segment &segment : shown.segments)
            QVERIFY(segment.points.isEmpty() && segment.refreshes.isEmpty() && !segment.sweep);
    QCOMPARE(timeline::tableHeaders(2), (QStringList{"Zeile", "Name", "Beginn", "Ende", "Frequenz",
                                                     "Einheit", "Gerät empfängt"}));
    QCOMPARE(timeline::summaryText(shown, QDateTime(QDate(2026, 5, 1), QTime(23, 58, 0)), 1),
             QStringLiteral("Total 0:04:03 (the program counts 0:03:40), ends at 2026-05-02 "
                            "00:02:03"));
}

// The picture as a reader sees it, judged on the rendered pixels by facts that hold whatever
// the drawing's own geometry: a higher frequency lies higher, a later line further right, the
// cursor of a later tick further right and on the line that plays then.
void TimelineTest::pictureShowsWhatAndWhen() {
    timeline::PictureOptions options;
    const auto render = [&](const timeline::Timeline &shown, std::optional<qint64> cursor) {
        QImage image(800, 400, QImage::Format_ARGB32);
        options.cursor = cursor;
        QPainter painter(&image);
        draw(painter, QRectF(image.rect()), shown, options);
        return image;
    };
    const timeline::Timeline shown = timelineOf(plainProgram);
    const QImage image = render(shown, std::nullopt);
    // Alfa, 728 Hz for the first two minutes; the sweep, 100 to 200 Hz; Carry, 3 kHz at the
    // end: the lines' colours in turn.
    const QRectF alfa = areaOf(image, options.lineColours.at(0));
    const QRectF sweep = areaOf(image, options.lineColours.at(1));
    const QRectF carry = areaOf(image, options.lineColours.at(3));
    QVERIFY(!alfa.isEmpty() && !sweep.isEmpty() && !carry.isEmpty());
    QVERIFY2(carry.center().y() < alfa.center().y(), "3 kHz lies above 728 Hz");
    QVERIFY2(alfa.bottom() < sweep.top(), "728 Hz lies above the sweep's 200 Hz");
    QVERIFY2(sweep.height() > 20, "the sweep rises and falls");
    QVERIFY2(alfa.right() < carry.left(), "a later line lies right of an earlier one");
    QVERIFY2(alfa.right() <= sweep.left() + 3 && sweep.right() < carry.left(),
             "the lines follow each other");

    // Tick 50 plays Alfa, tick 200 the sweep.
    const QRectF early = areaOf(render(shown, 50), options.cursorColour);
    const QRectF late = areaOf(render(shown, 200), options.cursorColour);
    QVERIFY(!early.isEmpty() && !late.isEmpty());
    QVERIFY2(early.left() < late.left(), "the cursor at a later time lies further right");
    QVERIFY2(early.left() > alfa.left() && early.left() < alfa.right(), "tick 50 is on Alfa");
    QVERIFY2(late.left() > sweep.left() && late.left() < sweep.right(), "tick 200 is on the sweep");

    // What the device receives: 1 MHz as 1000 Hz, below 2 kHz; 0.5 Hz as 10 Hz, above 7.83 Hz.
    const QStringList received = {QStringLiteral("[P]"),
                                  QStringLiteral("M\t\t1.000\t\tMHz\t0\t0\t30\t"),
                                  QStringLiteral("K\t\t2.000\t\tkHz\t0\t0\t30\t"),
                                  QStringLiteral("H\t\t0.500\t\tHz\t0\t0\t30\t"),
                                  QStringLiteral("T\t\t7.830\t\tHz\t0\t0\t30\t")};
    const QImage sent = render(timelineOf(received), std::nullopt);
    const QRectF mega = areaOf(sent, options.lineColours.at(0));
    const QRectF kilo = areaOf(sent, options.lineColours.at(1));
    const QRectF half = areaOf(sent, options.lineColours.at(2));
    const QRectF theta = areaOf(sent, options.lineColours.at(3));
    QVERIFY2(mega.center().y() > kilo.center().y(), "1 MHz is received below 2 kHz");
    QVERIFY2(half.center().y() < theta.center().y(), "0.5 Hz is received above 7.83 Hz");
}

// The lowest frequency is a whole decade, the bottom of the axis, and the first line begins
// just after Play: neither may lie on an axis, where the axis's line would hide it.
void TimelineTest::linesKeepOffThePlotsEdges() {
    timeline::PictureOptions options;
    options.text = QColor(255, 0, 255); // the axes, apart from every other colour
    const timeline::Timeline shown =
        timelineOf({QStringLiteral("[P]"), QStringLiteral("Low\t\t100.000\t\tHz\t0\t0\t30\t"),
                    QStringLiteral("High\t\t1000.000\t\tHz\t0\t0\t30\t")});
    const QImage image = rendered({shown}, options, {800, 400});
    // The axes, in their colour however faint antialiasing leaves it: the column with the most
    // of it is the frequency axis, and the time axis leaves it at its foot.
    const auto axis = [&image](int x, int y) {
        const QColor got(image.pixel(x, y));
        return std::min(got.red(), got.blue()) - got.green() > 60;
    };
    int axisColumn = 0, best = 0;
    for (int x = 0; x < image.width(); ++x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += axis(x, y);
        if (count > best) best = count, axisColumn = x;
    }
    // The foot of the column's longest run: the time's labels lie below it.
    int axisRow = 0;
    for (int y = 0, run = 0, longest = 0; y < image.height(); ++y) {
        run = axis(axisColumn, y) ? run + 1 : 0;
        if (run > longest) longest = run, axisRow = y;
    }
    const QRectF low = areaOf(image, options.lineColours.at(0));
    const QRectF high = areaOf(image, options.lineColours.at(1));
    QVERIFY(!low.isEmpty() && !high.isEmpty());
    QVERIFY2(low.bottom() < axisRow - 3, "100 Hz lies above the time axis");
    QVERIFY2(low.left() > axisColumn + 3, "the first line begins right of the frequency axis");
    QVERIFY2(high.top() > 2 * QFontMetricsF(options.font).lineSpacing(),
             "1 kHz lies below the program's name and length");
}

// Resends every 23 ticks over ten hours, and 300 lines' starts, on 1600 pixels: drawn, they would
// stand a pixel apart and make a bar; they are drawn only where they stand apart, and zoomed in
// they show.
void TimelineTest::marksNeverMergeIntoBars() {
    timeline::PictureOptions options;
    options.marks = QColor(255, 0, 255);
    options.grid = QColor(0, 170, 0);
    const QStringList held = {QStringLiteral("[Held]"),
                              QStringLiteral("Held\t\t432.000\t\tHz\t10\t0\t0\t")};
    const timeline::Timeline hours = timelineOf(held);
    QVERIFY(hours.segments.first().refreshes.size() > 1500);
    for (const QPoint &run : columnRunsOf(rendered({hours}, options), options.marks))
        QVERIFY2(run.y() <= 3,
                 qPrintable(QStringLiteral("a bar %1 wide at %2").arg(run.y()).arg(run.x())));
    // The first five minutes: a resend every 24.6 s, a dozen marks, each apart.
    options.shown = {0, 300};
    const QList<QPoint> marks = columnRunsOf(rendered({hours}, options), options.marks);
    QVERIFY2(marks.size() >= 10, qPrintable(QString::number(marks.size())));
    for (const QPoint &run : marks)
        QVERIFY(run.y() <= 3);

    // The grid's colour in most of a column's rows of the plot: a line's start, or a grid line
    // of the time axis.
    const auto columnsOfLines = [&options](const QImage &image) {
        int columns = 0;
        for (int x = 0; x < image.width(); ++x) {
            int rows = 0;
            for (int y = 0; y < image.height(); ++y) {
                const QColor got(image.pixel(x, y));
                rows += got.green() - std::max(got.red(), got.blue()) > 60;
            }
            columns += rows > image.height() / 3;
        }
        return columns;
    };
    options.shown = {};
    const timeline::Timeline lines = timelineOf(longProgram(300, 60));
    QVERIFY2(columnsOfLines(rendered({lines}, options)) < 40,
             "300 starts five pixels apart are not drawn");
    // Ten lines shown: each start drawn.
    options.shown = {0, 10 * double(lines.segments.at(1).startMs - lines.segments.at(0).startMs) /
                            1000};
    QVERIFY(columnsOfLines(rendered({lines}, options)) >= 10);
}

// No two texts of the picture overlap, however many lines it has, and a line's label says what
// the device receives. Measured on the drawing's texts with the type the drawing names.
void TimelineTest::labelsNeverOverlapAndCarryTheirValues() {
    if (!timeline::drawsSvg()) QSKIP("the texts are read from the SVG drawing, not in this build");
    timeline::PictureOptions options;
    options.startedAt = QDateTime(QDate(2026, 5, 1), QTime(8, 0));
    options.cursor = 2000;
    const auto overlapping = [](const QList<Placed> &texts) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype k = i + 1; k < texts.size(); ++k)
                if (texts.at(i).box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(texts.at(k).box))
                    return texts.at(i).text + QStringLiteral(" / ") + texts.at(k).text;
        return QString();
    };
    const timeline::Timeline lines = timelineOf(longProgram(300, 75));
    for (const QSize size : {QSize(1600, 900), QSize(640, 400)}) {
        const QList<Placed> texts = placedTexts(timeline::svg({lines}, size, options));
        QCOMPARE(overlapping(texts), QString());
        qsizetype labelled = 0;
        for (const Placed &text : texts)
            labelled += text.text.startsWith(QStringLiteral("Step ")) &&
                        text.text.endsWith(QStringLiteral(" Hz"));
        QVERIFY2(labelled >= (size.width() > 1000 ? 20 : 5), qPrintable(QString::number(labelled)));
    }
    // Every line of a short program named with what the device receives.
    QStringList texts;
    for (const Placed &text :
         placedTexts(timeline::svg({timelineOf(plainProgram)}, {1600, 900}, options)))
        texts.append(text.text);
    for (const char *label : {"Alfa  728.00 Hz", "Sweep & Co  100.00 – 200.00 Hz",
                              "Krok  2500.00 Hz", "Carry  3000.00 Hz"})
        QVERIFY2(texts.contains(QString::fromUtf8(label)), qPrintable(texts.join(u'|')));
}

// Two programs, one under the other on one time scale: the one half as long ends halfway,
// both begin at the same place, and the cursor of a run stands on the program that plays.
void TimelineTest::twoProgramsOnOneTimeScale() {
    const timeline::Timeline longer =
        timelineOf({QStringLiteral("[Longer]"), QStringLiteral("A\t\t728.000\t\tHz\t0\t20\t0\t")});
    const timeline::Timeline shorter =
        timelineOf({QStringLiteral("[Shorter]"), QStringLiteral("B\t\t728.000\t\tHz\t0\t10\t0\t")});
    timeline::PictureOptions options;
    options.cursor = 300;
    options.cursorOn = 1;
    const QImage image = rendered({longer, shorter}, options);
    const QRect top(0, 0, image.width(), image.height() / 2);
    const QRect bottom(0, image.height() / 2, image.width(), image.height() / 2);
    const QRectF first = areaOf(image, options.lineColours.at(0), top);
    const QRectF second = areaOf(image, options.lineColours.at(0), bottom);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY2(std::abs(first.left() - second.left()) <= 1, "both begin at the same moment");
    const double half =
        (double(shorter.segments.first().endMs) - shorter.segments.first().startMs) /
        (double(longer.segments.first().endMs) - longer.segments.first().startMs);
    QVERIFY2(std::abs(second.width() / first.width() - half) < 0.02,
             qPrintable(QStringLiteral("%1 of %2").arg(second.width()).arg(first.width())));
    QVERIFY2(areaOf(image, options.cursorColour, top).isEmpty(), "no cursor on the longer");
    const QRectF cursor = areaOf(image, options.cursorColour, bottom);
    QVERIFY2(cursor.left() > second.left() && cursor.left() < second.right(),
             "the cursor stands on the shorter, which plays");
}

// The first minute of a program: its first line drawn wider than in the whole, the last line,
// which plays only later, not at all.
void TimelineTest::aStretchZoomedIn() {
    const timeline::Timeline shown = timelineOf(plainProgram);
    timeline::PictureOptions options;
    const QRectF whole = areaOf(rendered({shown}, options), options.lineColours.at(0));
    options.shown = {0, 60};
    const QImage stretch = rendered({shown}, options);
    const QRectF alfa = areaOf(stretch, options.lineColours.at(0));
    // Alfa plays through the whole minute; in the whole it took two minutes of the run's four.
    QVERIFY2(alfa.width() > 1.8 * whole.width(), "Alfa fills the minute shown");
    QVERIFY2(areaOf(stretch, options.lineColours.at(3)).isEmpty(), "Carry plays after 3:46");
}

void TimelineTest::pictureFiles() {
    const timeline::Timeline shown = timelineOf(plainProgram);
    timeline::PictureOptions options;
    options.startedAt = QDateTime(QDate(2026, 5, 1), QTime(23, 58, 0));

    const QImage image = QImage::fromData(timeline::png({shown}, QSize(640, 360), options), "PNG");
    QCOMPARE(image.size(), QSize(640, 360));

    if (timeline::drawsSvg()) {
        bool wellFormed = false;
        const QString texts =
            svgTexts(timeline::svg({shown}, QSize(1200, 500), options), wellFormed);
        QVERIFY(wellFormed);
        // The names of the lines wide enough to carry them; "&" escaped, since the drawing
        // parsed.
        for (const char *expected :
             {"Regenerace", "Alfa", "Sweep & Co", "100 Hz", "10 kHz", "0:03:30",
              "Total 0:04:03 (the program counts 0:03:40), ends at 2026-05-02 00:02:03"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    } else {
        // A build without Qt's SVG module says so rather than writing an empty drawing.
        QVERIFY_THROWS_EXCEPTION(platform::IoError,
                                 timeline::svg({shown}, QSize(1200, 500), options));
        QVERIFY(!timeline::pictureKinds().contains(QLatin1String("svg")));
    }

    // One PDF page the picture's size in points (96 pixels an inch), with its type embedded.
    const QByteArray page = timeline::pdf({shown}, QSize(640, 360), options);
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
        svgTexts(timeline::svg({timelineOf(zrtrin, true)}, QSize(1200, 500), {}), wellFormed);
    QVERIFY(wellFormed);
    QVERIFY(texts.contains(QStringLiteral("Alfa")));
    QVERIFY(texts.contains(QStringLiteral("0:03:30")));
    QVERIFY2(!texts.contains(QStringLiteral("Hz")), qPrintable(texts));
}
#endif

void TimelineTest::savingFails_data() {
    QTest::addColumn<QString>("path");
    // The ending of the name decides the format, and one that is neither of the two raises the
    // same IoError as a failed write.
    QTest::newRow("neither PNG nor SVG") << "C:\\Obrazky\\plan.jpg";
    QTest::newRow("a file where a folder should be") << "C:\\soubor\\plan.png";
}

void TimelineTest::savingFails() {
    QFETCH(QString, path);
    TestDrive drive;
    drive.put(QStringLiteral("C:\\soubor"), "not a folder");
    QVERIFY_THROWS_EXCEPTION(platform::IoError,
                             timeline::save({timelineOf(plainProgram)}, path, QSize(300, 200), {}));
    // And where it can be written, it is.
    timeline::save({timelineOf(plainProgram)}, QStringLiteral("C:\\plan.PNG"), QSize(300, 200), {});
    QVERIFY(platform::readBytes(QStringLiteral("C:\\plan.PNG")).startsWith("\x89PNG"));
}

// Creates the application object before the tests run; drawing text with QPainter needs it.
QTEST_MAIN(TimelineTest)
#include "test_timeline.moc"

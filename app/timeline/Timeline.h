#pragma once
// A picture of one program over the time a run of it really takes (or two, to compare): each
// line a segment at the frequency the device receives, labelled with it where the label fits,
// sweeps as the triangle the device plays, the resends of a held frequency, the total and,
// when asked, when a run ends; all of it or a stretch zoomed in. The same content as a table, for
// screen readers. Drawn with QPainter (Qt::Gui), so a player without windows can write it to a
// file too; it needs a QGuiApplication for the type.
#include "playback/Run.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace timeline {

// One data line of the program as the picture shows it. Times are the run's real ones, in
// milliseconds (seconds in the points) since Play.
struct Segment {
    int line = 0; // 1-based data line, as the run plan counts them
    QString name;
    // From the line's first send to the next line's (the end of the lines, for the last).
    qint64 startMs = 0, endMs = 0;
    bool sweep = false;
    // What the device receives, as (seconds, hertz): the value sent, in hundredths of a hertz
    // divided by 100, never the frequency a MHz or GHz line names (it receives the square
    // root). A held frequency's start and end, a sweep's every step and where the line ends.
    // Empty when the frequencies are hidden.
    QList<QPointF> points;
    QList<double> refreshes; // seconds at which a held frequency is sent again
    // The table's texts: as the file writes it ("728.000", a sweep's "100.000 – 200.000", the
    // unit as the program table shows it), and what the device receives ("1000.00 Hz", a
    // sweep's lowest and highest value sent); the table's asterisks and no unit when the
    // frequencies are hidden.
    QString frequency;
    QString unit;
    QString received;
    // The device receives other values than the file writes (below 1 Hz, MHz and GHz, a unit
    // it does not know, more than two decimals of Hz): the picture says what the file writes.
    bool differs = false;
};

struct Timeline {
    QString title; // the program's name as the program list shows it
    bool hidden = false;
    qint64 totalMs = 0; // how long a run really takes
    qint64 ticks = 0;   // the seconds the program's own countdown counts
    playback::RunTimes times;
    QList<Segment> segments;
    // Where a run is once tick `tick` of the countdown begins, in seconds since Play.
    double secondsAt(qint64 tick) const { return double(times.tickAtMs(tick)) / 1000.0; }
};

// Whether the program's frequencies are hidden, as the program table decides it: a Zrtrin
// heading, a Zrtrin file (`soborJm`), or generator mode.
bool hiddenFrequencies(const QStringList &program, const QString &soborJm, bool generatorMode);

// The timeline of `program` (its heading, then its data lines) from its run plan, planRun's
// for this very program (every line has its command at its start), and the plan's times.
// Throws platform::IoError for a line the line parser cannot read, as planning its run does.
Timeline buildTimeline(const QStringList &program, const playback::RunPlan &plan,
                       const playback::RunTimes &times, bool hidden);

// Axes. A tick's value is hertz (frequency) or seconds (time).
struct AxisTick {
    double value;
    QString label;
    friend bool operator==(const AxisTick &, const AxisTick &) = default;
};
// A logarithmic axis from the decade at or below `lowest` to the decade at or above `highest`
// (at least one decade), a tick at every decade, and at 2 and 5 within it when it spans at most
// two decades.
struct FrequencyAxis {
    double low = 1, high = 10;
    QList<AxisTick> ticks;
};
FrequencyAxis frequencyAxis(double lowest, double highest);
// "0.1 Hz", "250 Hz", "1 kHz", "2.5 MHz", "1 GHz".
QString frequencyLabel(double hertz);
// Ticks from 0 to `total` seconds a round step apart (1, 2, 5, 10, 15, 30 s, 1, 2, 5, 10, 15,
// 30 min, 1, 2, 3, 6, 12 h, whole days), the smallest step that keeps to `most` labels.
QList<AxisTick> timeTicks(qint64 total, int most);
// The same for the stretch from `from` to `to` seconds: the multiples of the step within it.
QList<AxisTick> timeTicks(double from, double to, int most);

// The stretch of a run's time a picture shows, in seconds since Play.
struct TimeSpan {
    double start = 0;
    double length = 0; // 0: the whole run
    friend bool operator==(const TimeSpan &, const TimeSpan &) = default;
};

// Zooming and scrolling over a run of `total` seconds: the whole of it, or a stretch of it at
// least `shortest` seconds long (the whole, when the run is shorter) that never leaves it.
class Zoom {
public:
    static constexpr double shortest = 5;
    explicit Zoom(double total = 0);
    // The whole stays the whole; a stretch keeps its place as far as the new run has room.
    void setTotal(double total);
    double total() const { return m_total; }
    // What is shown: the whole run is the stretch from 0 of its total.
    TimeSpan shown() const;
    bool whole() const { return m_whole; }
    // Nearer by `factor` (above 1) or farther (below 1); the moment `about` keeps its place on
    // the screen. Zooming out as far as the whole run shows the whole.
    void zoom(double factor, double about);
    void moveBy(double seconds);
    void moveTo(double start);
    void showWhole();

private:
    void keepWithin();
    double m_total = 0;
    double m_start = 0, m_length = 0;
    bool m_whole = true;
};
// Seconds as h:mm:ss ("0:03:30", "25:00:00"), as playback::clockText writes them.
QString clockText(qint64 seconds);

// The accessible table: one row per data line, its times to the whole second.
struct TableRow {
    int line;
    QString name, start, end, frequency, unit, received;
    friend bool operator==(const TableRow &, const TableRow &) = default;
};
QList<TableRow> tableRows(const Timeline &timeline);

// Texts of the timeline window and the picture, in the program's languages (0 Czech,
// 1 English, 2 German, 3 Swedish, 4 Russian; English for any other index).
// The table's column headers, in the order of TableRow.
QStringList tableHeaders(int language);
// "Total 0:00:39 (the program counts 0:00:26), ends at 12:00:39": the real length, the
// countdown's, and when a run that started at `startedAt` ends (left out when invalid).
QString summaryText(const Timeline &timeline, const QDateTime &startedAt, int language);

// How the picture looks and what it adds.
struct PictureOptions {
    // When a run started (or would start): the picture says when it ends. Invalid: not said.
    QDateTime startedAt;
    // Where a run is, in ticks of its countdown: a cursor line where that tick really begins,
    // on the timeline `cursorOn` of the picture.
    std::optional<qint64> cursor;
    int cursorOn = 0;
    // The stretch of time shown, the same for every timeline of the picture; its length 0: the
    // whole of the longest.
    TimeSpan shown;
    int language = 1;
    QFont font;
    QColor background = Qt::white;
    QColor text = Qt::black;
    QColor grid = QColor(205, 205, 205);
    QColor marks = QColor(90, 90, 90);
    QColor cursorColour = QColor(200, 0, 0);
    // Lines take these colours in turn, so neighbours differ.
    QList<QColor> lineColours = {QColor(0, 84, 153), QColor(0, 128, 64), QColor(176, 80, 0),
                                 QColor(112, 48, 160)};
};

// Where things go in a picture of `area`: the plot's rectangle and the mapping of seconds and
// hertz into it, over the stretch `shown` (its length 0: the whole timeline). `labelRoom`: at
// least so much room left of the plot, so that the plots of one picture line up.
class Geometry {
public:
    Geometry(const Timeline &timeline, const QRectF &area, const QFont &font, TimeSpan shown = {},
             double labelRoom = 0);
    // The room the frequencies' labels take left of the plot.
    static double labelRoomOf(const Timeline &timeline, const QFont &font);
    QRectF plot() const { return m_plot; }
    const FrequencyAxis &frequencies() const { return m_axis; }
    double x(double seconds) const;
    // Hidden frequencies have no height: every segment lies on the plot's middle.
    double y(double hertz) const;
    QPointF at(const QPointF &secondsAndHertz) const {
        return {x(secondsAndHertz.x()), y(secondsAndHertz.y())};
    }

private:
    QRectF m_plot;
    // Where the lines may lie: inside the plot, off its edges.
    double m_valueTop = 0, m_valueBottom = 0, m_timeLeft = 0, m_timeRight = 0;
    FrequencyAxis m_axis;
    TimeSpan m_shown;
    bool m_hidden = false;
};

// What one picture shows: one program's timeline, or several one under the other on one time
// scale, so that their lengths and moments compare.
using Timelines = QList<Timeline>;
// The programs' names, as the title of a picture file: "Regenerace / Relax".
QString titleOf(const Timelines &timelines);

void draw(QPainter &painter, const QRectF &area, const Timelines &timelines,
          const PictureOptions &options);
inline void draw(QPainter &painter, const QRectF &area, const Timeline &timeline,
                 const PictureOptions &options) {
    draw(painter, area, Timelines{timeline}, options);
}

// Which line lies under `point` of a picture drawn so: the timeline's index and the segment's;
// none between the lines or outside the plots.
struct LineAt {
    int timeline = -1, segment = -1;
};
std::optional<LineAt> lineAt(const QRectF &area, const Timelines &timelines,
                             const PictureOptions &options, const QPointF &point);
// The moment (seconds since Play) under `x` of a picture drawn so; none outside the plots.
std::optional<double> secondsAt(const QRectF &area, const Timelines &timelines,
                                const PictureOptions &options, double x);
// A line's name and what the device receives (only its name when the frequencies are
// hidden), as its label in the picture says it.
QString lineLabel(const Segment &segment, bool hidden, int language);

// The picture files' size unless the user picks one, and the sizes one may pick.
inline constexpr QSize defaultPictureSize(1600, 900);
inline constexpr int smallestPictureSide = 200, largestPictureSide = 10000;
// "1600x900" (an x or X between): a size within those limits; none for anything else.
std::optional<QSize> pictureSizeOf(const QString &text);

// The kinds of picture file this build writes, by their ending in lower case: "png" and
// "pdf" everywhere, "svg" where Qt's SVG module is part of the build (not on Windows).
QStringList pictureKinds();
// The kind a file's name asks for (its ending, any letter case); empty when it is none of
// pictureKinds().
QString pictureKindOf(const QString &fileName);

// The picture of `size` pixels as the file of `kind` (one of pictureKinds()): a PNG image, a
// PDF page of the same size, an SVG drawing. Throws platform::IoError when it cannot be made.
QByteArray picture(const Timelines &timelines, const QString &kind, QSize size,
                   const PictureOptions &options);
// The picture written to `windowsPath` as the kind its ending names. Throws platform::IoError
// when the file cannot be written or its ending names no kind this build writes.
void save(const Timelines &timelines, const QString &windowsPath, QSize size,
          const PictureOptions &options);
// The same, as the bytes of each kind.
QByteArray png(const Timelines &timelines, QSize size, const PictureOptions &options);
QByteArray pdf(const Timelines &timelines, QSize size, const PictureOptions &options);
QByteArray svg(const Timelines &timelines, QSize size, const PictureOptions &options);
// The SVG drawing is part of this build.
bool drawsSvg();

} // namespace timeline

#include "timeline/Timeline.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Texts.h"
#include "playback/ProgramFile.h"
#include "playback/Timing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace timeline {

namespace {

// Decades as whole exponents, forgiving the rounding of log10 at exact powers of ten.
constexpr double decadeSlack = 1e-9;

// The kinds a picture is saved as, for a message: ".png, .pdf, .svg".
QString kindsText() {
    QStringList endings;
    for (const QString &kind : pictureKinds())
        endings.append(QLatin1Char('.') + kind);
    return endings.join(QStringLiteral(", "));
}

// When a run started at `start` ends: the time of day, with the date when that is another day.
QString endText(const QDateTime &start, qint64 totalMs) {
    const QDateTime end = start.addMSecs(totalMs);
    return end.toString(end.date() == start.date() ? QStringLiteral("HH:mm:ss")
                                                   : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString wholeClock(qint64 ms) {
    return clockText(playback::wholeSeconds(ms));
}

// Hundredths of a hertz as the device receives them, in hertz: "728.00".
QString receivedText(qint64 wire) {
    return QString::number(double(wire) / 100.0, 'f', 2);
}

// Whether the device receives `wire` for a value the file writes as `hertz`: the file has
// thousandths, the wire hundredths.
bool receivedAsWritten(double hertz, qint64 wire) {
    return qRound64(hertz * 1000.0) == wire * 10;
}

// A strip inset by 8 on both sides. The title is elided to this strip's width, so the inset also
// decides how much of a long title is shown.
QRectF textLine(const QRectF &area, double top, double height) {
    return {area.left() + 8, top, area.width() - 16, height};
}

// "Total 0:00:39 (the program counts 0:00:26)".
QString lengthText(const Timeline &timeline, int language) {
    return platform::text(platform::TextId::TimelineTotal, language) + QLatin1Char(' ') +
           wholeClock(timeline.totalMs) + QStringLiteral(" (") +
           platform::text(platform::TextId::TimelineCountdown, language)
               .arg(clockText(timeline.ticks)) +
           QLatin1Char(')');
}

// "ends at 12:00:39" for a run started at `startedAt`; empty when that is invalid.
QString endsAtText(const Timeline &timeline, const QDateTime &startedAt, int language) {
    if (!startedAt.isValid()) return {};
    return platform::text(platform::TextId::TimelineEndsAt, language) + QLatin1Char(' ') +
           endText(startedAt, timeline.totalMs);
}

// What a line's label says after its name: what the device receives, and what the file writes
// where that differs; nothing when the frequencies are hidden.
QString valueText(const Segment &segment, bool hidden, int language) {
    if (hidden || segment.received.isEmpty()) return {};
    if (!segment.differs) return segment.received;
    return segment.received + QStringLiteral(" (") +
           platform::text(platform::TextId::WrittenInFile, language)
               .arg(segment.frequency + QLatin1Char(' ') + segment.unit)
               .trimmed() +
           QLatin1Char(')');
}

// The frequency axis around every value the device receives; a decade's when there is none.
FrequencyAxis axisOf(const Timeline &timeline) {
    double lowest = std::numeric_limits<double>::infinity(), highest = 0;
    for (const Segment &segment : timeline.segments)
        for (const QPointF &point : segment.points)
            if (point.y() > 0) {
                lowest = std::min(lowest, point.y());
                highest = std::max(highest, point.y());
            }
    return highest > 0 ? frequencyAxis(lowest, highest) : frequencyAxis(1, 1000);
}

} // namespace

// The answer comes from the heading, the program's first entry. An empty program passes an empty
// heading, because value(0) returns an empty string where at(0) would be out of range.
bool hiddenFrequencies(const QStringList &program, const QString &soborJm, bool generatorMode) {
    return playback::headingRow(program.value(0), soborJm, generatorMode).zrtrin;
}

Timeline buildTimeline(const QStringList &program, const playback::RunPlan &plan,
                       const playback::RunTimes &times, bool hidden) {
    Timeline timeline;
    timeline.title = program.isEmpty() ? QString() : playback::entryText(program.first()).trimmed();
    timeline.hidden = hidden;
    timeline.totalMs = times.totalMs;
    timeline.ticks = plan.ticks;
    timeline.times = times;
    // Each line's commands, in the order they go out, with when they go out; long sweeps send
    // thousands.
    struct Sent {
        qint64 wire;
        qint64 atMs;
        double seconds() const { return double(atMs) / 1000.0; }
    };
    QList<QList<Sent>> sentBy(program.size());
    for (qsizetype k = 0; k < plan.commands.size(); ++k) {
        const playback::PlannedCommand &command = plan.commands.at(k);
        if (command.line > 0 && command.line < program.size())
            sentBy[command.line].append({command.command.toLongLong(), times.sentAtMs.value(k)});
    }
    playback::ParsedLine record;
    playback::LinePlan played;
    QString lastUnit;
    for (int line = 1; line < program.size(); ++line) {
        playback::parseLine(program.at(line), record);
        played = playback::planLine(record, played, 0);
        // Every line starts with its frequency sent: the run plan has a command at each start.
        const QList<Sent> &sent = sentBy.at(line);
        Segment segment;
        segment.line = line;
        segment.name = record.FrJm;
        segment.startMs = sent.constFirst().atMs;
        segment.endMs = line + 1 < program.size() && !sentBy.at(line + 1).isEmpty()
                            ? sentBy.at(line + 1).constFirst().atMs
                            : times.linesOverMs;
        const QString unit = playback::unitText(record.HzkHz);
        if (!unit.isEmpty()) lastUnit = unit;
        if (hidden) {
            segment.frequency = segment.received = playback::hiddenFrequency;
            timeline.segments.append(segment);
            continue;
        }
        segment.sweep = played.InfoMEZ == 2;
        segment.unit = lastUnit;
        const double end = double(segment.endMs) / 1000.0;
        const double factor = record.HzkHz;
        if (segment.sweep) {
            segment.frequency = playback::threeDecimals(record.FrDwF) + QStringLiteral(" – ") +
                                playback::threeDecimals(record.FrUpF);
            qint64 lowest = sent.constFirst().wire, highest = lowest;
            for (const Sent &command : sent) {
                segment.points.append({command.seconds(), double(command.wire) / 100.0});
                lowest = std::min(lowest, command.wire);
                highest = std::max(highest, command.wire);
            }
            if (segment.endMs > sent.constLast().atMs)
                segment.points.append({end, segment.points.constLast().y()});
            segment.received = receivedText(lowest) + QStringLiteral(" – ") +
                               receivedText(highest) + QStringLiteral(" Hz");
            segment.differs = !receivedAsWritten(record.FrDwF * factor, lowest) ||
                              !receivedAsWritten(record.FrUpF * factor, highest);
        } else {
            segment.frequency = playback::threeDecimals(record.FrUpF);
            const qint64 wire = sent.constFirst().wire;
            const double hertz = double(wire) / 100.0;
            segment.points = {{sent.constFirst().seconds(), hertz}, {end, hertz}};
            for (qsizetype i = 1; i < sent.size(); ++i)
                segment.refreshes.append(sent.at(i).seconds());
            segment.received = receivedText(wire) + QStringLiteral(" Hz");
            segment.differs = !receivedAsWritten(record.FrUpF * factor, wire);
        }
        timeline.segments.append(segment);
    }
    return timeline;
}

// Widens the range outward to whole powers of ten. For 150 to 4000 Hz the logarithms are about
// 2.18 and 3.60, so the axis runs from 100 to 10000.
FrequencyAxis frequencyAxis(double lowest, double highest) {
    // The negated comparisons also catch NaN, which fails any ordering test, so the logarithms
    // below get positive numbers in order.
    if (!(lowest > 0)) lowest = 1;
    if (!(highest >= lowest)) highest = lowest;
    // Should log10(1000) come out a hair under 3, a bare floor would start the axis at 100; the
    // slack brings it back to 3. The ceiling below is protected the same way from the other side.
    const int first = int(std::floor(std::log10(lowest) + decadeSlack));
    int last = int(std::ceil(std::log10(highest) - decadeSlack));
    // A single frequency of exactly 1000 Hz gives 3 for both ends. The extra decade keeps the axis
    // from having no height, which Geometry::y would divide by.
    if (last <= first) last = first + 1;
    FrequencyAxis axis;
    axis.low = std::pow(10.0, first);
    axis.high = std::pow(10.0, last);
    const bool few = last - first <= 2;
    for (int decade = first; decade <= last; ++decade) {
        const double value = std::pow(10.0, decade);
        axis.ticks.append({value, frequencyLabel(value)});
        // Up to two decades leave room for marks at 2 and 5 as well: 100 to 10000 gets 100, 200,
        // 500, 1k, 2k, 5k and 10k. The top decade is left out, as its marks would lie beyond the
        // axis.
        if (few && decade < last)
            for (const double between : {2.0, 5.0})
                axis.ticks.append({between * value, frequencyLabel(between * value)});
    }
    return axis;
}

QString frequencyLabel(double hertz) {
    static constexpr std::pair<double, const char *> units[] = {
        {1e9, "GHz"}, {1e6, "MHz"}, {1e3, "kHz"}};
    // The largest unit must come first, because the first match wins. 1500 fails GHz and MHz and
    // becomes "1.5 kHz"; the slack lets a value rounded just below 1000 still read "1 kHz".
    for (const auto &[factor, unit] : units)
        if (hertz >= factor * (1 - decadeSlack))
            return QString::number(hertz / factor, 'g', 6) + QLatin1Char(' ') + QLatin1String(unit);
    return QString::number(hertz, 'g', 6) + QStringLiteral(" Hz");
}

QList<AxisTick> timeTicks(qint64 total, int most) {
    return timeTicks(0.0, double(std::max<qint64>(total, 0)), most);
}

QList<AxisTick> timeTicks(double from, double to, int most) {
    from = std::max(from, 0.0);
    to = std::max(to, from);
    most = std::max(most, 2);
    const double length = to - from;
    static constexpr qint64 steps[] = {1,   2,   5,    10,   15,   30,    60,    120,  300,
                                       600, 900, 1800, 3600, 7200, 10800, 21600, 43200};
    qint64 step = 0;
    for (const qint64 candidate : steps)
        if (std::floor(length / double(candidate)) + 1 <= most) {
            step = candidate;
            break;
        }
    if (step == 0) {
        const qint64 day = 86400;
        const qint64 days = (qint64(length) / day + most - 2) / (most - 1);
        step = std::max<qint64>(days, 1) * day;
    }
    QList<AxisTick> ticks;
    // Whole seconds only: a stretch that starts within a second has its first tick after it.
    for (qint64 at = qint64(std::ceil(from / double(step) - decadeSlack)) * step;
         double(at) <= to + decadeSlack; at += step)
        ticks.append({double(at), clockText(at)});
    return ticks;
}

Zoom::Zoom(double total) : m_total(std::max(total, 0.0)) {}

void Zoom::setTotal(double total) {
    m_total = std::max(total, 0.0);
    keepWithin();
}

TimeSpan Zoom::shown() const {
    if (m_whole) return {0, m_total};
    return {m_start, m_length};
}

void Zoom::zoom(double factor, double about) {
    if (!(factor > 0) || m_total <= 0) return;
    const TimeSpan now = shown();
    const double length = std::clamp(now.length / factor, std::min(shortest, m_total), m_total);
    // The moment under the mouse (or the middle) stays where it is on the screen.
    const double place = now.length > 0 ? (about - now.start) / now.length : 0.5;
    m_start = about - std::clamp(place, 0.0, 1.0) * length;
    m_length = length;
    m_whole = false;
    keepWithin();
}

void Zoom::moveBy(double seconds) {
    moveTo(shown().start + seconds);
}

void Zoom::moveTo(double start) {
    if (m_whole) return;
    m_start = start;
    keepWithin();
}

void Zoom::showWhole() {
    m_whole = true;
    m_start = 0;
    m_length = 0;
}

void Zoom::keepWithin() {
    if (m_whole) return;
    m_length = std::clamp(m_length, std::min(shortest, m_total), m_total);
    // A stretch as long as the run is the whole of it, and follows it from now on.
    if (m_length >= m_total) {
        showWhole();
        return;
    }
    m_start = std::clamp(m_start, 0.0, m_total - m_length);
}

QString clockText(qint64 seconds) {
    return playback::clockText(seconds);
}

QList<TableRow> tableRows(const Timeline &timeline) {
    QList<TableRow> rows;
    for (const Segment &segment : timeline.segments)
        rows.append({segment.line, segment.name, wholeClock(segment.startMs),
                     wholeClock(segment.endMs), segment.frequency, segment.unit, segment.received});
    return rows;
}

QStringList tableHeaders(int language) {
    QStringList headers;
    using enum platform::TextId;
    for (const platform::TextId column : {LineColumn, NameColumn, StartColumn, EndColumn,
                                          FrequencyColumn, UnitColumn, ReceivedColumn})
        headers.append(platform::text(column, language));
    return headers;
}

QString summaryText(const Timeline &timeline, const QDateTime &startedAt, int language) {
    const QString ends = endsAtText(timeline, startedAt, language);
    return ends.isEmpty() ? lengthText(timeline, language)
                          : lengthText(timeline, language) + QStringLiteral(", ") + ends;
}

double Geometry::labelRoomOf(const Timeline &timeline, const QFont &font) {
    if (timeline.hidden) return 0;
    const QFontMetricsF metrics(font);
    double labels = 0;
    for (const AxisTick &tick : axisOf(timeline).ticks)
        labels = std::max(labels, metrics.horizontalAdvance(tick.label));
    return labels + 14;
}

Geometry::Geometry(const Timeline &timeline, const QRectF &area, const QFont &font, TimeSpan shown,
                   double labelRoom)
    : m_shown(shown), m_hidden(timeline.hidden) {
    if (!(m_shown.length > 0)) m_shown = {0, double(timeline.totalMs) / 1000.0};
    m_shown.length = std::max(m_shown.length, 1.0);
    m_axis = axisOf(timeline);
    const QFontMetricsF metrics(font);
    const double line = metrics.lineSpacing();
    // Room for the frequencies' labels, and for half the first time label below the axis.
    const double left = std::max(
        {labelRoom, labelRoomOf(timeline, font), metrics.horizontalAdvance(clockText(0)) / 2 + 10});
    const double end = m_shown.start + m_shown.length;
    const double right = metrics.horizontalAdvance(clockText(qint64(std::ceil(end)))) / 2 + 10;
    const double top = 2 * line + 12;
    const double bottom = line + 12;
    m_plot =
        QRectF(area.left() + left, area.top() + top, std::max(area.width() - left - right, 1.0),
               std::max(area.height() - top - bottom, 1.0));
    // The lines keep off the axes and the plot's ends, and above the highest frequency there is
    // room for its line's label.
    const double inset = std::min(8.0, m_plot.width() / 8);
    m_timeLeft = m_plot.left() + inset;
    m_timeRight = m_plot.right() - inset;
    m_valueBottom = m_plot.bottom() - std::min(line * 0.6 + 4, m_plot.height() / 6);
    m_valueTop = m_plot.top() + std::min(line + 6, m_plot.height() / 3);
}

double Geometry::x(double seconds) const {
    return m_timeLeft + (seconds - m_shown.start) / m_shown.length * (m_timeRight - m_timeLeft);
}

double Geometry::y(double hertz) const {
    if (m_hidden) return m_plot.center().y();
    const double low = std::log10(m_axis.low), high = std::log10(m_axis.high);
    const double at = std::log10(std::clamp(hertz, m_axis.low, m_axis.high));
    return m_valueBottom - (at - low) / (high - low) * (m_valueBottom - m_valueTop);
}

QString lineLabel(const Segment &segment, bool hidden, int language) {
    const QString value = valueText(segment, hidden, language);
    if (value.isEmpty()) return segment.name;
    return segment.name.isEmpty() ? value : segment.name + QStringLiteral("  ") + value;
}

namespace {

// Marks closer together than this merge into a bar: they are drawn only where they stand
// apart from both neighbours.
constexpr double markGap = 6;

// Which of the positions `xs` (in order) stand at least `gap` from both their neighbours.
QList<bool> apart(const QList<double> &xs, double gap) {
    QList<bool> shown(xs.size(), true);
    for (qsizetype i = 0; i < xs.size(); ++i)
        shown[i] = (i == 0 || xs.at(i) - xs.at(i - 1) >= gap) &&
                   (i + 1 == xs.size() || xs.at(i + 1) - xs.at(i) >= gap);
    return shown;
}

// The bands of a picture: each timeline in an equal share of its height, one under the other.
QList<QRectF> bandsOf(const QRectF &area, qsizetype count) {
    QList<QRectF> bands;
    const double gap = count > 1 ? 10 : 0;
    const double height =
        (area.height() - gap * double(count - 1)) / double(std::max<qsizetype>(count, 1));
    for (qsizetype i = 0; i < count; ++i)
        bands.append(
            QRectF(area.left(), area.top() + double(i) * (height + gap), area.width(), height));
    return bands;
}

// The stretch every timeline of the picture shows, and the room left of the plots that lines
// them up.
struct Common {
    TimeSpan shown;
    double labelRoom = 0;
};

Common commonOf(const Timelines &timelines, const PictureOptions &options) {
    Common common{options.shown, 0};
    qint64 longest = 0;
    for (const Timeline &timeline : timelines) {
        longest = std::max(longest, timeline.totalMs);
        common.labelRoom =
            std::max(common.labelRoom, Geometry::labelRoomOf(timeline, options.font));
    }
    if (!(common.shown.length > 0)) common.shown = {0, double(longest) / 1000.0};
    return common;
}

// Where a label goes: above its line's start, inside the plot and clear of the labels already
// placed (below it, it would seem to name the line underneath). None where it does not fit.
std::optional<QRectF> placeLabel(const QSizeF &size, double left, double top, const QRectF &plot,
                                 const QList<QRectF> &placed) {
    const QRectF candidate(QPointF(left, top - 3 - size.height()), size);
    if (candidate.left() < plot.left() || candidate.right() > plot.right() ||
        candidate.top() < plot.top() || candidate.bottom() > plot.bottom())
        return std::nullopt;
    const QRectF clear = candidate.adjusted(-3, -1, 3, 1);
    if (std::any_of(placed.cbegin(), placed.cend(),
                    [&clear](const QRectF &other) { return other.intersects(clear); }))
        return std::nullopt;
    return candidate;
}

// A text on a patch of the background, so that a line passing behind it leaves it readable.
void drawLabel(QPainter &painter, const QRectF &rect, const QString &text,
               const PictureOptions &options, const QColor &colour) {
    QColor patch = options.background;
    patch.setAlpha(215);
    painter.fillRect(rect.adjusted(-2, 0, 2, 0), patch);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void drawBand(QPainter &painter, const QRectF &area, const Timeline &timeline, const Common &common,
              const PictureOptions &options, bool withCursor, bool withEnd) {
    const QFontMetricsF metrics(painter.fontMetrics());
    const Geometry geometry(timeline, area, painter.font(), common.shown, common.labelRoom);
    const QRectF plot = geometry.plot();
    const double line = metrics.lineSpacing();
    const double from = common.shown.start, to = common.shown.start + common.shown.length;

    // The program's name, its length, and, while it runs or would start now, when it ends.
    QFont bold = painter.font();
    bold.setBold(true);
    const QRectF titleLine = textLine(area, area.top() + 4, line);
    const QRectF summaryLine = textLine(area, area.top() + 4 + line, line);
    QString summary = lengthText(timeline, options.language);
    const QString ends =
        endsAtText(timeline, withEnd ? options.startedAt : QDateTime(), options.language);
    // When it ends follows the length where the line has room, else it stands at the title's
    // end, rather than be cut off.
    QString titleEnd;
    if (!ends.isEmpty()) {
        const QString both = summary + QStringLiteral(", ") + ends;
        if (metrics.horizontalAdvance(both) <= summaryLine.width())
            summary = both;
        else
            titleEnd = ends;
    }
    painter.setPen(options.text);
    double titleWidth = titleLine.width();
    if (!titleEnd.isEmpty()) {
        painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, titleEnd);
        titleWidth -= metrics.horizontalAdvance(titleEnd) + 12;
    }
    titleWidth = std::max(titleWidth, 0.0);
    painter.setFont(bold);
    painter.drawText(QRectF(titleLine.topLeft(), QSizeF(titleWidth, line)),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(bold).elidedText(timeline.title, Qt::ElideRight, titleWidth));
    painter.setFont(options.font);
    painter.drawText(summaryLine, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(summary, Qt::ElideRight, summaryLine.width()));

    // Grid and axes: hertz on the left (no values when they are hidden), h:mm:ss below.
    const QPen gridPen(options.grid, 1);
    if (!timeline.hidden) {
        // The frequencies whose labels stand apart, the decades first: a low picture has room
        // for few of them.
        QList<AxisTick> ticks = geometry.frequencies().ticks;
        std::stable_partition(ticks.begin(), ticks.end(), [](const AxisTick &tick) {
            const double decade = std::log10(tick.value);
            return std::abs(decade - std::round(decade)) < decadeSlack;
        });
        QList<double> labelled;
        for (const AxisTick &tick : std::as_const(ticks)) {
            const double y = geometry.y(tick.value);
            if (std::any_of(labelled.cbegin(), labelled.cend(),
                            [y, line](double other) { return std::abs(other - y) < line; }))
                continue;
            labelled.append(y);
            painter.setPen(gridPen);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(options.text);
            painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 6, line),
                             Qt::AlignRight | Qt::AlignVCenter, tick.label);
        }
    }
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 24;
    for (const AxisTick &tick : timeTicks(from, to, int(plot.width() / labelWidth) + 1)) {
        const double x = geometry.x(tick.value);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QRectF label(x - labelWidth / 2, plot.bottom() + 4, labelWidth, line);
        // A label the picture would cut is left out.
        if (x - metrics.horizontalAdvance(tick.label) / 2 < area.left() ||
            x + metrics.horizontalAdvance(tick.label) / 2 > area.right())
            continue;
        painter.setPen(options.text);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, tick.label);
    }
    painter.setPen(QPen(options.text, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // What the run plays, within the plot: a zoomed picture cuts its lines at the plot's ends.
    painter.save();
    painter.setClipRect(plot.adjusted(1, 0, 0, 0));

    // The run's light mode before the lines and its end after them: the device plays no
    // frequency of the program there.
    QColor around = options.grid;
    around.setAlpha(90);
    const double linesBegin = geometry.x(double(timeline.times.linesBeginMs) / 1000.0);
    const double linesOver = geometry.x(double(timeline.times.linesOverMs) / 1000.0);
    const double runEnd = geometry.x(double(timeline.totalMs) / 1000.0);
    painter.fillRect(QRectF(QPointF(std::max(plot.left(), geometry.x(0)), plot.top()),
                            QPointF(std::max(plot.left(), linesBegin), plot.bottom())),
                     around);
    painter.fillRect(QRectF(QPointF(std::min(plot.right(), linesOver), plot.top()),
                            QPointF(std::min(plot.right(), runEnd), plot.bottom())),
                     around);

    // The segments in view; a long program has thousands.
    QList<qsizetype> inView;
    for (qsizetype i = 0; i < timeline.segments.size(); ++i) {
        const Segment &segment = timeline.segments.at(i);
        if (double(segment.endMs) / 1000.0 >= from && double(segment.startMs) / 1000.0 <= to)
            inView.append(i);
    }

    // Where each line begins, where the lines are far enough apart to tell.
    QList<double> starts;
    for (const Segment &segment : timeline.segments)
        starts.append(geometry.x(double(segment.startMs) / 1000.0));
    const QList<bool> boundaryShown = apart(starts, markGap);
    painter.setPen(QPen(options.grid, 1, Qt::DashLine));
    for (const qsizetype i : std::as_const(inView))
        if (boundaryShown.at(i))
            painter.drawLine(QPointF(starts.at(i), plot.top()),
                             QPointF(starts.at(i), plot.bottom()));

    // The lines: what the device plays, or only when, with the frequencies hidden. Their
    // labels follow, over every line.
    struct Label {
        QString name, value;
        double left, top;
    };
    QList<Label> labels;
    const double barHeight = std::max(line * 0.8, 6.0);
    for (const qsizetype i : std::as_const(inView)) {
        const Segment &segment = timeline.segments.at(i);
        const QColor colour = options.lineColours.isEmpty()
                                  ? options.text
                                  : options.lineColours.at(i % options.lineColours.size());
        const double left = geometry.x(double(segment.startMs) / 1000.0);
        const double right = geometry.x(double(segment.endMs) / 1000.0);
        double top;
        if (timeline.hidden) {
            const QRectF bar(left, plot.center().y() - barHeight / 2, std::max(right - left, 1.5),
                             barHeight);
            painter.fillRect(bar, colour);
            top = bar.top();
        } else {
            QPolygonF played;
            for (const QPointF &point : segment.points)
                played.append(geometry.at(point));
            if (played.isEmpty()) continue;
            painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(played);
            // The resends, where they stand apart: a long line's would merge into a bar.
            const double held = played.constFirst().y();
            QList<double> marks{left};
            for (const double refresh : segment.refreshes)
                marks.append(geometry.x(refresh));
            marks.append(right);
            const QList<bool> markShown = apart(marks, markGap);
            painter.setPen(QPen(options.marks, 1.5));
            for (qsizetype k = 1; k + 1 < marks.size(); ++k)
                if (markShown.at(k))
                    painter.drawLine(QPointF(marks.at(k), held - 5),
                                     QPointF(marks.at(k), held + 5));
            top = played.boundingRect().top() - 1;
            if (!segment.refreshes.isEmpty()) top = std::min(top, held - 5);
        }
        labels.append({segment.name, valueText(segment, timeline.hidden, options.language),
                       std::max(left, plot.left()) + 2, top});
    }
    painter.restore();

    // Where a run is; its time first, so that the lines' labels keep clear of it.
    QList<QRectF> placed;
    if (withCursor && options.cursor) {
        const qint64 atMs =
            timeline.times.tickAtMs(std::clamp<qint64>(*options.cursor, 0, timeline.ticks));
        const double x = geometry.x(double(atMs) / 1000.0);
        if (x >= plot.left() && x <= plot.right()) {
            painter.setPen(QPen(options.cursorColour, 2));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            const QString at = wholeClock(atMs);
            const double width = metrics.horizontalAdvance(at) + 4;
            const double labelLeft = x + 4 + width <= plot.right() ? x + 4 : x - 4 - width;
            const QRectF label(labelLeft, plot.top() + 2, width, line);
            drawLabel(painter, label, at, options, options.cursorColour);
            placed.append(label);
        }
    }

    // Each line's label where it fits, clear of every other: the rest show when zoomed in.
    const double longest = std::max(plot.width() / 2, 120.0);
    const QString gap = QStringLiteral("  ");
    for (const Label &label : std::as_const(labels)) {
        // A long name gives way, never the value.
        QString text;
        if (label.value.isEmpty()) {
            text = metrics.elidedText(label.name, Qt::ElideRight, longest);
        } else {
            const QString name = metrics.elidedText(
                label.name, Qt::ElideRight, longest - metrics.horizontalAdvance(gap + label.value));
            text = name.isEmpty() || name == QStringLiteral("…") ? label.value
                                                                 : name + gap + label.value;
        }
        if (text.isEmpty() || text == QStringLiteral("…")) continue;
        const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 1, line);
        if (const std::optional<QRectF> rect =
                placeLabel(size, label.left, label.top, plot, placed)) {
            drawLabel(painter, *rect, text, options, options.text);
            placed.append(*rect);
        }
    }
}

} // namespace

void draw(QPainter &painter, const QRectF &area, const Timelines &timelines,
          const PictureOptions &options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(options.font);
    painter.fillRect(area, options.background);
    const Common common = commonOf(timelines, options);
    const QList<QRectF> bands = bandsOf(area, timelines.size());
    for (qsizetype i = 0; i < timelines.size(); ++i) {
        const bool running = options.cursor && options.cursorOn == i;
        // While a run goes on, only its timeline says when it ends.
        drawBand(painter, bands.at(i), timelines.at(i), common, options, running,
                 !options.cursor || running);
    }
    painter.restore();
}

std::optional<double> secondsAt(const QRectF &area, const Timelines &timelines,
                                const PictureOptions &options, double x) {
    if (timelines.isEmpty()) return std::nullopt;
    const Common common = commonOf(timelines, options);
    const Geometry geometry(timelines.first(), bandsOf(area, timelines.size()).first(),
                            options.font, common.shown, common.labelRoom);
    if (x < geometry.plot().left() || x > geometry.plot().right()) return std::nullopt;
    // x() is linear: its inverse from two of its values.
    const double zero = geometry.x(common.shown.start);
    const double one = geometry.x(common.shown.start + 1);
    return common.shown.start + (x - zero) / (one - zero);
}

std::optional<LineAt> lineAt(const QRectF &area, const Timelines &timelines,
                             const PictureOptions &options, const QPointF &point) {
    const Common common = commonOf(timelines, options);
    const QList<QRectF> bands = bandsOf(area, timelines.size());
    for (qsizetype i = 0; i < timelines.size(); ++i) {
        const Geometry geometry(timelines.at(i), bands.at(i), options.font, common.shown,
                                common.labelRoom);
        if (!geometry.plot().contains(point)) continue;
        const QList<Segment> &segments = timelines.at(i).segments;
        for (qsizetype k = 0; k < segments.size(); ++k)
            if (point.x() >= geometry.x(double(segments.at(k).startMs) / 1000.0) &&
                point.x() < geometry.x(double(segments.at(k).endMs) / 1000.0))
                return LineAt{int(i), int(k)};
    }
    return std::nullopt;
}

std::optional<QSize> pictureSizeOf(const QString &text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,6})\\s*[xX]\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    const auto within = [](int side) {
        return side >= smallestPictureSide && side <= largestPictureSide;
    };
    if (!within(size.width()) || !within(size.height())) return std::nullopt;
    return size;
}

QByteArray png(const Timelines &timelines, QSize size, const PictureOptions &options) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(options.background);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(), QSizeF(size)), timelines, options);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw platform::IoError(platform::text(platform::TextId::PictureNotEncoded).toStdString());
    return bytes;
}

QByteArray pdf(const Timelines &timelines, QSize size, const PictureOptions &options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // One page the picture's size, the type measured as on the screen (96 dots an inch),
        // so the page's layout is the picture's.
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        writer.setTitle(titleOf(timelines));
        writer.setCreator(platform::text(platform::TextId::TimelineTitle, options.language));
        QPainter painter(&writer);
        draw(painter, QRectF(QPointF(), QSizeF(size)), timelines, options);
    }
    if (bytes.isEmpty())
        throw platform::IoError(platform::text(platform::TextId::PictureNotEncoded).toStdString());
    return bytes;
}

QString titleOf(const Timelines &timelines) {
    QStringList titles;
    for (const Timeline &timeline : timelines)
        titles.append(timeline.title);
    return titles.join(QStringLiteral(" / "));
}

QStringList pictureKinds() {
    QStringList kinds{QStringLiteral("png"), QStringLiteral("pdf")};
    if (drawsSvg()) kinds.append(QStringLiteral("svg"));
    return kinds;
}

QString pictureKindOf(const QString &fileName) {
    const QString ending = fileName.section(QLatin1Char('.'), -1).toLower();
    return fileName.contains(QLatin1Char('.')) && pictureKinds().contains(ending) ? ending
                                                                                  : QString();
}

QByteArray picture(const Timelines &timelines, const QString &kind, QSize size,
                   const PictureOptions &options) {
    if (kind == QLatin1String("png")) return png(timelines, size, options);
    if (kind == QLatin1String("pdf")) return pdf(timelines, size, options);
    return svg(timelines, size, options);
}

void save(const Timelines &timelines, const QString &windowsPath, QSize size,
          const PictureOptions &options) {
    const QString kind = pictureKindOf(windowsPath);
    if (kind.isEmpty())
        throw platform::IoError(platform::text(platform::TextId::PictureKinds)
                                    .arg(windowsPath, kindsText())
                                    .toStdString());
    platform::writeBytes(windowsPath, picture(timelines, kind, size, options));
}

} // namespace timeline

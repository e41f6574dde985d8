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

QRectF textLine(const QRectF &area, double top, double height) {
    return {area.left() + 8, top, area.width() - 16, height};
}

} // namespace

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

FrequencyAxis frequencyAxis(double lowest, double highest) {
    if (!(lowest > 0)) lowest = 1;
    if (!(highest >= lowest)) highest = lowest;
    const int first = int(std::floor(std::log10(lowest) + decadeSlack));
    int last = int(std::ceil(std::log10(highest) - decadeSlack));
    if (last <= first) last = first + 1;
    FrequencyAxis axis;
    axis.low = std::pow(10.0, first);
    axis.high = std::pow(10.0, last);
    const bool few = last - first <= 2;
    for (int decade = first; decade <= last; ++decade) {
        const double value = std::pow(10.0, decade);
        axis.ticks.append({value, frequencyLabel(value)});
        if (few && decade < last)
            for (const double between : {2.0, 5.0})
                axis.ticks.append({between * value, frequencyLabel(between * value)});
    }
    return axis;
}

QString frequencyLabel(double hertz) {
    static constexpr std::pair<double, const char *> units[] = {
        {1e9, "GHz"}, {1e6, "MHz"}, {1e3, "kHz"}};
    for (const auto &[factor, unit] : units)
        if (hertz >= factor * (1 - decadeSlack))
            return QString::number(hertz / factor, 'g', 6) + QLatin1Char(' ') + QLatin1String(unit);
    return QString::number(hertz, 'g', 6) + QStringLiteral(" Hz");
}

QList<AxisTick> timeTicks(qint64 total, int most) {
    total = std::max<qint64>(total, 0);
    most = std::max(most, 2);
    static constexpr qint64 steps[] = {1,   2,   5,    10,   15,   30,    60,    120,  300,
                                       600, 900, 1800, 3600, 7200, 10800, 21600, 43200};
    qint64 step = 0;
    for (const qint64 candidate : steps)
        if (total / candidate + 1 <= most) {
            step = candidate;
            break;
        }
    if (step == 0) {
        const qint64 day = 86400;
        const qint64 days = (total / day + most - 2) / (most - 1);
        step = std::max<qint64>(days, 1) * day;
    }
    QList<AxisTick> ticks;
    for (qint64 at = 0; at <= total; at += step)
        ticks.append({double(at), clockText(at)});
    return ticks;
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
    QString summary = platform::text(platform::TextId::TimelineTotal, language) + QLatin1Char(' ') +
                      wholeClock(timeline.totalMs) + QStringLiteral(" (") +
                      platform::text(platform::TextId::TimelineCountdown, language)
                          .arg(clockText(timeline.ticks)) +
                      QLatin1Char(')');
    if (startedAt.isValid())
        summary += QStringLiteral(", ") +
                   platform::text(platform::TextId::TimelineEndsAt, language) + QLatin1Char(' ') +
                   endText(startedAt, timeline.totalMs);
    return summary;
}

Geometry::Geometry(const Timeline &timeline, const QRectF &area, const QFont &font)
    : m_span(std::max(double(timeline.totalMs) / 1000.0, 1.0)), m_hidden(timeline.hidden) {
    double lowest = std::numeric_limits<double>::infinity(), highest = 0;
    for (const Segment &segment : timeline.segments)
        for (const QPointF &point : segment.points)
            if (point.y() > 0) {
                lowest = std::min(lowest, point.y());
                highest = std::max(highest, point.y());
            }
    m_axis = highest > 0 ? frequencyAxis(lowest, highest) : frequencyAxis(1, 1000);
    const QFontMetricsF metrics(font);
    double labels = 0;
    if (!m_hidden)
        for (const AxisTick &tick : m_axis.ticks)
            labels = std::max(labels, metrics.horizontalAdvance(tick.label));
    const double line = metrics.lineSpacing();
    // Room for the frequencies' labels, and for half the first time label below the axis.
    const double left = std::max(labels + 14, metrics.horizontalAdvance(clockText(0)) / 2 + 10);
    const double right = metrics.horizontalAdvance(wholeClock(timeline.totalMs)) / 2 + 10;
    const double top = 2 * line + 12;
    const double bottom = line + 12;
    m_plot =
        QRectF(area.left() + left, area.top() + top, std::max(area.width() - left - right, 1.0),
               std::max(area.height() - top - bottom, 1.0));
    // Room above the highest frequency for its line's name.
    m_valueTop = m_plot.top() + std::min(line + 4, m_plot.height() / 3);
}

double Geometry::x(double seconds) const {
    return m_plot.left() + seconds / m_span * m_plot.width();
}

double Geometry::y(double hertz) const {
    if (m_hidden) return m_plot.center().y();
    const double low = std::log10(m_axis.low), high = std::log10(m_axis.high);
    const double at = std::log10(std::clamp(hertz, m_axis.low, m_axis.high));
    return m_plot.bottom() - (at - low) / (high - low) * (m_plot.bottom() - m_valueTop);
}

void draw(QPainter &painter, const QRectF &area, const Timeline &timeline,
          const PictureOptions &options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(options.font);
    painter.fillRect(area, options.background);
    const QFontMetricsF metrics(painter.fontMetrics());
    const Geometry geometry(timeline, area, painter.font());
    const QRectF plot = geometry.plot();
    const double line = metrics.lineSpacing();

    // The program's name, its total, and when a run started now would end.
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(options.text);
    const QRectF titleLine = textLine(area, area.top() + 4, line);
    painter.drawText(
        titleLine, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(bold).elidedText(timeline.title, Qt::ElideRight, titleLine.width()));
    painter.setFont(options.font);
    painter.drawText(textLine(area, area.top() + 4 + line, line), Qt::AlignLeft | Qt::AlignVCenter,
                     summaryText(timeline, options.startedAt, options.language));

    // Grid and axes: hertz on the left (no values when they are hidden), h:mm:ss below.
    QPen gridPen(options.grid, 1);
    if (!timeline.hidden)
        for (const AxisTick &tick : geometry.frequencies().ticks) {
            const double y = geometry.y(tick.value);
            painter.setPen(gridPen);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(options.text);
            painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 6, line),
                             Qt::AlignRight | Qt::AlignVCenter, tick.label);
        }
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 24;
    for (const AxisTick &tick :
         timeTicks(timeline.totalMs / 1000, int(plot.width() / labelWidth) + 1)) {
        const double x = geometry.x(tick.value);
        painter.setPen(gridPen);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(options.text);
        painter.drawText(QRectF(x - labelWidth / 2, plot.bottom() + 4, labelWidth, line),
                         Qt::AlignHCenter | Qt::AlignTop, tick.label);
    }
    painter.setPen(QPen(options.text, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // The run's light mode before the lines and its end after them: the device plays no
    // frequency of the program there.
    QColor around = options.grid;
    around.setAlpha(90);
    const double linesBegin = geometry.x(double(timeline.times.linesBeginMs) / 1000.0);
    const double linesOver = geometry.x(double(timeline.times.linesOverMs) / 1000.0);
    painter.fillRect(QRectF(plot.left(), plot.top(), linesBegin - plot.left(), plot.height()),
                     around);
    painter.fillRect(QRectF(linesOver, plot.top(), plot.right() - linesOver, plot.height()),
                     around);

    // Where each line begins.
    QPen boundary(options.grid, 1, Qt::DashLine);
    for (const Segment &segment : timeline.segments) {
        painter.setPen(boundary);
        const double x = geometry.x(double(segment.startMs) / 1000.0);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    // The lines: what the device plays, or only when, with the frequencies hidden.
    const double barHeight = std::max(line * 0.8, 6.0);
    for (qsizetype i = 0; i < timeline.segments.size(); ++i) {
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
            painter.setPen(QPen(options.marks, 1.5));
            const double held = played.constFirst().y();
            for (const double refresh : segment.refreshes) {
                const double x = geometry.x(refresh);
                painter.drawLine(QPointF(x, held - 5), QPointF(x, held + 5));
            }
            top = played.boundingRect().top();
        }
        // What the file writes beside what the device receives, where they differ.
        const QString label =
            segment.differs ? segment.name + QStringLiteral(" (") +
                                  platform::text(platform::TextId::WrittenInFile, options.language)
                                      .arg(segment.frequency + QLatin1Char(' ') + segment.unit)
                                      .trimmed() +
                                  QLatin1Char(')')
                            : segment.name;
        const QString name =
            metrics.elidedText(label, Qt::ElideRight, std::max(right - left - 4, 0.0));
        if (!name.isEmpty() && name != QStringLiteral("…")) {
            painter.setPen(options.text);
            painter.drawText(QRectF(left + 2, top - line - 2, right - left - 4, line),
                             Qt::AlignLeft | Qt::AlignBottom, name);
        }
    }

    // Where a run is.
    if (options.cursor) {
        const qint64 atMs =
            timeline.times.tickAtMs(std::clamp<qint64>(*options.cursor, 0, timeline.ticks));
        const double x = geometry.x(double(atMs) / 1000.0);
        painter.setPen(QPen(options.cursorColour, 2));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QString at = wholeClock(atMs);
        const double width = metrics.horizontalAdvance(at) + 6;
        const double labelLeft = std::min(x + 3, plot.right() - width);
        painter.drawText(QRectF(labelLeft, plot.top() - line - 2, width, line),
                         Qt::AlignLeft | Qt::AlignBottom, at);
    }
    painter.restore();
}

QByteArray png(const Timeline &timeline, QSize size, const PictureOptions &options) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(options.background);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(), QSizeF(size)), timeline, options);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw platform::IoError(platform::text(platform::TextId::PictureNotEncoded).toStdString());
    return bytes;
}

QByteArray pdf(const Timeline &timeline, QSize size, const PictureOptions &options) {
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
        writer.setTitle(timeline.title);
        writer.setCreator(platform::text(platform::TextId::TimelineTitle, options.language));
        QPainter painter(&writer);
        draw(painter, QRectF(QPointF(), QSizeF(size)), timeline, options);
    }
    if (bytes.isEmpty())
        throw platform::IoError(platform::text(platform::TextId::PictureNotEncoded).toStdString());
    return bytes;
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

QByteArray picture(const Timeline &timeline, const QString &kind, QSize size,
                   const PictureOptions &options) {
    if (kind == QLatin1String("png")) return png(timeline, size, options);
    if (kind == QLatin1String("pdf")) return pdf(timeline, size, options);
    return svg(timeline, size, options);
}

void save(const Timeline &timeline, const QString &windowsPath, QSize size,
          const PictureOptions &options) {
    const QString kind = pictureKindOf(windowsPath);
    if (kind.isEmpty())
        throw platform::IoError(platform::text(platform::TextId::PictureKinds)
                                    .arg(windowsPath, kindsText())
                                    .toStdString());
    platform::writeBytes(windowsPath, picture(timeline, kind, size, options));
}

} // namespace timeline

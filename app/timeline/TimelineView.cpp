#include "timeline/TimelineView.h"

#include "platform/Texts.h"
#include "platform/Translations.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace timeline {

namespace {
// One step of the keys and the buttons; a notch of the wheel is a smaller one.
constexpr double zoomStep = 1.5;
constexpr double wheelStep = 1.25;
} // namespace

TimelineView::TimelineView(QWidget *parent) : QWidget(parent) {
    setMinimumSize(200, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keys zoom and move once the picture has the focus, by Tab or a click.
    setFocusPolicy(Qt::StrongFocus);
}

void TimelineView::setTimeline(const Timeline &timeline) {
    setTimelines({timeline});
}

void TimelineView::setTimelines(const Timelines &timelines) {
    m_timelines = timelines;
    m_cursor.reset();
    m_cursorOn = 0;
    setAccessibleName(titleOf(timelines));
    QStringList summaries;
    for (const Timeline &shown : timelines)
        summaries.append(summaryText(shown, QDateTime(), platform::textLanguage()));
    setAccessibleDescription(summaries.join(QStringLiteral("; ")));
    const TimeSpan before = m_zoom.shown();
    m_zoom.setTotal(totalSeconds());
    if (m_zoom.shown() != before) emit shownChanged();
    update();
}

const Timeline &TimelineView::timeline() const {
    static const Timeline none;
    return m_timelines.isEmpty() ? none : m_timelines.constFirst();
}

void TimelineView::setCursorTick(std::optional<qint64> tick, int on) {
    if (tick == m_cursor && on == m_cursorOn) return;
    m_cursor = tick;
    m_cursorOn = on;
    update();
}

double TimelineView::totalSeconds() const {
    qint64 longest = 0;
    for (const Timeline &shown : m_timelines)
        longest = std::max(longest, shown.totalMs);
    return double(longest) / 1000.0;
}

PictureOptions TimelineView::options() const {
    PictureOptions options;
    // A run under the cursor began as long ago as it really took to get there; it ends when
    // the rest of it has taken its time from now.
    const Timeline &running = m_timelines.value(m_cursorOn, timeline());
    options.startedAt =
        QDateTime::currentDateTime().addMSecs(m_cursor ? -running.times.tickAtMs(*m_cursor) : 0);
    options.cursor = m_cursor;
    options.cursorOn = m_cursorOn;
    options.shown = m_zoom.shown();
    options.language = platform::textLanguage();
    options.font = font();
    options.background = palette().color(QPalette::Base);
    options.text = palette().color(QPalette::Text);
    // The grid a light shade of the text on the background, whatever the palette.
    const QColor back = options.background, fore = options.text;
    options.grid = QColor((back.red() * 4 + fore.red()) / 5, (back.green() * 4 + fore.green()) / 5,
                          (back.blue() * 4 + fore.blue()) / 5);
    return options;
}

void TimelineView::zoomChanged() {
    emit shownChanged();
    update();
}

void TimelineView::zoomIn() {
    zoomBy(zoomStep);
}

void TimelineView::zoomOut() {
    zoomBy(1 / zoomStep);
}

void TimelineView::zoomBy(double factor, std::optional<double> about) {
    const TimeSpan shown = m_zoom.shown();
    m_zoom.zoom(factor, about.value_or(shown.start + shown.length / 2));
    if (m_zoom.shown() != shown) zoomChanged();
}

void TimelineView::showWhole() {
    if (m_zoom.whole()) return;
    m_zoom.showWhole();
    zoomChanged();
}

void TimelineView::moveBy(double fraction) {
    moveTo(m_zoom.shown().start + fraction * m_zoom.shown().length);
}

void TimelineView::moveTo(double start) {
    const TimeSpan shown = m_zoom.shown();
    m_zoom.moveTo(start);
    if (m_zoom.shown() != shown) zoomChanged();
}

void TimelineView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    draw(painter, QRectF(rect()), m_timelines, options());
}

void TimelineView::wheelEvent(QWheelEvent *event) {
    const QPoint turned = event->angleDelta();
    const int notches = turned.y() != 0 ? turned.y() : turned.x();
    if (notches == 0) return QWidget::wheelEvent(event);
    if (event->modifiers() & Qt::ControlModifier) {
        // About the moment under the mouse, as maps do.
        zoomBy(std::pow(wheelStep, double(notches) / 120.0),
               secondsAt(QRectF(rect()), m_timelines, options(), event->position().x()));
    } else {
        // The wheel turned away moves on in time, as a page scrolls down.
        moveBy(-double(notches) / 120.0 / 10.0);
    }
    event->accept();
}

void TimelineView::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many keyboards
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    case Qt::Key_0:
        showWhole();
        break;
    case Qt::Key_Left:
        moveBy(-0.1);
        break;
    case Qt::Key_Right:
        moveBy(0.1);
        break;
    case Qt::Key_PageUp:
        moveBy(-0.9);
        break;
    case Qt::Key_PageDown:
        moveBy(0.9);
        break;
    case Qt::Key_Home:
        moveTo(0);
        break;
    case Qt::Key_End:
        moveTo(m_zoom.total());
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    event->accept();
}

QString TimelineView::lineTipAt(const QPoint &pos) const {
    // However many lines share the picture's width, the one under the mouse.
    const std::optional<LineAt> at = lineAt(QRectF(rect()), m_timelines, options(), pos);
    if (!at) return {};
    const Timeline &shown = m_timelines.at(at->timeline);
    const TableRow row = tableRows(shown).at(at->segment);
    return QStringLiteral("%1. %2\n%3 – %4")
        .arg(row.line)
        .arg(lineLabel(shown.segments.at(at->segment), shown.hidden, platform::textLanguage()),
             row.start, row.end);
}

bool TimelineView::event(QEvent *event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString tip = lineTipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

} // namespace timeline

#include "timeline/TimelineView.h"

#include "platform/Texts.h"
#include "platform/Translations.h"

#include <QPainter>

namespace timeline {

TimelineView::TimelineView(QWidget *parent) : QWidget(parent) {
    setMinimumSize(200, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TimelineView::setTimeline(const Timeline &timeline) {
    m_timeline = timeline;
    m_cursor.reset();
    setAccessibleName(timeline.title);
    setAccessibleDescription(summaryText(timeline, QDateTime(), platform::textLanguage()));
    update();
}

void TimelineView::setCursorTick(std::optional<qint64> tick) {
    if (tick == m_cursor) return;
    m_cursor = tick;
    update();
}

PictureOptions TimelineView::options() const {
    PictureOptions options;
    // A run under the cursor began as long ago as it really took to get there; it ends when
    // the rest of it has taken its time from now.
    options.startedAt =
        QDateTime::currentDateTime().addMSecs(m_cursor ? -m_timeline.times.tickAtMs(*m_cursor) : 0);
    options.cursor = m_cursor;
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

void TimelineView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    draw(painter, QRectF(rect()), m_timeline, options());
}

} // namespace timeline

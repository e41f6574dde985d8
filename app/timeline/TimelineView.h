#pragma once
#include "timeline/Timeline.h"

#include <QWidget>

#include <optional>

namespace timeline {

// The picture of a timeline (or of two, one under the other) at the widget's size, in its
// palette's colours and its type, zoomed and scrolled over time: Ctrl with the wheel, + and -,
// the arrows, Home and End, 0 for the whole; the wheel alone moves along the time.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineView(QWidget *parent = nullptr);

    // One program; the zoom stays as far as the new timeline has room for it.
    void setTimeline(const Timeline &timeline);
    void setTimelines(const Timelines &timelines);
    // The first timeline shown (an empty one when none is).
    const Timeline &timeline() const;
    const Timelines &timelines() const { return m_timelines; }
    // Where a run is, in ticks of its countdown, on timeline `on`; none while none plays.
    void setCursorTick(std::optional<qint64> tick, int on = 0);
    std::optional<qint64> cursorTick() const { return m_cursor; }
    int cursorOn() const { return m_cursorOn; }
    // What the picture is drawn with now: the palette, the type, the language of the added
    // texts, the stretch of time shown, and the start of the run under the cursor (else now,
    // for when a run started now would end).
    PictureOptions options() const;

    const Zoom &zoom() const { return m_zoom; }
    // Nearer or farther by a step about the middle, or about `about` seconds.
    void zoomIn();
    void zoomOut();
    void zoomBy(double factor, std::optional<double> about = std::nullopt);
    void showWhole();
    // Along the time by `fraction` of the stretch shown; to a start (seconds).
    void moveBy(double fraction);
    void moveTo(double start);

    // What resting the mouse at `pos` tells: the line there, what the device receives and
    // when; empty where there is no line.
    QString lineTipAt(const QPoint &pos) const;

signals:
    // The stretch shown changed: zoomed, moved, or the whole again.
    void shownChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void zoomChanged();
    double totalSeconds() const;

    Timelines m_timelines;
    std::optional<qint64> m_cursor;
    int m_cursorOn = 0;
    Zoom m_zoom;
};

} // namespace timeline

#pragma once
#include "timeline/Timeline.h"

#include <QWidget>

#include <optional>

namespace timeline {

// The picture of a timeline at the widget's size, in its palette's colours and its type.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    explicit TimelineView(QWidget *parent = nullptr);

    void setTimeline(const Timeline &timeline);
    const Timeline &timeline() const { return m_timeline; }
    // Where a run of this program is, in ticks of its countdown; none while it does not play.
    void setCursorTick(std::optional<qint64> tick);
    std::optional<qint64> cursorTick() const { return m_cursor; }
    // What the picture is drawn with now: the palette, the type, the language of the added
    // texts, and the start of the run under the cursor (else now, for when it would end).
    PictureOptions options() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Timeline m_timeline;
    std::optional<qint64> m_cursor;
};

} // namespace timeline

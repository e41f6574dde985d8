#pragma once
// A program's timeline: its picture, zoomed and moved along the time, beside another program of
// the list to compare, the same as a table for screen readers, and saving the picture as PNG,
// PDF or SVG at a size the user picks. Opened from the program list without selecting the
// program; Esc closes it.
#include "ui_TimelineWindow.h"

#include "playback/Run.h"
#include "timeline/Timeline.h"

#include <QStandardItemModel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace timeline {

// A program the window can compare with: its heading and data lines, and whether its
// frequencies are hidden.
struct Comparable {
    QString entry; // as the program list shows it
    QStringList program;
    bool hidden = false;
    friend bool operator==(const Comparable &, const Comparable &) = default;
};

class TimelineWindow : public QWidget, public Ui::TimelineWindow {
    Q_OBJECT
public:
    explicit TimelineWindow(QWidget *parent = nullptr);

    // Shows `program` (its heading, then its data lines) as `plan` plays it with `settings`,
    // over the time that really takes; `saveFolder` is where Save as starts. A program compared
    // with stays, drawn with the same settings.
    void showProgram(const QStringList &program, const playback::RunPlan &plan,
                     const playback::RunSettings &settings, bool hidden, const QString &saveFolder);
    // The program shown, as given.
    const QStringList &program() const { return m_program; }
    // What "Compare with" offers: the programs of the list. The one compared with stays where
    // it is among them, else the comparison ends.
    void offerComparison(const QList<Comparable> &programs);
    // The program compared with (empty for none).
    QStringList comparedProgram() const;
    // Where a run of `program` is, in ticks: the cursor stands on whichever program shown it
    // is; none while it does not play.
    void followRun(const QStringList &program, std::optional<qint64> tick);
    // The same for the program shown.
    void setCursorTick(std::optional<qint64> tick);

    void SaveAsClick();
    void ShowTableClick();
    void CompareChange();

    // The name Save as suggests: the program's, without what a file name cannot hold.
    QString suggestedFileName() const;
    // The size Save as writes.
    QSize pictureSize() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setTexts();
    void showTimelines();
    void fillTable();
    void followZoom();

    QStringList m_program;
    bool m_hidden = false;
    playback::RunPlan m_plan;
    playback::RunSettings m_settings;
    QString m_saveFolder;
    QList<Comparable> m_comparable;
    std::optional<Comparable> m_compared;
    QStandardItemModel m_rows;
    // When a run started now would end moves on with the clock, while the window is shown.
    QTimer m_clock;
};

} // namespace timeline

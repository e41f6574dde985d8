#pragma once
// A program's timeline: its picture, the same as a table for screen readers, and saving the
// picture as PNG or SVG. Opened from the program list without selecting the program.
#include "ui_TimelineWindow.h"

#include "playback/Run.h"
#include "timeline/Timeline.h"

#include <QStandardItemModel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace timeline {

class TimelineWindow : public QWidget, public Ui::TimelineWindow {
    Q_OBJECT
public:
    explicit TimelineWindow(QWidget *parent = nullptr);

    // Shows `program` (its heading, then its data lines) as `plan` plays it with `settings`,
    // over the time that really takes; `saveFolder` is where Save as starts.
    void showProgram(const QStringList &program, const playback::RunPlan &plan,
                     const playback::RunSettings &settings, bool hidden, const QString &saveFolder);
    // The program shown, as given.
    const QStringList &program() const { return m_program; }
    // Where a run of the program shown is, in ticks; none while it does not play.
    void setCursorTick(std::optional<qint64> tick);

    void SaveAsClick();
    void ShowTableClick();

    // The name Save as suggests: the program's, without what a file name cannot hold.
    QString suggestedFileName() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setTexts();

    QStringList m_program;
    QString m_saveFolder;
    QStandardItemModel m_rows;
    // When a run started now would end moves on with the clock, while the window is shown.
    QTimer m_clock;
};

} // namespace timeline

/*
 * Draws one program, or two side by side, and keeps picture, table and controls in step.
 * showProgram stores what it is given and showTimelines builds the drawing from those fields, so a
 * new program and a new comparison take the same path, ending in fillTable, which reads back what
 * the picture holds. The zoom lives in the picture alone: buttons and scroll bar change it there,
 * and shownChanged brings followZoom to adjust the controls. In the picture, position 0 is the
 * program shown and position 1 the one compared with; the cursor code relies on that order.
 */
#include "timeline/TimelineWindow.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Palette.h"
#include "platform/Texts.h"
#include "platform/Translations.h"
#include "shell/DesignScale.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <cmath>

namespace timeline {

namespace {
// The scroll bar counts tenths of a second: precise enough, and days of run fit its range.
constexpr double scrollUnits = 10;
} // namespace

TimelineWindow::TimelineWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
    setPalette(platform::designPalette());
    shell::shrinkDesign(this, shell::designFit());
    Table->setModel(&m_rows);
    Table->verticalHeader()->setVisible(false);
    Table->horizontalHeader()->setStretchLastSection(true);
    // The range goes first: a spin box starts with 0 to 99 and would clamp a larger default size.
    for (QSpinBox *side : {PictureWidth, PictureHeight})
        side->setRange(smallestPictureSide, largestPictureSide);
    PictureWidth->setValue(defaultPictureSize.width());
    PictureHeight->setValue(defaultPictureSize.height());
    // Saving the picture is a Save as; the table has a key of its own (Ctrl+T opens tabs).
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), {SaveAs});
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), {ShowTable});
    platform::pressFocusedButtonOnEnter(this);
    // After the keys are assigned, because the tooltips ask platform::keysOf for them.
    setTexts();
    fillTable();
    connect(SaveAs, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { SaveAsClick(); }); });
    connect(ShowTable, &QCheckBox::toggled, this,
            [this] { platform::guarded([this] { ShowTableClick(); }); });
    // activated comes from a choice by the user, not from setCurrentIndex, and also when the
    // current entry is picked again; CompareChange returns early in that case.
    connect(Compare, &QComboBox::activated, this,
            [this] { platform::guarded([this] { CompareChange(); }); });
    connect(ZoomIn, &QPushButton::clicked, Picture, &TimelineView::zoomIn);
    connect(ZoomOut, &QPushButton::clicked, Picture, &TimelineView::zoomOut);
    connect(ZoomWhole, &QPushButton::clicked, Picture, &TimelineView::showWhole);
    connect(Picture, &TimelineView::shownChanged, this, &TimelineWindow::followZoom);
    // A bar value of 125 moves the picture to 12.5 seconds.
    connect(TimeScroll, &QScrollBar::valueChanged, Picture,
            [this](int value) { Picture->moveTo(double(value) / scrollUnits); });
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, Picture, qOverload<>(&QWidget::update));
    // Nothing has signalled a change of zoom yet, so the controls are matched to the picture once
    // here.
    followZoom();
}

// The clock runs only between show and hide, so a hidden window asks for no repaint every second.
void TimelineWindow::showEvent(QShowEvent *event) {
    m_clock.start();
    QWidget::showEvent(event);
}

void TimelineWindow::hideEvent(QHideEvent *event) {
    m_clock.stop();
    QWidget::hideEvent(event);
}

void TimelineWindow::keyPressEvent(QKeyEvent *event) {
    // A window one glances at: Esc puts it away, as it does a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs again with each showProgram, so texts follow the current language. It sets the plain window
// title, which showTimelines then extends with the program names.
void TimelineWindow::setTexts() {
    const int language = platform::textLanguage();
    using enum platform::TextId;
    SaveAs->setText(platform::text(TimelineSaveAs, language));
    ShowTable->setText(platform::text(TimelineTable, language));
    ZoomIn->setText(platform::text(TimelineZoomIn, language));
    ZoomIn->setToolTip(platform::text(TimelineZoomInKeys, language));
    ZoomOut->setText(platform::text(TimelineZoomOut, language));
    ZoomOut->setToolTip(platform::text(TimelineZoomOutKeys, language));
    ZoomWhole->setText(platform::text(TimelineWhole, language));
    ZoomWhole->setToolTip(platform::text(TimelineWholeKeys, language));
    TimeScroll->setAccessibleName(platform::text(TimelineTimeShown, language));
    TimeScroll->setToolTip(platform::text(TimelineMoveKeys, language));
    CompareLabel->setText(platform::text(TimelineCompare, language));
    // Entry 0 stands for no comparison and is created once; later calls only rename it, so the
    // programs after it and the selection stay.
    if (Compare->count() == 0) Compare->addItem(QString());
    Compare->setItemText(0, platform::text(TimelineCompareNone, language));
    PictureSizeLabel->setText(platform::text(TimelinePictureSize, language));
    PictureWidth->setAccessibleName(platform::text(TimelinePictureWidth, language));
    PictureHeight->setAccessibleName(platform::text(TimelinePictureHeight, language));
    setWindowTitle(platform::text(TimelineTitle, language));
    // After the texts above, since each tooltip is made from the button's own text.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{SaveAs, ShowTable})
        button->setToolTip(platform::withKeys(button->text(), platform::keysOf(button)));
    platform::setName(Picture, windowTitle());
}

void TimelineWindow::showProgram(const QStringList &program, const playback::RunPlan &plan,
                                 const playback::RunSettings &settings, bool hidden,
                                 const QString &saveFolder) {
    // Compared before m_program is overwritten. Only the heading and data lines count: the same
    // lines with other settings or another folder keep the zoom.
    const bool another = program != m_program;
    m_program = program;
    m_plan = plan;
    m_settings = settings;
    m_hidden = hidden;
    m_saveFolder = saveFolder;
    setTexts();
    showTimelines();
    // Another program is seen whole first; the same one again keeps where the user looked.
    if (another) Picture->showWhole();
}

// The lines of the programs drawn, for whoever cannot see the picture: with two, each row says
// which program it is of.
void TimelineWindow::fillTable() {
    // The rows come from the picture, so this has to run after setTimelines to show the new
    // drawing.
    const Timelines &shown = Picture->timelines();
    const bool several = shown.size() > 1;
    QStringList headers = tableHeaders(platform::textLanguage());
    if (several)
        headers.prepend(platform::text(platform::TextId::ProgramColumn, platform::textLanguage()));
    // clear drops the header labels along with the rows, so they are set again afterwards.
    m_rows.clear();
    m_rows.setHorizontalHeaderLabels(headers);
    Table->setAccessibleName(titleOf(shown));
    for (const Timeline &timeline : shown) {
        for (const TableRow &row : tableRows(timeline)) {
            // The order of the cells has to match tableHeaders; the program's title goes in front
            // here just as its heading does above.
            QStringList texts{QString::number(row.line),
                              row.name,
                              row.start,
                              row.end,
                              row.frequency,
                              row.unit,
                              row.received};
            if (several) texts.prepend(timeline.title);
            QList<QStandardItem *> cells;
            for (const QString &cell : std::as_const(texts))
                cells.append(new QStandardItem(cell));
            // The model takes ownership of the items, and the next clear deletes them.
            m_rows.appendRow(cells);
        }
    }
    Table->resizeColumnsToContents();
}

// The program shown and the one compared with, drawn anew with the settings the program shown
// was given; the cursor stays on the program that plays.
void TimelineWindow::showTimelines() {
    const std::optional<qint64> tick = Picture->cursorTick();
    const QStringList running =
        tick ? (Picture->cursorOn() == 0 ? m_program : comparedProgram()) : QStringList();
    Timelines timelines{
        buildTimeline(m_program, m_plan, playback::runTimes(m_plan, m_settings), m_hidden)};
    QString title = platform::text(platform::TextId::TimelineTitle, platform::textLanguage()) +
                    QStringLiteral(" – ") + timelines.constFirst().title;
    if (m_compared) {
        // Planned before title, picture and table are touched: if planRun throws, they still show
        // the previous drawing. The program shown needs no planning here, as its plan came with
        // showProgram.
        const playback::RunPlan plan = playback::planRun(m_compared->program, m_settings);
        timelines.append(buildTimeline(m_compared->program, plan,
                                       playback::runTimes(plan, m_settings), m_compared->hidden));
        title += QStringLiteral(" / ") + timelines.constLast().title;
    }
    setWindowTitle(title);
    platform::setName(Picture, title);
    Picture->setTimelines(timelines);
    fillTable();
    if (tick) followRun(running, tick);
}

void TimelineWindow::offerComparison(const QList<Comparable> &programs) {
    m_comparable = programs;
    const QSignalBlocker quiet(Compare);
    // Entry 0, no comparison, stays in place.
    while (Compare->count() > 1)
        Compare->removeItem(1);
    for (const Comparable &program : programs)
        Compare->addItem(program.entry);
    // Found by the equality of Comparable, so entry text, lines and hidden flag must all match; a
    // compared program that was edited counts as gone. Position 2 in the list selects entry 3, and
    // -1 for not found selects entry 0.
    const qsizetype kept = m_compared ? programs.indexOf(*m_compared) : -1;
    Compare->setCurrentIndex(int(kept) + 1);
    if (m_compared && kept < 0) {
        m_compared.reset();
        // Redrawn without the second program, unless nothing has been shown yet.
        if (!m_program.isEmpty()) showTimelines();
    }
}

QStringList TimelineWindow::comparedProgram() const {
    return m_compared ? m_compared->program : QStringList();
}

void TimelineWindow::CompareChange() {
    // Entry 0 gives -1, which is outside the list and so ends the comparison.
    const int chosen = Compare->currentIndex() - 1;
    // Kept to go back to, because showTimelines reads m_compared and the new choice has to be
    // stored before it is known to work.
    const std::optional<Comparable> before = m_compared;
    if (chosen >= 0 && chosen < m_comparable.size())
        m_compared = m_comparable.at(chosen);
    else
        m_compared.reset();
    if (m_compared == before) return;
    try {
        showTimelines();
    } catch (const platform::IoError &error) {
        // A line the run cannot read: nothing to compare with, and the list says so.
        m_compared = before;
        const QSignalBlocker quiet(Compare);
        Compare->setCurrentIndex(before ? int(m_comparable.indexOf(*before)) + 1 : 0);
        // Draws the earlier comparison again before the message opens, so list and picture agree
        // behind the dialog.
        showTimelines();
        platform::dialogs().message(QString::fromUtf8(error.what()));
    }
}

void TimelineWindow::followRun(const QStringList &program, std::optional<qint64> tick) {
    // An empty program is turned away first: comparedProgram is also empty when nothing is
    // compared, and the two would match below.
    if (!tick || program.isEmpty()) {
        Picture->setCursorTick(std::nullopt);
    } else if (program == m_program) {
        // With the same program in both places, this test wins and the cursor stands on the first.
        Picture->setCursorTick(tick, 0);
    } else if (program == comparedProgram()) {
        Picture->setCursorTick(tick, 1);
    } else {
        Picture->setCursorTick(std::nullopt);
    }
}

void TimelineWindow::setCursorTick(std::optional<qint64> tick) {
    followRun(m_program, tick);
}

// The scroll bar and the buttons follow the stretch shown.
void TimelineWindow::followZoom() {
    const Zoom &zoom = Picture->zoom();
    const TimeSpan shown = zoom.shown();
    // Without the blocker, setRange and setValue would send valueChanged, and the picture would be
    // moved again to a start rounded to tenths.
    const QSignalBlocker quiet(TimeScroll);
    const int page = std::max(1, int(std::lround(shown.length * scrollUnits)));
    // The value is the start of the stretch, so the range ends one stretch before the total: 60 s
    // shown out of 600 s gives 0 to 5400, a page of 600 and a step of 60. It is set before the
    // value, which would otherwise be clamped to the old range.
    TimeScroll->setRange(
        0, zoom.whole() ? 0 : int(std::lround((zoom.total() - shown.length) * scrollUnits)));
    TimeScroll->setPageStep(page);
    TimeScroll->setSingleStep(std::max(1, page / 10));
    TimeScroll->setValue(int(std::lround(shown.start * scrollUnits)));
    TimeScroll->setEnabled(!zoom.whole());
    ZoomIn->setEnabled(shown.length > Zoom::shortest);
    ZoomOut->setEnabled(!zoom.whole());
    ZoomWhole->setEnabled(!zoom.whole());
}

// fillTable also runs while the table is hidden, so its rows are current as soon as it appears.
void TimelineWindow::ShowTableClick() {
    Table->setVisible(ShowTable->isChecked());
}

QString TimelineWindow::suggestedFileName() const {
    QString name = Picture->timeline().title;
    // The Zrtrin mark of the list and what Windows forbids in a name.
    name.remove(QRegularExpression(QStringLiteral("[\u25D8\\\\/:*?\"<>|]")));
    // Removing characters can leave double or outer spaces: "A / B" becomes "A  B" and then "A B".
    // A title of nothing but removed characters ends up empty and gets the general title.
    name = name.simplified();
    if (name.isEmpty())
        name = platform::text(platform::TextId::TimelineTitle, platform::textLanguage());
    return name + QStringLiteral(".png");
}

QSize TimelineWindow::pictureSize() const {
    return {PictureWidth->value(), PictureHeight->value()};
}

void TimelineWindow::SaveAsClick() {
    QStringList filters;
    // A kind "png" becomes the filter "PNG (*.png)"; the dialog takes the filters joined by two
    // semicolons.
    for (const QString &kind : pictureKinds())
        filters.append(QStringLiteral("%1 (*.%2)").arg(kind.toUpper(), kind));
    const QString chosen = platform::dialogs().saveFile(m_saveFolder, suggestedFileName(),
                                                        filters.join(QStringLiteral(";;")));
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) return;
    // What the window shows, at the size picked. A file outlives the moment: it says when a
    // run ends only while one goes on, and else how long one takes.
    PictureOptions options = Picture->options();
    if (!options.cursor) options.startedAt = QDateTime();
    try {
        save(Picture->timelines(), chosen, pictureSize(), options);
    } catch (const platform::IoError &error) {
        platform::dialogs().message(platform::failedSaveText(error, chosen));
    }
}

} // namespace timeline

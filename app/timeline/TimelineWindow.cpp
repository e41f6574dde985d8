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
#include <QRegularExpression>

namespace timeline {

TimelineWindow::TimelineWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
    setPalette(platform::designPalette());
    shell::shrinkDesign(this, shell::designFit());
    Table->setModel(&m_rows);
    Table->verticalHeader()->setVisible(false);
    Table->horizontalHeader()->setStretchLastSection(true);
    // Saving the picture is a Save as; the table has a key of its own (Ctrl+T opens tabs).
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), {SaveAs});
    platform::pressOnKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), {ShowTable});
    platform::pressFocusedButtonOnEnter(this);
    setTexts();
    connect(SaveAs, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { SaveAsClick(); }); });
    connect(ShowTable, &QCheckBox::toggled, this,
            [this] { platform::guarded([this] { ShowTableClick(); }); });
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, Picture, qOverload<>(&QWidget::update));
}

void TimelineWindow::showEvent(QShowEvent *event) {
    m_clock.start();
    QWidget::showEvent(event);
}

void TimelineWindow::hideEvent(QHideEvent *event) {
    m_clock.stop();
    QWidget::hideEvent(event);
}

void TimelineWindow::setTexts() {
    const int language = platform::textLanguage();
    SaveAs->setText(platform::text(platform::TextId::TimelineSaveAs, language));
    ShowTable->setText(platform::text(platform::TextId::TimelineTable, language));
    m_rows.setHorizontalHeaderLabels(tableHeaders(language));
    setWindowTitle(platform::text(platform::TextId::TimelineTitle, language));
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{SaveAs, ShowTable})
        button->setToolTip(platform::withKeys(button->text(), platform::keysOf(button)));
    platform::setName(Picture, windowTitle());
}

void TimelineWindow::showProgram(const QStringList &program, const playback::RunPlan &plan,
                                 bool hidden, const QString &saveFolder) {
    m_program = program;
    m_saveFolder = saveFolder;
    const Timeline shown = buildTimeline(program, plan, hidden);
    Picture->setTimeline(shown);
    setTexts();
    setWindowTitle(platform::text(platform::TextId::TimelineTitle, platform::textLanguage()) +
                   QStringLiteral(" – ") + shown.title);
    platform::setName(Picture, windowTitle());
    Table->setAccessibleName(shown.title);
    m_rows.setRowCount(0);
    for (const TableRow &row : tableRows(shown)) {
        QList<QStandardItem *> cells;
        for (const QString &cell :
             {QString::number(row.line), row.name, row.start, row.end, row.frequency, row.unit})
            cells.append(new QStandardItem(cell));
        m_rows.appendRow(cells);
    }
    Table->resizeColumnsToContents();
}

void TimelineWindow::setCursorTick(std::optional<qint64> tick) {
    Picture->setCursorTick(tick);
}

void TimelineWindow::ShowTableClick() {
    Table->setVisible(ShowTable->isChecked());
}

QString TimelineWindow::suggestedFileName() const {
    QString name = Picture->timeline().title;
    // The Zrtrin mark of the list and what Windows forbids in a name.
    name.remove(QRegularExpression(QStringLiteral("[\u25D8\\\\/:*?\"<>|]")));
    name = name.simplified();
    if (name.isEmpty())
        name = platform::text(platform::TextId::TimelineTitle, platform::textLanguage());
    return name + QStringLiteral(".png");
}

void TimelineWindow::SaveAsClick() {
    QStringList filters;
    for (const QString &kind : pictureKinds())
        filters.append(QStringLiteral("%1 (*.%2)").arg(kind.toUpper(), kind));
    const QString chosen = platform::dialogs().saveFile(m_saveFolder, suggestedFileName(),
                                                        filters.join(QStringLiteral(";;")));
    if (chosen.isEmpty()) return;
    try {
        // What the window shows, at the size it shows it.
        save(Picture->timeline(), chosen, Picture->size(), Picture->options());
    } catch (const platform::IoError &error) {
        platform::dialogs().message(platform::failedSaveText(error));
    }
}

} // namespace timeline

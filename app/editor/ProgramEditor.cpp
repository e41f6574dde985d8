/*
 * Shows a program file for editing in one window: a program list, a step table, a findings list
 * and a timeline, all drawn from the single document in m_document. An edit changes that document
 * first and then goes through documentChanged, which checks the whole file again, rebuilds the
 * lists and the title, and ends in showProgram for the chosen program's table and timeline. Row
 * numbers are therefore only good until the next documentChanged, and methods that add, move or
 * delete set the selection again after it. openFile or newFile has to fill the document before
 * there is anything to edit; save, import and export go through platform's file functions and
 * dialogs.
 */
#include "editor/ProgramEditor.h"

#include "editor/EditorTexts.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "platform/Translations.h"
#include "playback/ProgramFile.h"
#include "playback/ProgramImport.h"
#include "playback/Run.h"
#include "timeline/Timeline.h"
#include "timeline/TimelineView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace editor {

namespace {

// A cell's finding shows as its background, a tint of the palette's own base so that it reads
// in light and dark themes alike; the unit is chosen from the four the file knows.
class StepDelegate : public QStyledItemDelegate {
public:
    explicit StepDelegate(QObject *parent) : QStyledItemDelegate(parent) {
        // An editor closed by the view (Return, Esc, another cell) is open no more.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this] { m_open = nullptr; });
    }

    // Takes what is typed in a cell that is still open, and closes it.
    void commitOpenEditor() {
        // The view only hears of the typed text through commitData, which makes it call
        // setModelData, so the commit has to come before closeEditor. The pointer is cleared
        // before either signal goes out: a second call while they are being handled finds nothing
        // open. With no cell open this does nothing.
        if (!m_open) return;
        QWidget *editor = m_open;
        m_open = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    // Mixes each channel as 62 % base and 38 % of the other colour. On a white base, red (220, 40,
    // 40) gives about (242, 173, 173): 255 * 0.62 + 220 * 0.38 = 241.7 and 255 * 0.62 + 40 * 0.38
    // = 173.3. On a dark base the same sum stays dark, so the theme's text colour keeps its
    // contrast. Also used by documentChanged for the program list.
    static QColor tint(const QColor &base, const QColor &towards) {
        constexpr double share = 0.38;
        return QColor::fromRgbF(float(base.redF() * (1 - share) + towards.redF() * share),
                                float(base.greenF() * (1 - share) + towards.greenF() * share),
                                float(base.blueF() * (1 - share) + towards.blueF() * share));
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        // The base class fills the whole option, the background brush among it, so the tint has to
        // be set after this call or it would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        // 0 means no finding and leaves the cell as it is; 2 is tinted red and any other value
        // yellow, the same two colours the program list uses for errors and the rest.
        const int finding = index.data(StepsModel::FindingRole).toInt();
        if (finding == 0) return;
        const QColor base = option->palette.color(QPalette::Base);
        option->backgroundBrush =
            tint(base, finding == 2 ? QColor(220, 40, 40) : QColor(230, 180, 0));
    }

    // Whichever editor is made is also remembered in m_open, so that commitOpenEditor can reach
    // it. A new kind of editor added here must be remembered too, or save would miss what is typed
    // in it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        if (index.column() != UnitColumn)
            return m_open = QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        m_open = box;
        box->addItems({QStringLiteral("Hz"), QStringLiteral("kHz"), QStringLiteral("MHz"),
                       QStringLiteral("GHz")});
        box->setAccessibleName(text(EditorText::ColumnUnit));
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // findText answers -1 for a unit that is not in the list; the max turns that into 0,
            // so the box then opens on Hz instead of on an empty choice.
            box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The unit goes to the model as its text, not as the box's index, so the order of the
            // entries in createEditor can change without touching the model.
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Mutable because createEditor is const in Qt's interface yet has to record the editor. A
    // QPointer because the view owns the widget and may delete it: the pointer then becomes null
    // by itself.
    mutable QPointer<QWidget> m_open;
};

// The first step of a new program: a single frequency of 10 Hz for a minute.
playback::Step firstStep() {
    // Used wherever there is no step to copy: for a new file, a new program, and the first step
    // added to an empty program. All eight fields are given, in the order of the file's columns.
    playback::Step step;
    step.fields = {
        QStringLiteral("1"),  QString(),           QStringLiteral("10.000"), QString(),
        QStringLiteral("Hz"), QStringLiteral("0"), QStringLiteral("1"),      QStringLiteral("0")};
    return step;
}

} // namespace

// Qt::Window gives it a frame of its own although it has a parent. Closing only hides it, since
// WA_DeleteOnClose is off, so the same object can be shown again. setTexts has to follow build,
// because it looks up the actions and labels made there.
ProgramEditor::ProgramEditor(QWidget *parent) : QWidget(parent, Qt::Window) {
    setPalette(platform::designPalette());
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
    setTexts();
    // As large as it is useful, and never larger than the screen it opens on.
    const QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The room is the screen without its task bar and panels. On 1920 x 1080 available pixels the
    // limits are 1824 and 972, so the window opens at 1180 x 640; on 1024 x 600 it opens at 972 x
    // 540. Without any screen the wanted size stands in for the room.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1180, 640);
    resize(std::min(1180, room.width() * 95 / 100), std::min(640, room.height() * 9 / 10));
}

namespace {
// The least widths of the program list and of the timeline beside the steps, in characters.
constexpr int programListCharacters = 16;
constexpr int programNameCharacters = 32; // a longer name is cut short in the list
constexpr int timelineCharacters = 28;
} // namespace

// The width at which no column is cut: the columns as showProgram last measured them in
// m_columnsWidth, plus row numbers, frame and a scroll bar, whether or not one is showing. Before
// the first showProgram the columns count for nothing, and the minimum of the pane with its
// buttons decides.
int ProgramEditor::stepsWidth() const {
    const int columns = m_steps->verticalHeader()->sizeHint().width() + 2 * m_steps->frameWidth() +
                        m_steps->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_steps);
    return std::max(columns + m_columnsWidth, m_across->widget(1)->minimumSizeHint().width());
}

int ProgramEditor::programsWidth() const {
    // As wide as its names, within reason, and its buttons.
    const int character = fontMetrics().averageCharWidth();
    const int names = m_programs->sizeHintForColumn(0) + 2 * m_programs->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_programs);
    // The names are capped before the maximum is taken, so one very long name cannot widen the
    // list. With characters 7 pixels wide the names ask for at most 224 pixels, and the list gets
    // at least 112, or more if its buttons need it.
    return std::max({m_across->widget(0)->minimumSizeHint().width(),
                     programListCharacters * character,
                     std::min(names, programNameCharacters * character)});
}

int ProgramEditor::timelineWidth() const {
    // With characters 7 pixels wide the second value is 196, less than the 240 that build sets as
    // the timeline's own minimum, so the first one wins; with a large font the characters take
    // over.
    return std::max(m_across->widget(2)->minimumSizeHint().width(),
                    timelineCharacters * fontMetrics().averageCharWidth());
}

// Only the width is worked out; the height is given as 0 and sets no limit. The two handle widths
// are those between the splitter's three parts, and must follow if a part is added.
QSize ProgramEditor::leastUsefulSize() const {
    // Before it is first shown, its parts have not taken their style's sizes yet.
    ensurePolished();
    for (int part = 0; part < m_across->count(); ++part) {
        m_across->widget(part)->ensurePolished();
        if (QLayout *layout = m_across->widget(part)->layout()) layout->activate();
    }
    const int margins = style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                        style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    return QSize(margins + programsWidth() + stepsWidth() + timelineWidth() +
                     2 * m_across->handleWidth(),
                 0);
}

// With anew set, the three widths are laid out from scratch, which showEvent asks for once.
// Otherwise only the steps grow, and only by what they lack, so showProgram can call it after each
// change without undoing what the user dragged.
void ProgramEditor::fitSteps(bool anew) {
    QList<int> sizes = m_across->sizes();
    // A steps width of 0 means that the splitter is not laid out yet or that the user has
    // collapsed the table. In both cases there is nothing sensible to share out, and a collapsed
    // table stays collapsed.
    if (sizes.size() != 3 || sizes.at(1) <= 0) return;
    if (anew) {
        // First the list and the steps at the widths they need, the timeline the rest: short of
        // room, the steps before the timeline, which keeps only its least size.
        const int total = sizes.at(0) + sizes.at(1) + sizes.at(2);
        sizes[0] = std::min(programsWidth(), total);
        const int rest = total - sizes.at(0);
        // With 1000 pixels in all, 180 for the list, 600 wanted by the steps and a timeline
        // minimum of 240, the rest is 820, the steps get 580 and the timeline 240. The inner max
        // keeps the upper bound from falling below 0, which std::clamp does not allow.
        sizes[1] = std::clamp(stepsWidth(), 0,
                              std::max(0, rest - m_across->widget(2)->minimumSizeHint().width()));
        sizes[2] = rest - sizes.at(1);
        m_across->setSizes(sizes);
        return;
    }
    // Later the steps take what their columns need from the timeline first, then from the list,
    // as far as those keep their least widths: what the user dragged stays otherwise.
    int lack = stepsWidth() - sizes.at(1);
    // The order of the pairs is the order of giving: part 2 is the timeline, part 0 the list. From
    // 200, 500 and 300 pixels, with 620 needed by the steps and least widths of 150 and 240, the
    // timeline gives 60 and the list 50. The result is 150, 610 and 240, and the 10 still missing
    // are left to the table's scroll bar.
    for (const auto &[part, least] :
         {std::pair{2, timelineWidth()}, std::pair{0, programsWidth()}}) {
        if (lack <= 0) break;
        // A part already narrower than its least width gives a negative difference, which becomes
        // 0, so it neither gives nor takes. The check above keeps lack positive, as the upper
        // bound of the clamp must not be below the lower.
        const int given = std::clamp(sizes.at(part) - least, 0, lack);
        sizes[part] -= given;
        sizes[1] += given;
        lack -= given;
    }
    m_across->setSizes(sizes);
}

void ProgramEditor::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The splitter has its sizes once the window is laid out; they are set out once, and from
    // then on are the user's.
    if (m_laidOut) return;
    // Set before the timer runs, so a second show in between cannot start a second layout. The
    // window keeps the flag when it is closed and shown again, and with it the user's widths. The
    // timer's zero delay lets the event loop finish the layout first.
    m_laidOut = true;
    QTimer::singleShot(0, this, [this] { fitSteps(true); });
}

// Finds an action by the object name build gave it, and answers null for an unknown name, which is
// why callers test the result. The names are plain strings in build, setTexts, documentChanged and
// showProgram: a rename has to be made in all of them.
QAction *ProgramEditor::action(const QString &name) const {
    for (QAction *a : m_actions)
        if (a->objectName() == name) return a;
    return nullptr;
}

void ProgramEditor::build() {
    // The model is given m_document once, here. openFile, newFile and closeEvent assign new
    // contents to that same member and make no new model, so the member must not be replaced by
    // one that lives elsewhere.
    m_model = new StepsModel(m_document, this);
    connect(m_model, &StepsModel::edited, this,
            [this] { platform::guarded([this] { documentChanged(); }); });

    // A null scope makes the key work in the whole window; otherwise it works only while the scope
    // or a child of it has the focus. Alt+Up and Alt+Down are each given twice, once for programs
    // and once for steps, and would be ambiguous without the scopes.
    const auto makeAction = [this](const char *name, const QKeySequence &keys, QWidget *scope,
                                   std::function<void()> handler) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        // Keys of a list or the table act there only: Delete in the table is not Delete in
        // the program list.
        a->setShortcutContext(scope ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
        (scope ? scope : static_cast<QWidget *>(this))->addAction(a);
        connect(a, &QAction::triggered, this,
                [handler = std::move(handler)] { platform::guarded(handler); });
        m_actions.append(a);
        return a;
    };
    const auto button = [this](QAction *a) {
        auto *b = new QToolButton(this);
        // Text, tool tip and enabled state follow the action from here on, so setTexts and
        // showProgram only ever change the action and never look for the button.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };

    // The program list.
    m_programsLabel = new QLabel(this);
    m_programs = new QListWidget(this);
    m_programs->setObjectName(QStringLiteral("Programs"));
    m_programs->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::DoubleClicked);
    m_programsLabel->setBuddy(m_programs);
    // Follows the user's choice in the list. While documentChanged rebuilds the list its signals
    // are blocked, and selectProgram calls showProgram itself, so neither relies on this
    // connection.
    connect(m_programs, &QListWidget::currentRowChanged, this,
            [this] { platform::guarded([this] { showProgram(); }); });
    // itemChanged comes for any change of an item, not only for its text, so the text is compared
    // with the document before it counts as a rename. The rebuild is queued because
    // documentChanged clears the list, which would delete this item while the list is still
    // working with it.
    connect(m_programs, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        platform::guarded([this, item] {
            const int program = m_programs->row(item);
            const QString name = item->text();
            // The list's own edit is a rename; a name that is no name is not taken.
            if (name != m_document.programName(program)) {
                m_document.renameProgram(program, uniqueName(name));
                // The list is built anew once its editor has closed.
                QMetaObject::invokeMethod(
                    this, [this] { platform::guarded([this] { documentChanged(); }); },
                    Qt::QueuedConnection);
            }
        });
    });
    // The steps of the program chosen.
    m_stepsLabel = new QLabel(this);
    m_steps = new QTableView(this);
    m_steps->setObjectName(QStringLiteral("Steps"));
    m_steps->setModel(m_model);
    // save casts the table's delegate to StepDelegate without a check, so a different delegate set
    // here would need a change there as well.
    m_steps->setItemDelegate(new StepDelegate(m_steps));
    m_steps->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_steps->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::DoubleClicked);
    m_steps->horizontalHeader()->setStretchLastSection(true);
    // Tab then leaves the table instead of going from cell to cell, which the tab order set at the
    // end of this method depends on. The arrow keys still move between cells.
    m_steps->setTabKeyNavigation(false);
    m_stepsLabel->setBuddy(m_steps);

    const QList<QAction *> programActions{
        makeAction("addProgram", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), nullptr,
                   [this] { addProgram(); }),
        makeAction("renameProgram", QKeySequence(Qt::Key_F2), m_programs,
                   [this] { renameProgram(); }),
        makeAction("duplicateProgram", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), nullptr,
                   [this] { duplicateProgram(); }),
        makeAction("deleteProgram", QKeySequence(Qt::Key_Delete), m_programs,
                   [this] { deleteProgram(); }),
        makeAction("programUp", QKeySequence(Qt::ALT | Qt::Key_Up), m_programs,
                   [this] { moveProgram(-1); }),
        makeAction("programDown", QKeySequence(Qt::ALT | Qt::Key_Down), m_programs,
                   [this] { moveProgram(1); }),
    };
    const QList<QAction *> stepActions{
        makeAction("addStep", QKeySequence(Qt::Key_Insert), m_steps, [this] { addStep(); }),
        makeAction("removeSteps", QKeySequence(Qt::CTRL | Qt::Key_Delete), m_steps,
                   [this] { removeSteps(); }),
        makeAction("stepUp", QKeySequence(Qt::ALT | Qt::Key_Up), m_steps, [this] { moveStep(-1); }),
        makeAction("stepDown", QKeySequence(Qt::ALT | Qt::Key_Down), m_steps,
                   [this] { moveStep(1); }),
        makeAction("copySteps", QKeySequence::Copy, m_steps, [this] { copySteps(); }),
        makeAction("pasteSteps", QKeySequence::Paste, m_steps,
                   [this] { pasteSteps(QApplication::clipboard()->text()); }),
    };
    QAction *undoAction = makeAction("undo", QKeySequence::Undo, nullptr, [this] { undo(); });
    QAction *redoAction = makeAction("redo", QKeySequence::Redo, nullptr, [this] { redo(); });
    // Ctrl+Y as well where the desktop's redo is another key; the same key twice would be
    // ambiguous and do nothing.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // setShortcuts replaces the key makeAction had set, so the list has to hold the desktop's own
    // redo keys as well as Ctrl+Y. The first of them is the one shown in the tool tip, because
    // setTexts asks for shortcut().
    redoAction->setShortcuts(redoKeys);
    QAction *saveAction = makeAction("save", QKeySequence::Save, nullptr, [this] { save(); });
    QAction *importAction = makeAction("import", QKeySequence(Qt::CTRL | Qt::Key_I), nullptr,
                                       [this] { importClicked(); });
    QAction *exportAction = makeAction("export", QKeySequence(Qt::CTRL | Qt::Key_E), nullptr,
                                       [this] { exportClicked(); });
    QAction *closeAction =
        makeAction("close", QKeySequence(Qt::Key_Escape), nullptr, [this] { close(); });

    // The findings of the whole file; choosing one goes to its cell.
    m_findingsLabel = new QLabel(this);
    m_findingList = new QListWidget(this);
    m_findingList->setObjectName(QStringLiteral("Findings"));
    m_findingList->setWordWrap(true);
    m_findingsLabel->setBuddy(m_findingList);
    connect(m_findingList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        platform::guarded([this, item] { findingActivated(item); });
    });

    // The timeline of the program being edited.
    m_timeline = new timeline::TimelineView(this);
    m_timeline->setObjectName(QStringLiteral("Timeline"));
    m_timeline->setMinimumSize(240, 160);
    m_timeline->setFocusPolicy(Qt::NoFocus);
    m_timelineNote = new QLabel(this);
    m_timelineNote->setWordWrap(true);
    m_timelineNote->hide();

    // A part of the window: its label, what it shows, and its buttons in rows of `columns`
    // (at a large scale one row would be wider than the screen).
    const auto side = [this, &button](QLabel *label, QWidget *shown,
                                      const QList<QAction *> &actions, int columns) {
        auto *part = new QWidget(this);
        auto *layout = new QVBoxLayout(part);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        layout->addWidget(shown, 1);
        auto *buttons = new QGridLayout;
        // Fills the rows from the left: with 3 columns, action 5 lands in row 1, column 2. The six
        // program actions thus take three rows of 2, the six step actions two rows of 3. The empty
        // column after the last takes the spare width, so the buttons keep together on the left.
        for (int k = 0; k < actions.size(); ++k)
            buttons->addWidget(button(actions.at(k)), k / columns, k % columns);
        buttons->setColumnStretch(columns, 1);
        layout->addLayout(buttons);
        return part;
    };
    QWidget *programSide = side(m_programsLabel, m_programs, programActions, 2);
    QWidget *stepSide = side(m_stepsLabel, m_steps, stepActions, 3);

    auto *timelineSide = new QWidget(this);
    auto *timelineLayout = new QVBoxLayout(timelineSide);
    timelineLayout->setContentsMargins(0, 0, 0, 0);
    timelineLayout->addWidget(m_timeline, 1);
    timelineLayout->addWidget(m_timelineNote);

    auto *across = new QSplitter(Qt::Horizontal, this);
    m_across = across;
    across->addWidget(programSide);
    across->addWidget(stepSide);
    across->addWidget(timelineSide);
    // The stretch factors share out only the width gained or lost when the window is resized; the
    // widths at first show come from fitSteps.
    across->setStretchFactor(0, 1);
    across->setStretchFactor(1, 4);
    across->setStretchFactor(2, 3);

    auto *findingSide = new QWidget(this);
    auto *findingLayout = new QVBoxLayout(findingSide);
    findingLayout->setContentsMargins(0, 0, 0, 0);
    findingLayout->addWidget(m_findingsLabel);
    findingLayout->addWidget(m_findingList);

    auto *down = new QSplitter(Qt::Vertical, this);
    down->addWidget(across);
    down->addWidget(findingSide);
    down->setStretchFactor(0, 4);
    down->setStretchFactor(1, 1);

    auto *bottom = new QHBoxLayout;
    for (QAction *a : {undoAction, redoAction, importAction, exportAction})
        bottom->addWidget(button(a));
    bottom->addStretch();
    for (QAction *a : {saveAction, closeAction})
        bottom->addWidget(button(a));

    // On a small screen at a large scale the parts together are wider than the screen: they
    // scroll instead of pushing the window off it.
    auto *content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(down, 1);
    contentLayout->addLayout(bottom);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);

    // The tab order follows the layout: programs, steps, findings, the buttons below.
    setTabOrder(m_programs, m_steps);
    setTabOrder(m_steps, m_findingList);
}

// Puts the texts of the current language on what build made, and can be run again after a change
// of language. The window title, the findings and the steps label are not set here: they depend on
// the document and come from documentChanged and showProgram.
void ProgramEditor::setTexts() {
    const int language = platform::textLanguage();
    const auto t = [language](EditorText id) { return text(id, language); };
    // The first of each pair must be the object name given in build. A name without an action is
    // passed over silently, and an action without a pair here would stay without a text.
    static const std::pair<const char *, EditorText> labels[] = {
        {"addProgram", EditorText::AddProgram},
        {"renameProgram", EditorText::RenameProgram},
        {"duplicateProgram", EditorText::DuplicateProgram},
        {"deleteProgram", EditorText::DeleteProgram},
        {"programUp", EditorText::MoveUp},
        {"programDown", EditorText::MoveDown},
        {"addStep", EditorText::AddStep},
        {"removeSteps", EditorText::RemoveSteps},
        {"stepUp", EditorText::MoveStepUp},
        {"stepDown", EditorText::MoveStepDown},
        {"copySteps", EditorText::CopySteps},
        {"pasteSteps", EditorText::PasteSteps},
        {"undo", EditorText::Undo},
        {"redo", EditorText::Redo},
        {"save", EditorText::Save},
        {"import", EditorText::Import},
        {"export", EditorText::Export},
        {"close", EditorText::Close}};
    for (const auto &[name, id] : labels)
        if (QAction *a = action(QLatin1String(name))) {
            a->setText(t(id));
            a->setToolTip(platform::withKeys(t(id), a->shortcut()));
        }
    m_programsLabel->setText(t(EditorText::Programs));
    m_programs->setAccessibleName(platform::spokenLabel(t(EditorText::Programs)));
    m_findingsLabel->setText(t(EditorText::Findings));
    m_findingList->setAccessibleName(platform::spokenLabel(t(EditorText::Findings)));
    m_timeline->setAccessibleName(t(EditorText::TimelineBeside));
    m_timelineNote->setText(t(EditorText::TimelineUnreadable));
}

// Turns a failed read into a message and an empty optional, so that openFile and importFrom can
// return before they have changed anything. A file that is empty but readable is still a result,
// not a failure.
std::optional<QStringList> ProgramEditor::readOrSay(const QString &windowsPath) {
    try {
        return platform::readLines(windowsPath);
    } catch (const platform::IoError &error) {
        platform::dialogs().message(
            text(EditorText::NotReadable)
                .arg(platform::hostPath(windowsPath), QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}

// An unreadable file leaves the document and its path untouched and answers false. The path has to
// be set before documentChanged, since the check, hidden and the window title all read it. A
// program number outside the file is brought into range by selectProgram.
bool ProgramEditor::openFile(const QString &windowsPath, int program) {
    const std::optional<QStringList> read = readOrSay(windowsPath);
    if (!read) return false;
    const QStringList &lines = *read;
    m_document = playback::ProgramDocument(lines);
    m_path = windowsPath;
    m_saveFolder = QFileInfo(platform::hostPath(windowsPath)).absolutePath();
    documentChanged();
    selectProgram(program);
    return true;
}

// An empty m_path is what marks a file never saved: shownName then gives the text for a new file,
// and save asks for a place, starting from the folder given here.
void ProgramEditor::newFile(const QString &folder) {
    m_document = playback::ProgramDocument::newFile(text(EditorText::NewProgramName), firstStep());
    m_path.clear();
    m_saveFolder = folder;
    documentChanged();
    selectProgram(0);
}

int ProgramEditor::currentProgram() const {
    // The list answers -1 when nothing is chosen; that counts as the first program, so callers
    // always get a row number that is not negative.
    return std::max(0, m_programs->currentRow());
}

void ProgramEditor::selectProgram(int program) {
    if (m_document.programCount() == 0) return;
    m_programs->setCurrentRow(std::clamp(program, 0, m_document.programCount() - 1));
    // Called directly because the list signals only a change of row: after an edit the same row is
    // often chosen again, and the table would otherwise not be sure to follow.
    showProgram();
}

// Decides whether the program's frequencies may be shown. The answer reaches the table's model and
// the timeline, and closes copying and export; it is worked out from the lines each time, so it
// follows every edit.
bool ProgramEditor::hidden(int program) const {
    const QString soborJm = m_path.isEmpty() ? QString() : playback::baseName(m_path);
    return timeline::hiddenFrequencies(m_document.programLines(program), soborJm, false);
}

QString ProgramEditor::shownName() const {
    return m_path.isEmpty() ? text(EditorText::NewFile)
                            : QFileInfo(platform::hostPath(m_path)).fileName();
}

// Cleans the wanted name and numbers it until no program has it: with "Alpha" and "Alpha (2)"
// present, "Alpha" becomes "Alpha (3)". The comparison is with trimmed names and minds upper and
// lower case. Counting starts at 2 because the name without a number stands for the first.
QString ProgramEditor::uniqueName(const QString &wanted) const {
    const QString clean = playback::cleanProgramName(wanted);
    QStringList names;
    for (int p = 0; p < m_document.programCount(); ++p)
        names.append(m_document.programName(p).trimmed());
    QString name = clean;
    for (int n = 2; names.contains(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(clean).arg(n);
    return name;
}

// To be called after every change of the document, its path or its saved state. The findings come
// first, because the program list, the findings list and showProgram all use them.
void ProgramEditor::documentChanged() {
    const QString soborJm = m_path.isEmpty() ? QString() : playback::baseName(m_path);
    m_findings = playback::checkProgramLines(m_document.lines(), soborJm);
    const int language = platform::textLanguage();

    // The program list, with the worst finding of each program's heading and steps.
    const int current = m_programs->currentRow();
    {
        // Without the blocker, clearing and refilling would send currentRowChanged and itemChanged
        // for half-built rows, and the handlers from build would run in the middle of this. The
        // showProgram at the end makes up for the row change that goes unsignalled.
        const QSignalBlocker quiet(m_programs);
        m_programs->clear();
        for (int p = 0; p < m_document.programCount(); ++p) {
            auto *item = new QListWidgetItem(m_document.programName(p), m_programs);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            QStringList texts;
            bool error = false;
            // A finding's line counts from 1, the document's lines from 0, hence the - 1. One
            // error is enough to make the whole program red; with only milder findings it is
            // yellow. The tool tip holds all of them, one to a line.
            for (const playback::CheckFinding &f : std::as_const(m_findings))
                if (m_document.programOfLine(f.line - 1) == p) {
                    error = error || f.kind == playback::CheckKind::Error;
                    texts.append(playback::checkKindText(f.kind, language) + QStringLiteral(": ") +
                                 playback::checkText(f, language));
                }
            if (!texts.isEmpty()) {
                item->setToolTip(texts.join(QLatin1Char('\n')));
                item->setData(Qt::AccessibleDescriptionRole, item->toolTip());
                item->setBackground(
                    StepDelegate::tint(palette().color(QPalette::Base),
                                       error ? QColor(220, 40, 40) : QColor(230, 180, 0)));
            }
        }
        m_programs->setCurrentRow(
            std::clamp(current < 0 ? 0 : current, 0, m_document.programCount() - 1));
    }

    // The findings, each with where it is.
    m_findingList->clear();
    for (const playback::CheckFinding &f : std::as_const(m_findings)) {
        auto *item = new QListWidgetItem(
            text(EditorText::FindingAt, language)
                .arg(f.line)
                .arg(playback::checkKindText(f.kind, language), playback::checkText(f, language)),
            m_findingList);
        // The line, still counted from 1, and the table column travel with the item for
        // findingActivated. The entry that says there are no findings carries neither, and is
        // recognised there by that.
        item->setData(Qt::UserRole, f.line);
        item->setData(Qt::UserRole + 1, columnOfField(f.field));
    }
    if (m_findings.isEmpty())
        new QListWidgetItem(text(EditorText::NoFindings, language), m_findingList);

    if (QAction *a = action(QStringLiteral("undo"))) a->setEnabled(m_document.canUndo());
    if (QAction *a = action(QStringLiteral("redo"))) a->setEnabled(m_document.canRedo());
    setWindowTitle(text(EditorText::Title, language).arg(shownName()) +
                   (m_document.isModified()
                        ? QStringLiteral(" (%1)").arg(text(EditorText::Modified, language))
                        : QString()));
    showProgram();
}

void ProgramEditor::showProgram() {
    const int program = currentProgram();
    // Taken before the model is changed, because resetting it may lose the table's current cell.
    // The cell is put back below, with the row cut to the last one left: from row 7 of a program
    // that now has 5 steps it goes to row 4.
    const QModelIndex at = m_steps->currentIndex();
    const bool hide = hidden(program);
    if (m_model->program() != program || m_model->hidden() != hide)
        m_model->setProgram(program, hide);
    m_model->refresh(m_findings);
    if (at.isValid())
        m_steps->setCurrentIndex(
            m_model->index(std::min(at.row(), m_model->rowCount() - 1), at.column()));
    // The last column fills what is left: measured without that, every column at its content's
    // width.
    m_steps->horizontalHeader()->setStretchLastSection(false);
    m_steps->resizeColumnsToContents();
    // stepsWidth reads this sum, so it has to be complete before fitSteps is called, and measured
    // while the last column is not stretched.
    m_columnsWidth = 0;
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_columnsWidth += m_steps->columnWidth(column);
    m_steps->horizontalHeader()->setStretchLastSection(true);
    if (isVisible()) fitSteps();
    const QString name = m_document.programName(program);
    m_stepsLabel->setText(text(EditorText::Steps).arg(name));
    m_steps->setAccessibleName(platform::spokenLabel(m_stepsLabel->text()));

    // The timeline as the device receives the program, when every line can be read.
    const QStringList lines = m_document.programLines(program);
    // The settings come from the runSettings callback if one is set, otherwise from the defaults.
    // An IoError from any step leaves an empty timeline with the note below it, so a half-typed
    // line does not get in the way of editing; the next readable state brings the timeline back.
    try {
        const playback::RunSettings settings =
            runSettings ? runSettings() : playback::RunSettings{};
        const playback::RunPlan plan = playback::planRun(lines, settings);
        m_timeline->setTimeline(
            timeline::buildTimeline(lines, plan, playback::runTimes(plan, settings), hide));
        m_timeline->show();
        m_timelineNote->hide();
    } catch (const platform::IoError &) {
        m_timeline->setTimeline({});
        m_timelineNote->show();
    }
    m_timeline->update();
    if (QAction *a = action(QStringLiteral("copySteps"))) a->setEnabled(!hide);
    if (QAction *a = action(QStringLiteral("export"))) a->setEnabled(!hide);
}

// The rows of all selected cells, each once and in rising order: cells in rows 4, 1 and 4 give 1
// and 4. With no selection the current cell's row is used, so the step actions work on it. Callers
// rely on the order when they take first() or last().
QList<int> ProgramEditor::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex &index : m_steps->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row())) rows.append(index.row());
    if (rows.isEmpty() && m_steps->currentIndex().isValid())
        rows.append(m_steps->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ProgramEditor::addProgram() {
    // The new program goes directly after the current one. The name editor is opened last, since
    // documentChanged replaces all the list's items and would close it.
    const int at = currentProgram() + 1;
    m_document.addProgram(at, uniqueName(text(EditorText::NewProgramName)), firstStep());
    documentChanged();
    selectProgram(at);
    m_programs->editItem(m_programs->item(at));
}

void ProgramEditor::renameProgram() {
    if (QListWidgetItem *item = m_programs->currentItem()) m_programs->editItem(item);
}

void ProgramEditor::duplicateProgram() {
    const int program = currentProgram();
    // The program's own name is already taken, so uniqueName gives the copy a number: a single
    // "Night" is copied as "Night (2)".
    m_document.duplicateProgram(program, uniqueName(m_document.programName(program)));
    documentChanged();
    selectProgram(program + 1);
}

void ProgramEditor::deleteProgram() {
    const int program = currentProgram();
    // At least one program has to stay, as the list and the table always show one. This is settled
    // before the question, so nobody confirms a deletion that will not happen.
    if (m_document.programCount() <= 1) {
        platform::dialogs().message(text(EditorText::LastProgram));
        return;
    }
    if (!platform::dialogs().confirm(text(EditorText::DeleteProgramAsk)
                                         .arg(m_document.programName(program))
                                         .arg(m_document.stepCount(program))))
        return;
    m_document.removeProgram(program);
    documentChanged();
    // The program that moved up into the gap is chosen; after deleting the last of three, number
    // 2, it is number 1.
    selectProgram(std::min(program, m_document.programCount() - 1));
}

void ProgramEditor::moveProgram(int by) {
    const int program = currentProgram();
    const int to = program + by;
    // At either end of the list the move does nothing, and no step of undo is made.
    if (to < 0 || to >= m_document.programCount()) return;
    m_document.moveProgram(program, to);
    documentChanged();
    selectProgram(to);
}

void ProgramEditor::addStep() {
    const int program = currentProgram();
    const QList<int> rows = selectedRows();
    // After the last selected row, or at the end if there is none. With rows 1 and 3 selected the
    // new step becomes row 4, is copied from row 3 and is named "5", since names count from 1. The
    // number is not compared with the other steps' names.
    const int at = rows.isEmpty() ? m_document.stepCount(program) : rows.last() + 1;
    // A new step starts as a copy of the one before it: a program's steps are mostly alike.
    playback::Step step = at > 0 ? m_document.step(program, at - 1) : firstStep();
    step.fields[playback::NameField] = QString::number(at + 1);
    step.tail.clear();
    m_document.insertSteps(program, at, {step});
    documentChanged();
    m_steps->setCurrentIndex(m_model->index(at, NameColumn));
}

void ProgramEditor::removeSteps() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    const int program = currentProgram();
    // The whole selection at once, however scattered: one step of undo.
    m_document.removeStepRows(program, rows);
    documentChanged();
    const int left = m_document.stepCount(program);
    // The cell that moves into the first gap becomes current: after removing rows 2 and 5 of six,
    // four are left and row 2 is chosen. A program left without steps has no cell to choose.
    if (left > 0) m_steps->setCurrentIndex(m_model->index(std::min(rows.first(), left - 1), 0));
}

// Moves only the current cell's row, even if more are selected. The column is kept, so repeated
// presses carry the step along with the cursor in the same place.
void ProgramEditor::moveStep(int by) {
    const int program = currentProgram();
    const QModelIndex at = m_steps->currentIndex();
    if (!at.isValid()) return;
    const int to = at.row() + by;
    if (to < 0 || to >= m_document.stepCount(program)) return;
    m_document.moveStep(program, at.row(), to);
    documentChanged();
    m_steps->setCurrentIndex(m_model->index(to, at.column()));
}

QString ProgramEditor::copiedSteps() const {
    const int program = currentProgram();
    QStringList lines;
    for (int row : selectedRows())
        lines.append(m_document.programLines(program).value(row + 1));
    return lines.join(QStringLiteral("\r\n"));
}

void ProgramEditor::copySteps() {
    // showProgram disables the action for a hidden program as well; this check also holds for a
    // direct call.
    if (hidden(currentProgram())) return;
    QApplication::clipboard()->setText(copiedSteps());
}

void ProgramEditor::pasteSteps(const QString &pasted) {
    // The pair \r\n comes first in the pattern so that it counts as one break, not as two with an
    // empty line between. Copied text often ends in a break, which leaves an empty last entry;
    // those are dropped so that they do not become steps.
    QStringList lines = pasted.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) return;
    QList<playback::Step> steps;
    for (const QString &line : std::as_const(lines)) {
        // A step has eight fields, so a full line of the file has at least seven tabs. A row from
        // a spreadsheet has at most six cells of use here and falls through to the second way.
        if (line.count(QLatin1Char('\t')) >= 7) {
            // A line of a program file.
            playback::Step step = playback::stepOfLine(line);
            step.fields[playback::NameField].remove(QLatin1Char('['));
            steps.append(step);
            continue;
        }
        // A spreadsheet's row in the table's columns, without the kind.
        static constexpr int columns[] = {NameColumn, FromColumn, FrequencyColumn,
                                          StepColumn, UnitColumn, DurationColumn};
        const QStringList cells = line.split(QLatin1Char('\t'));
        playback::Step step;
        // The unit is set first and is replaced only if the row reaches the fifth cell. A row "1",
        // "", "10" thus becomes step 1 at frequency 10 in Hz. Missing cells leave their fields as
        // they were, and cells after the sixth are ignored.
        step.fields[playback::UnitField] = QStringLiteral("Hz");
        for (int k = 0; k < cells.size() && k < int(std::size(columns)); ++k)
            step = withCell(step, columns[k], cells.at(k));
        steps.append(step);
    }
    const int program = currentProgram();
    const QList<int> rows = selectedRows();
    const int at = rows.isEmpty() ? m_document.stepCount(program) : rows.last() + 1;
    // All pasted steps go in with one call, after the last selected row or at the end, and the
    // first of them becomes current.
    m_document.insertSteps(program, at, steps);
    documentChanged();
    m_steps->setCurrentIndex(m_model->index(at, NameColumn));
}

void ProgramEditor::undo() {
    m_document.undo();
    documentChanged();
}

void ProgramEditor::redo() {
    m_document.redo();
    documentChanged();
}

// True only when the file has been written; errors, a refused question, a cancelled dialog and a
// failed write all answer false and leave path and saved state alone. The open cell is committed
// first, because that can change the document and, through documentChanged, the findings counted
// next.
bool ProgramEditor::save() {
    // What is typed in a cell still open belongs to what is saved.
    static_cast<StepDelegate *>(m_steps->itemDelegate())->commitOpenEditor();
    int errors = 0;
    QString first;
    // Counts every error but keeps the text of the first alone: the kind is tested before errors++
    // is reached, so milder findings are not counted and do not stop the saving.
    for (const playback::CheckFinding &f : std::as_const(m_findings))
        if (f.kind == playback::CheckKind::Error && errors++ == 0)
            first = text(EditorText::FindingAt)
                        .arg(f.line)
                        .arg(playback::checkKindText(f.kind, platform::textLanguage()),
                             playback::checkText(f, platform::textLanguage()));
    if (errors > 0) {
        platform::dialogs().message(text(EditorText::SaveHasErrors).arg(errors).arg(first));
        return false;
    }
    QString path = m_path;
    if (path.isEmpty()) {
        path = platform::dialogs().saveFile(m_saveFolder,
                                            m_document.programName(0) + QStringLiteral(".txt"),
                                            text(EditorText::ProgramFileFilter));
        if (path.isEmpty()) return false;
    }
    // Asked about the path chosen, not about m_path, so that a new file saved over one being
    // played is refused too. Without the callback nothing counts as playing.
    if (playingFrom && playingFrom(path)) {
        platform::dialogs().message(text(EditorText::SavePlaying).arg(platform::hostPath(path)));
        return false;
    }
    if (const QString lost = m_document.unwritableCharacters(); !lost.isEmpty())
        if (!platform::dialogs().confirm(text(EditorText::CharactersLost).arg(lost))) return false;
    try {
        platform::writeLines(path, m_document.lines());
    } catch (const platform::IoError &error) {
        platform::dialogs().message(
            text(EditorText::NotSaved).arg(QString::fromUtf8(error.what())));
        return false;
    }
    // Only after a successful write does the document belong to the new path. markSaved comes
    // before documentChanged, so that the title loses its mark, and saved is sent last, when the
    // editor is already in its final state for whoever listens.
    m_path = path;
    m_saveFolder = QFileInfo(platform::hostPath(path)).absolutePath();
    m_document.markSaved();
    documentChanged();
    emit saved(path);
    return true;
}

// True at once when nothing has changed; otherwise the user's answer decides. It does not save
// anything itself.
bool ProgramEditor::mayClose() {
    if (!m_document.isModified()) return true;
    return platform::dialogs().confirm(text(EditorText::UnsavedClose).arg(shownName()));
}

// A refused question ignores the event, and the window stays open with its document. When it does
// close, the document is rebuilt from its lines and marked as saved, so the same question is not
// asked again for it.
void ProgramEditor::closeEvent(QCloseEvent *event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // Closed without saving: what is on the disk is the file again next time.
    m_document = playback::ProgramDocument(m_document.lines());
    m_document.markSaved();
    event->accept();
}

// Works in two stages: everything is read, converted and checked on a copy and told to the user,
// and only a yes touches the document. The trimmed names of the present programs are handed to the
// conversion along with the file's lines.
void ProgramEditor::importFrom(const QString &windowsPath) {
    const std::optional<QStringList> read = readOrSay(windowsPath);
    if (!read) return;
    const QStringList &lines = *read;
    QStringList names;
    for (int p = 0; p < m_document.programCount(); ++p)
        names.append(m_document.programName(p).trimmed());
    const QString host = platform::hostPath(windowsPath);
    const playback::ImportResult result = playback::importAny(host, lines, names);
    const int language = platform::textLanguage();
    QStringList told;
    for (const playback::ImportNote &note : result.notes)
        told.append(playback::importNoteText(note, language));
    // Without a single program there is nothing to ask: the notes on why are shown, and the
    // document stays as it is.
    if (result.programs.isEmpty()) {
        platform::dialogs().message(text(EditorText::ImportNothing).arg(QFileInfo(host).fileName()),
                                    told.join(QLatin1Char('\n')));
        return;
    }
    // What the programs would be, checked, before anything changes.
    playback::ProgramDocument trial = m_document;
    trial.appendPrograms(result.programs);
    // The whole trial document is checked so that line numbers are those the programs will have
    // once added. Only findings in programs from the old count onwards are told, since the earlier
    // ones are already in the findings list.
    for (const playback::CheckFinding &f : playback::checkProgramLines(trial.lines()))
        if (trial.programOfLine(f.line - 1) >= m_document.programCount())
            told.append(text(EditorText::FindingAt, language)
                            .arg(f.line)
                            .arg(playback::checkKindText(f.kind, language),
                                 playback::checkText(f, language)));
    if (const QString lost = trial.unwritableCharacters(); !lost.isEmpty())
        told.append(playback::importNoteText(
            {0, playback::ImportNoteId::CharactersLost, {lost}, true}, language));
    if (!platform::dialogs().confirm(
            text(EditorText::ImportUnderstood, language).arg(QFileInfo(host).fileName()) +
            QLatin1Char('\n') + told.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
            text(EditorText::ImportAdd, language)))
        return;
    // Taken before the programs are appended: with three programs in the file, the first imported
    // one is number 3, and that is the one chosen.
    const int first = m_document.programCount();
    m_document.appendPrograms(result.programs);
    documentChanged();
    selectProgram(first);
}

void ProgramEditor::importClicked() {
    // The dialog answers an empty path when it is cancelled. The file's kind is left open here, as
    // importAny is given the name and the lines to go by.
    const QString chosen =
        platform::dialogs().openFile(platform::windowsPath(m_saveFolder), QStringLiteral("*.*"));
    if (!chosen.isEmpty()) importFrom(chosen);
}

// Writes the chosen program alone, as it stands in the editor, saved or not. It changes neither
// the document's path nor its saved state. A hidden program is refused before the dialog opens.
void ProgramEditor::exportClicked() {
    const int program = currentProgram();
    if (hidden(program)) {
        platform::dialogs().message(text(EditorText::ExportHidden));
        return;
    }
    const QString chosen = platform::dialogs().saveFile(platform::windowsPath(m_saveFolder),
                                                        m_document.programName(program).trimmed() +
                                                            QStringLiteral(".csv"),
                                                        text(EditorText::ExportFilter));
    if (chosen.isEmpty()) return;
    try {
        platform::writeLines(chosen, playback::exportCsv(m_document.programLines(program)));
    } catch (const platform::IoError &error) {
        platform::dialogs().message(
            text(EditorText::NotSaved).arg(QString::fromUtf8(error.what())));
    }
}

void ProgramEditor::findingActivated(QListWidgetItem *item) {
    const int line = item->data(Qt::UserRole).toInt() - 1;
    if (line < 0) return;
    const int program = m_document.programOfLine(line);
    if (program < 0) return;
    selectProgram(program);
    // To be asked after selectProgram, so that the table already shows the right program. A line
    // that is no step, such as a heading, has no row; the focus then goes to the program list,
    // where the program is already chosen.
    const int row = m_document.rowOfLine(line);
    if (row < 0) {
        m_programs->setFocus();
        return;
    }
    m_steps->setCurrentIndex(m_model->index(row, item->data(Qt::UserRole + 1).toInt()));
    m_steps->setFocus();
}

} // namespace editor

// The program editor as a user drives it: opened from the program list's menu, cells typed
// into, findings on the cells, saving (refused with an error, refused under a run, in the
// file's own form), undo, paste from a spreadsheet, unsaved changes asked about, import, and
// every control named and reached by keys.
#include "editor/ProgramEditor.h"
#include "editor/StepsModel.h"
#include "platform/Files.h"
#include "shell/Unit19.h"
#include "tests/support/Menus.h"
#include "tests/support/Playing.h"
#include "timeline/TimelineView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

const QString file = QStringLiteral("C:\\ZRTherapy\\test.txt");

// Types `text` into a cell of the step table as a user does: to the cell, F2, the text,
// Return.
void typeInto(editor::ProgramEditor &window, int row, int column, const QString &text) {
    QTableView *table = window.stepTable();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(row, column));
    QTest::keyClick(table, Qt::Key_F2);
    QWidget *cell = QApplication::focusWidget();
    if (auto *box = qobject_cast<QComboBox *>(cell)) {
        // The unit is chosen from the four, by arrow keys.
        QTest::keyClick(box, Qt::Key_Home);
        for (int k = 0; k < box->count() && box->currentText() != text; ++k)
            QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    } else if (auto *line = qobject_cast<QLineEdit *>(cell)) {
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The cell's editor hands its text over once the key's event is done.
        QCoreApplication::processEvents();
    }
}

QString cell(const editor::ProgramEditor &window, int row, int column, int role = Qt::DisplayRole) {
    return window.stepTable()->model()->index(row, column).data(role).toString();
}

editor::ProgramEditor *openedEditor(TForm19 &form, int entry) {
    chooseFromNextMenu(1); // Timeline, Edit programs…, New program file…
    QTest::mouseClick(form.Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(form, entry));
    editor::ProgramEditor *window = form.programEditor();
    // Keys go to the window the user looks at.
    if (window && !QTest::qWaitForWindowActive(window)) qWarning("the editor is not active");
    return window;
}

} // namespace

class ProgramEditorTest : public QObject {
    Q_OBJECT
private slots:
    void editCheckAndSave();
    void undoRedoAndUnsavedChanges();
    void pasteFromASpreadsheet();
    void notSavedOverARun();
    void newFileAndImport();
    void everyControlNamedAndReachedByKeys();
    void opensWhereItCanBeUsed_data();
    void opensWhereItCanBeUsed();
};

void ProgramEditorTest::editCheckAndSave() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 1);
    editor::ProgramEditor *window = openedEditor(*form, 0);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->programList()->count(), 2);
    QCOMPARE(window->currentProgram(), 0);
    QCOMPARE(cell(*window, 0, editor::FrequencyColumn), QStringLiteral("728.000"));
    QCOMPARE(window->timelineView()->timeline().segments.size(), 2);

    // What a user types is put into the file's form; what is no number is an error on its
    // cell and in the findings, and the timeline waits for a line it can read.
    typeInto(*window, 0, editor::FrequencyColumn, QStringLiteral("10,5"));
    QCOMPARE(cell(*window, 0, editor::FrequencyColumn), QStringLiteral("10.500"));
    typeInto(*window, 1, editor::StepColumn, QStringLiteral("1O"));
    QCOMPARE(cell(*window, 1, editor::StepColumn, editor::StepsModel::FindingRole),
             QStringLiteral("2"));
    QVERIFY(cell(*window, 1, editor::StepColumn, Qt::ToolTipRole).contains(QStringLiteral("1O")));
    QVERIFY(window->findingList()->item(0)->text().startsWith(QStringLiteral("Line 3, error")));
    QCOMPARE(window->timelineView()->timeline().segments.size(), 0);
    QVERIFY(window->isModified());

    // Not saved with an error in it; the disk keeps the file as it was.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message).size(), 1);
    QVERIFY(rig.dialogs.texts(ScriptedDialogs::Message)
                .first()
                .startsWith(QStringLiteral("The file is not saved: it has errors (1).")));
    QCOMPARE(platform::readBytes(file), twoProgramsOneZrtrin);

    // Mended and saved: the edited line in the file's form, every other byte as it was.
    typeInto(*window, 1, editor::StepColumn, QStringLiteral("10"));
    typeInto(*window, 0, editor::UnitColumn, QStringLiteral("kHz"));
    QCOMPARE(cell(*window, 1, editor::StepColumn, editor::StepsModel::FindingRole),
             QStringLiteral("0"));
    QCOMPARE(window->timelineView()->timeline().segments.size(), 2);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QByteArray expected = twoProgramsOneZrtrin;
    expected.replace("Alfa\t\t728.000\t\tHz\t0\t2\t0\t", "Alfa\t\t10.500\t\tkHz\t0\t2\t0\t");
    QCOMPARE(platform::readBytes(file), expected);
    QVERIFY(!window->isModified());
    // The main window read it again and kept its choice.
    QCOMPARE(form->Zakladmemo->currentRow(), 1);
    QCOMPARE(form->NacistMemo.at(1), QStringLiteral("Alfa\t\t10.500\t\tkHz\t0\t2\t0\t"));
    QVERIFY(form->MemoPlayShow->toPlainText().contains(QStringLiteral("KXT W")));
}

void ProgramEditorTest::undoRedoAndUnsavedChanges() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    editor::ProgramEditor *window = openedEditor(*form, 0);
    QVERIFY(window);
    typeInto(*window, 1, editor::DurationColumn, QStringLiteral("0:02:30"));
    QCOMPARE(cell(*window, 1, editor::DurationColumn), QStringLiteral("0:02:30"));
    typeInto(*window, 1, editor::NameColumn, QStringLiteral("Wide"));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(*window, 1, editor::NameColumn), QStringLiteral("Sweep"));
    QCOMPARE(cell(*window, 1, editor::DurationColumn), QStringLiteral("0:02:30"));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(*window, 1, editor::DurationColumn), QStringLiteral("0:01:30"));
    QVERIFY(!window->isModified());
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(*window, 1, editor::DurationColumn), QStringLiteral("0:02:30"));
    QVERIFY(window->isModified());

    // Closing asks; No keeps the window and its changes, Yes lets them go.
    rig.dialogs.answer(false);
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(
        rig.dialogs.texts(ScriptedDialogs::Confirm).last().contains(QStringLiteral("test.txt")));
    // The program closing asks too, by its window or by its End button, and stays when told
    // No.
    rig.dialogs.answer(false);
    QVERIFY(!form->close());
    rig.dialogs.answer(false);
    form->KonecClick();
    QVERIFY(!form->terminateRequested() && window->isVisible());
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Confirm).size(), 3);
    rig.dialogs.answer(true);
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(platform::readBytes(file), twoProgramsOneZrtrin);
}

void ProgramEditorTest::pasteFromASpreadsheet() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    editor::ProgramEditor *window = openedEditor(*form, 0);
    QVERIFY(window);
    window->stepTable()->setFocus();
    window->stepTable()->setCurrentIndex(window->stepTable()->model()->index(0, 0));
    // Rows in the table's columns (name, from, frequency, step, unit, duration), and a line
    // of a program file.
    QApplication::clipboard()->setText(
        QStringLiteral("Theta\t\t7,83\t\tHz\t0:05:00\r\nRamp\t100\t200\t0.5\tHz\t90\r\n"
                       "Beta\t\t14.000\t\tHz\t0\t0\t20\t\r\n"));
    QTest::keyClick(window->stepTable(), Qt::Key_V, Qt::ControlModifier);
    const QStringList lines = window->document().programLines(0);
    QCOMPARE(lines.mid(1),
             (QStringList{"Alfa\t\t728.000\t\tHz\t0\t2\t0\t", "Theta\t\t7.830\t\tHz\t0\t5\t0\t",
                          "Ramp\t100.000\t200.000\t0.500\tHz\t0\t1\t30\t",
                          "Beta\t\t14.000\t\tHz\t0\t0\t20\t",
                          "Sweep\t100.000\t200.000\t10.000\tHz\t0\t1\t30\t"}));
    // Copy gives the file's own lines; Ctrl+Delete takes the selection out in one undo step.
    window->stepTable()->selectionModel()->select(window->stepTable()->model()->index(1, 0),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    QTest::keyClick(window->stepTable(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Theta\t\t7.830\t\tHz\t0\t5\t0\t"));
    window->stepTable()->selectionModel()->select(window->stepTable()->model()->index(2, 0),
                                                  QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
    QTest::keyClick(window->stepTable(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(window->document().stepCount(0), 3);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->document().stepCount(0), 5);
}

void ProgramEditorTest::notSavedOverARun() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, "[Kratky]\r\nA\t\t10.000\t\tHz\t0\t0\t3\t\r\n[STOP]\r\n", 0);
    editor::ProgramEditor *window = openedEditor(*form, 0);
    QVERIFY(window);
    typeInto(*window, 0, editor::NameColumn, QStringLiteral("B"));
    // Save pressed while the run plays from the file: refused and told; after it, saved.
    bool savedDuringRun = true;
    bool tried = false;
    connect(form.get(), &TForm19::runTick, this, [&](qint64 tick) {
        if (tick == 1 && !tried) {
            tried = true;
            savedDuringRun = window->save();
        }
    });
    form->PlayClick();
    QVERIFY(tried);
    QVERIFY(!savedDuringRun);
    QVERIFY(rig.dialogs.texts(ScriptedDialogs::Message)
                .last()
                .contains(QStringLiteral("a run plays from it now")));
    QVERIFY(platform::readBytes(file).contains("\r\nA\t"));
    QVERIFY(window->save());
    QVERIFY(platform::readBytes(file).contains("\r\nB\t"));
}

void ProgramEditorTest::newFileAndImport() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    chooseFromNextMenu(2);
    QTest::mouseClick(form->Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(*form, 0));
    editor::ProgramEditor *window = form->programEditor();
    QVERIFY(window);
    QCOMPARE(window->filePath(), QString());
    QCOMPARE(window->programList()->count(), 1);

    rig.put(QStringLiteral("C:\\ZRTherapy\\steps.csv"), "frequency;time\r\n432;60\r\n");
    rig.dialogs.answer(true);
    window->importFrom(QStringLiteral("C:\\ZRTherapy\\steps.csv"));
    // What was understood was shown before the programs came in.
    QVERIFY(rig.dialogs.texts(ScriptedDialogs::Confirm)
                .last()
                .contains(QStringLiteral("1 steps read")));
    QCOMPARE(window->programList()->count(), 2);
    QCOMPARE(window->currentProgram(), 1);

    rig.dialogs.chooseSaveFile(QStringLiteral("C:\\ZRTherapy\\Mine.txt"));
    QVERIFY(window->save());
    QCOMPARE(platform::readBytes(QStringLiteral("C:\\ZRTherapy\\Mine.txt")),
             QByteArray("[New program]\r\n1\t\t10.000\t\tHz\t0\t1\t0\t\r\n[steps]\r\n"
                        "Step 1\t\t432.000\t\tHz\t0\t1\t0\t\r\n[STOP]\r\n"));
    // Another file than the main window's: its list stays as it was.
    QCOMPARE(form->Zakladmemo->count(), 2);
}

void ProgramEditorTest::everyControlNamedAndReachedByKeys() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    editor::ProgramEditor *window = openedEditor(*form, 0);
    QVERIFY(window);
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus) continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        QVERIFY2(!face->text(QAccessible::Name).isEmpty(),
                 qPrintable(QString::fromLatin1(widget->metaObject()->className())));
    }
    // Every button's action has a key, and its tooltip shows it.
    for (auto *button : window->findChildren<QToolButton *>()) {
        if (!button->isVisible() || !button->defaultAction()) continue;
        const QString tip = button->toolTip();
        QVERIFY2(tip.contains(QLatin1Char('(')),
                 qPrintable(button->text() + QLatin1Char('|') + tip));
    }
    // Tab goes from the programs to the steps to the findings.
    window->programList()->setFocus();
    QTest::keyClick(window->programList(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->stepTable());
    QTest::keyClick(window->stepTable(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->findingList());
    // A program moved by keys, and renamed by F2.
    window->programList()->setFocus();
    QTest::keyClick(window->programList(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(window->document().programName(1), QStringLiteral("Regenerace"));
    QCOMPARE(window->currentProgram(), 1);
    QTest::keyClick(window->programList(), Qt::Key_F2);
    auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Ranni [1]"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(window->document().heading(1), QStringLiteral("[Ranni 1]"));
}

QTEST_MAIN(ProgramEditorTest)
#include "test_program_editor.moc"

// Beside the main window where there is room for it; over it, rather than squeezed into a strip
// beside it, where there is not: every column of the steps in view either way, the window on
// the screen.
void ProgramEditorTest::opensWhereItCanBeUsed_data() {
    QTest::addColumn<int>("roomBeside"); // what the main window, moved to the screen's left
                                         // edge, leaves of its width; 0: as it opened
    QTest::addColumn<bool>("beside");
    QTest::newRow("the main window as it opened, in the middle") << 0 << false;
    QTest::newRow("a narrowed main window at the left, room beside") << 1100 << true;
    QTest::newRow("a strip beside a widened main window") << 320 << false;
    QTest::newRow("room beside a little short of what the steps need") << 860 << false;
}

void ProgramEditorTest::opensWhereItCanBeUsed() {
    QFETCH(int, roomBeside);
    QFETCH(bool, beside);
    LINKED_RIG(rig);
    auto form = startedWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QRect screen = form->screen()->availableGeometry();
    if (roomBeside > 0) {
        const QMargins frame(form->geometry().left() - form->frameGeometry().left(),
                             form->geometry().top() - form->frameGeometry().top(),
                             form->frameGeometry().right() - form->geometry().right(),
                             form->frameGeometry().bottom() - form->geometry().bottom());
        const QRect outer(screen.topLeft(),
                          QSize(screen.width() - roomBeside, form->frameGeometry().height()));
        form->setGeometry(outer.marginsRemoved(frame));
        QTRY_COMPARE(form->frameGeometry().right(), outer.right());
    }
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    editor::ProgramEditor *window = openedEditor(*form, 0);
    QVERIFY(window && window->isVisible());
    QVERIFY(screen.contains(window->frameGeometry()));
    QCOMPARE(!window->frameGeometry().intersects(form->frameGeometry()), beside);
    const QTableView *table = window->stepTable();
    for (int column = 0; column < table->model()->columnCount(); ++column)
        QVERIFY2(table->columnViewportPosition(column) + table->columnWidth(column) <=
                     table->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 out of view in a window %2 wide")
                                .arg(column)
                                .arg(window->width())));
}

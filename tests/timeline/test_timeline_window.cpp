// The timeline window: a right click on a program list entry opens it without selecting the
// entry, Save as writes the picture, the cursor follows a run, and its texts speak the
// program's language.
#include "platform/Files.h"
#include "platform/Translations.h"
#include "shell/Unit19.h"
#include "tests/support/Menus.h"
#include "tests/support/Playing.h"
#include "timeline/TimelineWindow.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <climits>
#include <optional>

namespace {

// The accessible table as the screen reader reads it: one line per row, cells joined by "|".
QStringList tableOf(const timeline::TimelineWindow &window) {
    const QAbstractItemModel *model = window.Table->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        // An empty cell still gets its separator, so a row without a unit ends in a bar, as the
        // Krok rows below do.
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The texts of an SVG drawing, one after the other.
QString svgTexts(const QByteArray &bytes) {
    QXmlStreamReader reader(bytes);
    QString texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            texts += reader.text().toString() + QLatin1Char('\n');
    return reader.hasError() ? QString() : texts;
}

// Opens the timeline of entry `entry` from the program list's menu, as a user does.
timeline::TimelineWindow *timelineOf(TForm19 &form, int entry) {
    chooseFromNextMenu(0);
    QTest::mouseClick(form.Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(form, entry));
    return form.timelineWindow();
}

// 300 lines of 75 seconds each, then a short program.
QByteArray longFile() {
    QByteArray file = "[Long]\r\n";
    for (int line = 1; line <= 300; ++line)
        file += "Step " + QByteArray::number(line) + "\t\t" +
                QByteArray::number(100 + 37 * (line % 20)) + ".000\t\tHz\t0\t1\t15\t\r\n";
    return file + "[Short]\r\nD\t\t30.000\t\tHz\t0\t0\t5\t\r\n[STOP]\r\n";
}

void wheel(QWidget *widget, int notches, Qt::KeyboardModifiers modifiers) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent turned(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                       Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &turned);
}

} // namespace

class TimelineWindowTest : public QObject {
    Q_OBJECT
private slots:
    void openedForTheEntryWithoutSelectingIt_data();
    void openedForTheEntryWithoutSelectingIt();
    void saveAsWritesThePicture_data();
    void saveAsWritesThePicture();
    void cursorFollowsTheRunOfItsProgram_data();
    void cursorFollowsTheRunOfItsProgram();
    void textsInTheProgramsLanguage_data();
    void textsInTheProgramsLanguage();
    void besideTheMainWindowAndEscCloses();
    void zoomAndMoveOverTime();
    void comparesTwoPrograms();
    void hoverNamesTheLineUnderTheMouse();
    void savedDuringARunSaysWhenItEnds();
};

void TimelineWindowTest::openedForTheEntryWithoutSelectingIt_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("keyboard"); // the context-menu key instead of the right button
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");
    // The run's real times: the light first, each line's send and its waits; 26 resends in
    // Krok's ten minutes.
    const QStringList regenerace = {
        "1|Alfa|0:00:01|0:02:04|728.000|Hz|728.00 Hz",
        "2|Sweep|0:02:04|0:03:44|100.000 – 200.000|Hz|100.00 – 200.00 Hz"};
    const QStringList krok = {"1|Krok|0:00:01|0:10:10|********************||********************"};
    QTest::newRow("another entry, its frequencies hidden")
        << 0 << 1 << false << "Timeline – ◘ KXT W" << krok;
    // A press and a release on the selected entry is a click on it for the left button.
    QTest::newRow("the selected entry") << 0 << 0 << false << "Timeline – Regenerace" << regenerace;
    QTest::newRow("the context-menu key: the selected entry")
        << 1 << 1 << true << "Timeline – ◘ KXT W" << krok;
}

void TimelineWindowTest::openedForTheEntryWithoutSelectingIt() {
    QFETCH(int, selected);
    QFETCH(int, clicked);
    QFETCH(bool, keyboard);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, selected);
    const QString table = form->MemoPlayShow->toPlainText();
    const QString total = form->CasWrite->text();
    QSignalSpy tableChanged(form->MemoPlayShow, &QPlainTextEdit::textChanged);
    QSignalSpy selectionChanged(form->Zakladmemo, &QListWidget::currentRowChanged);

    chooseFromNextMenu(0);
    if (keyboard) {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4),
                                  form->Zakladmemo->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(form->Zakladmemo, &menuKey);
    } else {
        QTest::mouseClick(form->Zakladmemo->viewport(), Qt::RightButton, {},
                          entryCentre(*form, clicked));
    }

    timeline::TimelineWindow *window = form->timelineWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(tableOf(*window), rows);
    // The list and the program shown stay as they were: the list's click never ran.
    QCOMPARE(form->Zakladmemo->currentRow(), selected);
    QCOMPARE(form->Pozadplay, selected);
    QCOMPARE(tableChanged.count(), 0);
    QCOMPARE(selectionChanged.count(), 0);
    QCOMPARE(form->MemoPlayShow->toPlainText(), table);
    QCOMPARE(form->CasWrite->text(), total);

    // The left button still selects as before.
    QTest::mouseClick(form->Zakladmemo->viewport(), Qt::LeftButton, {},
                      entryCentre(*form, 1 - selected));
    QCOMPARE(form->Zakladmemo->currentRow(), 1 - selected);
    QCOMPARE(form->Pozadplay, 1 - selected);
}

void TimelineWindowTest::saveAsWritesThePicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");  // what the file must be; empty: nothing written
    QTest::addColumn<QString>("typed"); // the size typed into the fields; empty: as they are
    QTest::addColumn<QSize>("size");
    const QSize standard(1600, 900);
    QTest::newRow("PNG") << "C:\\Obrazky\\Regenerace.png"
                         << "PNG"
                         << "" << standard;
    QTest::newRow("PNG at a size typed") << "C:\\Obrazky\\Regenerace.png"
                                         << "PNG"
                                         << "2400x700" << QSize(2400, 700);
    QTest::newRow("SVG") << "C:\\Obrazky\\Regenerace.svg"
                         << "SVG"
                         << "" << standard;
    QTest::newRow("PDF") << "C:\\Obrazky\\Regenerace.pdf"
                         << "PDF"
                         << "" << standard;
    QTest::newRow("cancelled") << ""
                               << ""
                               << "" << standard;
    QTest::newRow("a folder that cannot be made") << "C:\\soubor\\Regenerace.png"
                                                  << ""
                                                  << "" << standard;
}

void TimelineWindowTest::saveAsWritesThePicture() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QSize, size);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\soubor"), "a file, not a folder");
    rig.put(QStringLiteral("C:\\Obrazky\\jiny.png"), "another picture");
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 1);
    chooseFromNextMenu(0);
    QTest::mouseClick(form->Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(*form, 0));
    timeline::TimelineWindow *window = form->timelineWindow();
    QVERIFY(window);
    // Saved at the size the fields say, whatever the window's.
    window->resize(900, 700);
    if (!typed.isEmpty()) {
        const QStringList sides = typed.split(u'x');
        for (auto [field, side] : {std::pair{window->PictureWidth, sides.at(0)},
                                   std::pair{window->PictureHeight, sides.at(1)}}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, side);
            QTest::keyClick(field, Qt::Key_Tab);
        }
    }
    rig.dialogs.chooseSaveFile(file);
    QTest::mouseClick(window->SaveAs, Qt::LeftButton);

    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::SaveFile),
             QStringList{QStringLiteral("C:\\ZRTherapy\\Regenerace.png")});
    if (kind.isEmpty()) {
        QVERIFY(file.isEmpty() || !platform::fileExists(file));
        QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message).size(), file.isEmpty() ? 0 : 1);
        return;
    }
    const QByteArray bytes = platform::readBytes(file);
    if (kind == QLatin1String("PNG")) {
        const QImage picture = QImage::fromData(bytes, "PNG");
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), size);
    } else if (kind == QLatin1String("PDF")) {
        QVERIFY(bytes.startsWith("%PDF-"));
    } else {
        QXmlStreamReader reader(bytes);
        QString texts;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::Characters) texts += reader.text();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QVERIFY(texts.contains(QStringLiteral("Alfa")));
        QVERIFY(texts.contains(QStringLiteral("Sweep")));
        // No run goes on: the file says how long one takes, not when one started at the moment
        // of saving would end.
        QVERIFY(texts.contains(QStringLiteral("Total ")));
        QVERIFY2(!texts.contains(QStringLiteral("ends at")), qPrintable(texts));
    }
}

void TimelineWindowTest::cursorFollowsTheRunOfItsProgram_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("protocol");
    QTest::newRow("old firmware") << false << false;
    QTest::newRow("new firmware, with a protocol entry") << true << true;
}

// The cursor stands at each tick of a run of the program shown, and is gone after it; a
// timeline of another program shows none. The timeline is as long as the run really is with
// the window's firmware and protocol, counted from the waits the run keeps.
void TimelineWindowTest::cursorFollowsTheRunOfItsProgram() {
    QFETCH(bool, newFirmware);
    QFETCH(bool, protocol);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    if (protocol) {
        rig.put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
        rig.put(QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt"), "Jan\r\n");
        form->PRSAdresaProt = QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt");
    }
    openProgram(rig, *form,
                "[Kratky]\r\nA\t\t10.000\t\tHz\t0\t0\t3\t\r\nB\t\t20.000\t\tHz\t0\t0\t0\t\r\n"
                "C\t100.000\t200.000\t1.000\tHz\t0\t0\t10\t\r\n"
                "[Jiny]\r\nD\t\t30.000\t\tHz\t0\t0\t5\t\r\n[STOP]\r\n",
                0);
    chooseFromNextMenu(0);
    QTest::mouseClick(form->Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(*form, 0));
    timeline::TimelineWindow *window = form->timelineWindow();
    QVERIFY(window);
    QCOMPARE(window->Picture->cursorTick(), std::nullopt);

    QList<std::optional<qint64>> seen;
    // When the picture says the run began: as long before now as the run took to this tick.
    QList<qint64> startedOff;
    connect(form.get(), &TForm19::runTick, this, [&](qint64 tick) {
        seen.append(window->Picture->cursorTick());
        if (!window->Picture->cursorTick()) return;
        const qint64 ago =
            window->Picture->options().startedAt.msecsTo(QDateTime::currentDateTime());
        startedOff.append(ago - window->Picture->timeline().times.tickAtMs(tick));
    });
    const qint64 before = rig.pacedMs;
    form->PlayClick();
    QCOMPARE(rig.pacedMs - before,
             qRound64(double(window->Picture->timeline().totalMs) * platform::timeScale()));
    QCOMPARE(seen, (QList<std::optional<qint64>>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                 std::nullopt}));
    QCOMPARE(window->Picture->cursorTick(), std::nullopt);
    QCOMPARE(startedOff.size(), 13);
    for (const qint64 off : std::as_const(startedOff))
        QVERIFY2(std::abs(off) < 1000, qPrintable(QString::number(off)));

    // Opened for another program, it shows no cursor while this one plays.
    seen.clear();
    chooseFromNextMenu(0);
    QTest::mouseClick(form->Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(*form, 1));
    QCOMPARE(window->windowTitle(), QStringLiteral("Timeline – Jiny"));
    form->PlayClick();
    QCOMPARE(seen.size(), 14);
    QCOMPARE(seen.count(std::nullopt), 14);
}

void TimelineWindowTest::textsInTheProgramsLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("firstColumn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("zoomIn");
    QTest::addColumn<QString>("none");
    QTest::newRow("Czech") << 0 << "Uložit jako…"
                           << "Řádek"
                           << "Časová osa – Alfa"
                           << "Přiblížit"
                           << "(žádným)";
    QTest::newRow("English") << 1 << "Save as…"
                             << "Line"
                             << "Timeline – Alfa"
                             << "Zoom in"
                             << "(none)";
    QTest::newRow("German") << 2 << "Speichern unter…"
                            << "Zeile"
                            << "Zeitverlauf – Alfa"
                            << "Vergrößern"
                            << "(keinem)";
    QTest::newRow("Swedish") << 3 << "Spara som…"
                             << "Rad"
                             << "Tidslinje – Alfa"
                             << "Zooma in"
                             << "(inget)";
    QTest::newRow("Russian") << 4 << "Сохранить как…"
                             << "Строка"
                             << "Временная шкала – Alfa"
                             << "Приблизить"
                             << "(ничем)";
}

void TimelineWindowTest::textsInTheProgramsLanguage() {
    QFETCH(int, language);
    QFETCH(QString, saveAs);
    QFETCH(QString, firstColumn);
    QFETCH(QString, title);
    QFETCH(QString, zoomIn);
    QFETCH(QString, none);
    platform::useLanguage(language);
    timeline::TimelineWindow window;
    const QStringList program = {QStringLiteral("[Alfa]"),
                                 QStringLiteral("A\t\t10.000\t\tHz\t0\t0\t5\t")};
    window.showProgram(program, playback::planRun(program, {}), {}, false, QStringLiteral("C:\\"));
    platform::useLanguage(platform::english);
    QCOMPARE(window.SaveAs->text(), saveAs);
    QCOMPARE(window.Table->model()->headerData(0, Qt::Horizontal).toString(), firstColumn);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.ZoomIn->text(), zoomIn);
    QCOMPARE(window.Compare->itemText(0), none);
}

// On a 1920 x 1080 screen the main window opens in the middle: the timeline takes the room
// beside it rather than cover it, and Esc puts it away from wherever the focus is in it.
void TimelineWindowTest::besideTheMainWindowAndEscCloses() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    form->show();
    openProgram(rig, *form, twoProgramsOneZrtrin, 0);
    timeline::TimelineWindow *window = timelineOf(*form, 0);
    QVERIFY(window && window->isVisible());
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY2(!window->frameGeometry().intersects(form->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window->x())
                            .arg(window->y())
                            .arg(window->width())
                            .arg(window->height())));
    QVERIFY(screen.contains(window->frameGeometry()));

    for (QWidget *focus :
         {static_cast<QWidget *>(window->Picture), static_cast<QWidget *>(window->Table),
          static_cast<QWidget *>(window->Compare)}) {
        if (!window->isVisible()) timelineOf(*form, 0);
        QVERIFY(window->isVisible());
        // Keys go to the window the user looks at, not to the main window's own keys.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY2(!window->isVisible(), qPrintable(focus->objectName()));
    }
    // Opened again, it stands where it stood.
    const QPoint at = window->pos();
    timelineOf(*form, 1);
    QCOMPARE(window->pos(), at);
}

// A long program zoomed in and moved along by the keys, the wheel with Ctrl and without, the
// buttons and the scroll bar; zoomed in far enough, every line in view is named with what the
// device receives.
void TimelineWindowTest::zoomAndMoveOverTime() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, longFile(), 0);
    timeline::TimelineWindow *window = timelineOf(*form, 0);
    QVERIFY(window);
    timeline::TimelineView *picture = window->Picture;
    const double total = double(picture->timeline().totalMs) / 1000;
    const auto shown = [picture] { return picture->zoom().shown(); };
    QVERIFY(picture->zoom().whole());
    QVERIFY(!window->TimeScroll->isEnabled() && !window->ZoomOut->isEnabled());

    picture->setFocus();
    QTest::keyClick(picture, Qt::Key_Plus);
    const double once = shown().length;
    QVERIFY2(once < total * 0.8, qPrintable(QString::number(once)));
    QVERIFY(window->TimeScroll->isEnabled() && window->TimeScroll->maximum() > 0);
    wheel(picture, 2, Qt::ControlModifier);
    QVERIFY(shown().length < once * 0.8);
    QTest::mouseClick(window->ZoomIn, Qt::LeftButton);
    const double near = shown().length;
    QVERIFY(near < once * 0.6);

    // Along the time: the arrows, the wheel, End, the scroll bar, Home.
    const double before = shown().start;
    QTest::keyClick(picture, Qt::Key_Right);
    QVERIFY(shown().start > before);
    const double right = shown().start;
    wheel(picture, -3, Qt::NoModifier);
    QVERIFY(shown().start > right);
    QCOMPARE(shown().length, near);
    QTest::keyClick(picture, Qt::Key_End);
    QVERIFY(std::abs(shown().start + shown().length - total) < 0.01);
    QCOMPARE(window->TimeScroll->value(), window->TimeScroll->maximum());
    window->TimeScroll->setValue(window->TimeScroll->maximum() / 2);
    QVERIFY(std::abs(shown().start - (total - near) / 2) < 1);
    QTest::keyClick(picture, Qt::Key_Home);
    QCOMPARE(shown().start, 0.0);
    QCOMPARE(window->TimeScroll->value(), 0);

    // Near enough for a dozen lines: each one in view, by the table's times, is named.
    while (shown().length > 12 * 80)
        QTest::keyClick(picture, Qt::Key_Plus);
    rig.dialogs.chooseSaveFile(QStringLiteral("C:\\ZRTherapy\\zoomed.svg"));
    window->SaveAsClick();
    QVERIFY2(rig.dialogs.texts(ScriptedDialogs::Message).isEmpty(),
             qPrintable(rig.dialogs.texts(ScriptedDialogs::Message).join(u'|')));
    const QString texts =
        svgTexts(platform::readBytes(QStringLiteral("C:\\ZRTherapy\\zoomed.svg")));
    int named = 0;
    for (int row = 0; row < window->Table->model()->rowCount(); ++row) {
        const auto cell = [window, row](int column) {
            return window->Table->model()->index(row, column).data().toString();
        };
        const QTime start = QTime::fromString(cell(2), QStringLiteral("H:mm:ss"));
        const QTime end = QTime::fromString(cell(3), QStringLiteral("H:mm:ss"));
        if (start.msecsSinceStartOfDay() / 1000.0 < shown().start ||
            end.msecsSinceStartOfDay() / 1000.0 > shown().start + shown().length)
            continue;
        QVERIFY2(texts.contains(cell(1) + QStringLiteral("  ") + cell(6)),
                 qPrintable(cell(1) + QStringLiteral(" ") + cell(6)));
        ++named;
    }
    QVERIFY(named >= 8);

    const double nearest = shown().length;
    QTest::keyClick(picture, Qt::Key_Minus);
    QVERIFY(shown().length > nearest);
    QTest::keyClick(picture, Qt::Key_0);
    QVERIFY(picture->zoom().whole());
    QVERIFY(!window->TimeScroll->isEnabled());
}

// "Compare with" draws a second program of the list under the first on one time scale; a run
// of either shows its cursor on it; reopened for another program, the window keeps comparing.
void TimelineWindowTest::comparesTwoPrograms() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form,
                "[Kratky]\r\nA\t\t10.000\t\tHz\t0\t0\t3\t\r\n"
                "[Jiny]\r\nD\t\t30.000\t\tHz\t0\t0\t5\t\r\n[STOP]\r\n",
                1);
    timeline::TimelineWindow *window = timelineOf(*form, 0);
    QVERIFY(window);
    QCOMPARE(window->Compare->count(), 3);
    QCOMPARE(window->Compare->itemText(2), form->Zakladmemo->item(1)->text());
    window->Compare->setFocus();
    QTest::keyClick(window->Compare, Qt::Key_Down);
    QTest::keyClick(window->Compare, Qt::Key_Down);
    QCOMPARE(window->Picture->timelines().size(), 2);
    QCOMPARE(window->Picture->timelines().at(1).title, QStringLiteral("Jiny"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Timeline – Kratky / Jiny"));
    QCOMPARE(window->comparedProgram(), form->MemoPlay);
    // The table reads both, each row saying whose line it is.
    const auto tableStart = [&window] {
        QStringList starts;
        for (const QString &row : tableOf(*window))
            starts.append(row.section(u'|', 0, 2));
        return starts;
    };
    QCOMPARE(window->Table->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Program"));
    QCOMPARE(tableStart(), (QStringList{"Kratky|1|A", "Jiny|1|D"}));
    QCOMPARE(window->Table->accessibleName(), QStringLiteral("Kratky / Jiny"));

    // Jiny plays: the cursor on the second.
    QList<std::pair<std::optional<qint64>, int>> seen;
    connect(form.get(), &TForm19::runTick, this, [&] {
        seen.append({window->Picture->cursorTick(), window->Picture->cursorOn()});
    });
    form->PlayClick();
    QVERIFY(seen.size() > 3);
    QCOMPARE(seen.at(1), (std::pair<std::optional<qint64>, int>{1, 1}));
    QCOMPARE(window->Picture->cursorTick(), std::nullopt);

    // The timeline of Jiny beside Jiny: the comparison stays; back to none.
    timelineOf(*form, 1);
    QCOMPARE(window->Compare->currentIndex(), 2);
    QCOMPARE(window->Picture->timelines().size(), 2);
    QTest::keyClick(window->Compare, Qt::Key_Up);
    QTest::keyClick(window->Compare, Qt::Key_Up);
    QCOMPARE(window->Picture->timelines().size(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Timeline – Jiny"));
    QCOMPARE(tableStart(), QStringList{"1|D|0:00:01"});
    QCOMPARE(window->Table->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Line"));
}

// Resting the mouse on a line says which line it is, what the device receives and when; on
// the compared program's plot, that program's line; between the plots nothing.
void TimelineWindowTest::hoverNamesTheLineUnderTheMouse() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form,
                "[Dva]\r\nA\t\t10.000\t\tHz\t0\t0\t4\t\r\nB\t\t20.000\t\tHz\t0\t0\t8\t\r\n"
                "[Jiny]\r\nD\t\t30.000\t\tHz\t0\t0\t5\t\r\n[STOP]\r\n",
                0);
    timeline::TimelineWindow *window = timelineOf(*form, 0);
    QVERIFY(window);
    window->Compare->setCurrentIndex(2);
    window->CompareChange();
    QCOMPARE(window->Picture->timelines().size(), 2);
    timeline::TimelineView *picture = window->Picture;
    // What the mouse resting at each point of a grid over the picture is told.
    struct Seen {
        int x, y;
    };
    QMap<QString, QList<Seen>> seen;
    int empty = 0;
    for (int y = 0; y < picture->height(); y += 3) {
        for (int x = 0; x < picture->width(); x += 6) {
            const QString tip = picture->lineTipAt(QPoint(x, y));
            if (tip.isEmpty())
                ++empty;
            else
                seen[tip].append({x, y});
        }
    }
    QCOMPARE(seen.size(), 3);
    const QStringList tips = seen.keys();
    const auto tipOf = [&tips](const QString &start) {
        for (const QString &tip : tips)
            if (tip.startsWith(start)) return tip;
        return QString();
    };
    const QString a = tipOf(QStringLiteral("1. A"));
    const QString b = tipOf(QStringLiteral("2. B"));
    const QString d = tipOf(QStringLiteral("1. D"));
    QVERIFY2(!a.isEmpty() && !b.isEmpty() && !d.isEmpty(), qPrintable(tips.join(u';')));
    // What the device receives, and when the line begins and ends.
    QVERIFY2(a.contains(QLatin1String("10")) && a.contains(QLatin1String("Hz")), qPrintable(a));
    const auto times = [](const QString &tip) {
        static const QRegularExpression form(
            QStringLiteral("\n(\\d+:\\d\\d:\\d\\d) – (\\d+:\\d\\d:\\d\\d)$"));
        const QRegularExpressionMatch match = form.match(tip);
        return std::pair{match.captured(1), match.captured(2)};
    };
    QVERIFY2(!times(a).first.isEmpty(), qPrintable(a));
    QVERIFY2(times(a).first < times(a).second, qPrintable(a));
    // B begins as A ends.
    QCOMPARE(times(b).first, times(a).second);
    QVERIFY(b.contains(QLatin1String("20")));
    // A before B along the time; Jiny's plot below Dva's.
    const auto xs = [&seen](const QString &tip) {
        int least = INT_MAX, most = 0;
        for (const Seen &point : seen.value(tip)) {
            least = std::min(least, point.x);
            most = std::max(most, point.x);
        }
        return std::pair{least, most};
    };
    QVERIFY(xs(a).second < xs(b).first);
    // B lasts twice as long as A: it is seen over the wider stretch.
    QVERIFY(xs(b).second - xs(b).first > xs(a).second - xs(a).first);
    int lowestOfDva = 0;
    for (const QString &tip : {a, b})
        for (const Seen &point : seen.value(tip))
            lowestOfDva = std::max(lowestOfDva, point.y);
    for (const Seen &point : seen.value(d))
        QVERIFY(point.y > lowestOfDva);
    // Margins, axes and the gap between the plots say nothing.
    QVERIFY(empty > 0);
    // The mouse resting on A shows it as a tooltip.
    const Seen onA = seen.value(a).at(seen.value(a).size() / 2);
    QHelpEvent hover(QEvent::ToolTip, QPoint(onA.x, onA.y),
                     picture->mapToGlobal(QPoint(onA.x, onA.y)));
    QApplication::sendEvent(picture, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), a);
    QToolTip::hideText();
}

// Saved while its program plays, the picture says when that run ends, and where it is.
void TimelineWindowTest::savedDuringARunSaysWhenItEnds() {
    if (!timeline::drawsSvg()) QSKIP("the texts are read from the SVG drawing, not in this build");
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, "[Kratky]\r\nA\t\t10.000\t\tHz\t0\t0\t8\t\r\n[STOP]\r\n", 0);
    timeline::TimelineWindow *window = timelineOf(*form, 0);
    QVERIFY(window);
    rig.dialogs.chooseSaveFile(QStringLiteral("C:\\ZRTherapy\\running.svg"));
    QDateTime endsAt;
    connect(form.get(), &TForm19::runTick, this, [&](qint64 tick) {
        if (tick != 3) return;
        const timeline::PictureOptions options = window->Picture->options();
        endsAt = options.startedAt.addMSecs(window->Picture->timeline().totalMs);
        window->SaveAsClick();
    });
    form->PlayClick();
    QVERIFY(endsAt.isValid());
    const QString texts =
        svgTexts(platform::readBytes(QStringLiteral("C:\\ZRTherapy\\running.svg")));
    // To the second it was saved in.
    QVERIFY2(texts.contains(QStringLiteral("ends at ")), qPrintable(texts));
    QVERIFY2(texts.contains(endsAt.toString(QStringLiteral("HH:mm:ss"))) ||
                 texts.contains(endsAt.addSecs(-1).toString(QStringLiteral("HH:mm:ss"))),
             qPrintable(texts));
}

QTEST_MAIN(TimelineWindowTest)
#include "test_timeline_window.moc"

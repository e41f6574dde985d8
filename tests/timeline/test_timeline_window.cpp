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
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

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
        rows.append(cells.join(u'|'));
    }
    return rows;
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
    QTest::addColumn<QString>("kind"); // what the file must be; empty: nothing written
    QTest::newRow("PNG") << "C:\\Obrazky\\Regenerace.png"
                         << "PNG";
    QTest::newRow("SVG") << "C:\\Obrazky\\Regenerace.svg"
                         << "SVG";
    QTest::newRow("PDF") << "C:\\Obrazky\\Regenerace.pdf"
                         << "PDF";
    QTest::newRow("cancelled") << ""
                               << "";
    QTest::newRow("a folder that cannot be made") << "C:\\soubor\\Regenerace.png"
                                                  << "";
}

void TimelineWindowTest::saveAsWritesThePicture() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\soubor"), "a file, not a folder");
    rig.put(QStringLiteral("C:\\Obrazky\\jiny.png"), "another picture");
    auto form = startedWindow();
    openProgram(rig, *form, twoProgramsOneZrtrin, 1);
    chooseFromNextMenu(0);
    QTest::mouseClick(form->Zakladmemo->viewport(), Qt::RightButton, {}, entryCentre(*form, 0));
    timeline::TimelineWindow *window = form->timelineWindow();
    QVERIFY(window);
    // The picture grows with its window, and is saved at the size it is shown.
    window->resize(1100, 760);
    QTRY_VERIFY(window->Picture->width() > 1000);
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
        QCOMPARE(picture.size(), window->Picture->size());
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
    QTest::newRow("Czech") << 0 << "Uložit jako…"
                           << "Řádek"
                           << "Časová osa – Alfa";
    QTest::newRow("English") << 1 << "Save as…"
                             << "Line"
                             << "Timeline – Alfa";
    QTest::newRow("German") << 2 << "Speichern unter…"
                            << "Zeile"
                            << "Zeitverlauf – Alfa";
    QTest::newRow("Swedish") << 3 << "Spara som…"
                             << "Rad"
                             << "Tidslinje – Alfa";
    QTest::newRow("Russian") << 4 << "Сохранить как…"
                             << "Строка"
                             << "Временная шкала – Alfa";
}

void TimelineWindowTest::textsInTheProgramsLanguage() {
    QFETCH(int, language);
    QFETCH(QString, saveAs);
    QFETCH(QString, firstColumn);
    QFETCH(QString, title);
    platform::useLanguage(language);
    timeline::TimelineWindow window;
    const QStringList program = {QStringLiteral("[Alfa]"),
                                 QStringLiteral("A\t\t10.000\t\tHz\t0\t0\t5\t")};
    window.showProgram(program, playback::planRun(program, {}), {}, false, QStringLiteral("C:\\"));
    platform::useLanguage(platform::english);
    QCOMPARE(window.SaveAs->text(), saveAs);
    QCOMPARE(window.Table->model()->headerData(0, Qt::Horizontal).toString(), firstColumn);
    QCOMPARE(window.windowTitle(), title);
}

QTEST_MAIN(TimelineWindowTest)
#include "test_timeline_window.moc"

/*
 * Drives a RadioGroup through its calls, through mouse clicks and through its Qt properties, and
 * checks that the selected index, the checked buttons and the itemIndexChanged signal agree. Each
 * test builds its own group and fills it with items first, because an index is valid only against
 * the current choices; -1 stands for no selection. Where signals matter, the spy is attached after
 * the set-up, so that it counts just the changes under test.
 */
#include "shell/RadioGroup.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

class RadioGroupTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithNothingSelected();
    void selectsAndClears();
    void refusesIndexOutsideTheChoices_data();
    void refusesIndexOutsideTheChoices();
    void clickSelectsAndStaysExclusive();
    void newItemsKeepAValidSelection_data();
    void newItemsKeepAValidSelection();
    void columnsFillTopToBottom();
    void propertiesAsTheFormSetsThem();
};

void RadioGroupTest::startsWithNothingSelected() {
    RadioGroup g;
    g.setItems({"a", "b", "c"});
    QCOMPARE(g.count(), 3);
    QCOMPARE(g.itemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!g.button(i)->isChecked());
    // An index past the last button gives null, not a failure.
    QCOMPARE(g.button(3), nullptr);
}

void RadioGroupTest::selectsAndClears() {
    RadioGroup g;
    g.setItems({"a", "b", "c"});
    QSignalSpy spy(&g, &RadioGroup::itemIndexChanged);
    g.setItemIndex(2);
    QCOMPARE(g.itemIndex(), 2);
    QVERIFY(g.button(2)->isChecked());
    g.setItemIndex(0);
    QVERIFY(!g.button(2)->isChecked());
    g.setItemIndex(0); // no change, no signal
    g.setItemIndex(-1);
    QCOMPARE(g.itemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!g.button(i)->isChecked());
    // Four calls but three signals, since setting 0 a second time changes nothing. Clearing counts
    // as a change and reports -1.
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
    QCOMPARE(spy.at(2).at(0).toInt(), -1);
}

// With three choices the valid range is -1 to 2, so 3 and -2 are the nearest values outside it.
void RadioGroupTest::refusesIndexOutsideTheChoices_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("index");
    QTest::newRow("one past the last") << 1 << 3;
    QTest::newRow("far beyond") << 1 << 7;
    QTest::newRow("below none") << 1 << -2;
    QTest::newRow("beyond, nothing selected") << -1 << 3;
}

void RadioGroupTest::refusesIndexOutsideTheChoices() {
    QFETCH(int, before);
    QFETCH(int, index);
    RadioGroup g;
    g.setItems({"a", "b", "c"});
    g.setItemIndex(before);
    QSignalSpy spy(&g, &RadioGroup::itemIndexChanged);
    // Has to come before the call it concerns. The test also fails if no warning matching
    // "refused" appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    g.setItemIndex(index);
    QCOMPARE(g.itemIndex(), before);
    QCOMPARE(spy.size(), 0);
}

void RadioGroupTest::clickSelectsAndStaysExclusive() {
    RadioGroup g;
    g.setItems({"a", "b", "c"});
    g.setItemIndex(0);
    // Were exclusivity still off after the clearing, the click on button 2 below would leave
    // button 1 checked.
    g.setItemIndex(-1); // exclusivity is lifted only for the moment of clearing
    g.show();
    QSignalSpy spy(&g, &RadioGroup::itemIndexChanged);
    QTest::mouseClick(g.button(1), Qt::LeftButton);
    QTest::mouseClick(g.button(2), Qt::LeftButton);
    QCOMPARE(g.itemIndex(), 2);
    QVERIFY(!g.button(1)->isChecked());
    // This click must not emit either, which is why the spy still holds two signals.
    QTest::mouseClick(g.button(2), Qt::LeftButton); // the checked choice stays checked
    QVERIFY(g.button(2)->isChecked());
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
}

// The selection is kept by position, not by text: index 1 was "b" and becomes "y". Index 2 has no
// place among two items and falls to -1.
void RadioGroupTest::newItemsKeepAValidSelection_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("expected");
    QTest::newRow("still there") << 1 << QStringList{"x", "y"} << 1;
    QTest::newRow("gone") << 2 << QStringList{"x", "y"} << -1;
    QTest::newRow("emptied") << 0 << QStringList{} << -1;
}

void RadioGroupTest::newItemsKeepAValidSelection() {
    QFETCH(int, selected);
    QFETCH(QStringList, items);
    QFETCH(int, expected);
    RadioGroup g;
    g.setItems({"a", "b", "c"});
    g.setItemIndex(selected);
    QSignalSpy spy(&g, &RadioGroup::itemIndexChanged);
    g.setItems(items);
    QCOMPARE(g.count(), items.size());
    QCOMPARE(g.itemIndex(), expected);
    // One signal when the selection is lost, none when the index survives, even though its text
    // has changed.
    QCOMPARE(spy.size(), expected == selected ? 0 : 1);
    for (int i = 0; i < g.count(); ++i)
        QCOMPARE(g.button(i)->text(), items.at(i));
}

void RadioGroupTest::columnsFillTopToBottom() {
    RadioGroup g;
    g.resize(300, 120);
    g.setColumns(2);
    g.setItems({"1", "2", "3", "4", "5"});
    g.show();
    // The positions are read once the window is exposed, when the layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Three rows: 1 2 3 in the first column, 4 5 in the second.
    QCOMPARE(g.button(1)->x(), g.button(0)->x());
    QCOMPARE(g.button(2)->x(), g.button(0)->x());
    QVERIFY(g.button(1)->y() > g.button(0)->y());
    // Five items in two columns need three rows, so index 3 opens the second column level with
    // index 0, and index 4 is level with index 1.
    QVERIFY(g.button(3)->x() > g.button(0)->x());
    QCOMPARE(g.button(3)->y(), g.button(0)->y());
    QCOMPARE(g.button(4)->y(), g.button(1)->y());
}

void RadioGroupTest::propertiesAsTheFormSetsThem() {
    RadioGroup g;
    // setProperty returns false for a name the class does not declare, so this also proves that
    // the property exists. Items go first, because index 1 would be out of range in an empty
    // group.
    QVERIFY(g.setProperty("items", QStringList{"a", "b"}));
    QVERIFY(g.setProperty("itemIndex", 1));
    QCOMPARE(g.property("itemIndex").toInt(), 1);
    QCOMPARE(g.property("items").toStringList(), (QStringList{"a", "b"}));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(RadioGroupTest)
#include "test_radio_group.moc"

// The main window's resize rules on values, with the expected layouts worked out by hand.
#include "shell/Layout.h"

#include <QTest>

#include <array>
#include <utility>

using shell::Geometry;

// Lets a Geometry travel through the data tables: addColumn and QFETCH pass values as QVariant,
// which needs the type declared here. The macro specialises a Qt template, so it has to stay at
// global scope, before the first use of the type in a table.
Q_DECLARE_METATYPE(Geometry)

namespace {

// Pairs each name with its member so that resized() can go through the controls and name the one
// that is wrong. A field missing from this list goes unchecked there. The size is written out:
// with fewer than 17 entries the rest would hold null names and null member pointers, and more
// would not compile.
const std::array<std::pair<const char *, QRect Geometry::*>, 17> controls{{
    {"Open", &Geometry::Open},
    {"OpenKX", &Geometry::OpenKX},
    {"OpenSBZ", &Geometry::OpenSBZ},
    {"Zakladmemo", &Geometry::Zakladmemo},
    {"CasWriteSUMA", &Geometry::CasWriteSUMA},
    {"KXToolEdit", &Geometry::KXToolEdit},
    {"MemoPlayShow", &Geometry::MemoPlayShow},
    {"MemoWish", &Geometry::MemoWish},
    {"KXTWisch", &Geometry::KXTWisch},
    {"TherapyL1Pan", &Geometry::TherapyL1Pan},
    {"Wishes1dole", &Geometry::Wishes1dole},
    {"PanelPlay", &Geometry::PanelPlay},
    {"ZrtrinPowerPcPanel", &Geometry::ZrtrinPowerPcPanel},
    {"Panelprani", &Geometry::Panelprani},
    {"Setting", &Geometry::Setting},
    {"Konec", &Geometry::Konec},
    {"PanelJmeno", &Geometry::PanelJmeno},
}};

// The window's design, written out independently of the code.
Geometry design() {
    // The rectangles are matched to the fields by position, in the same order as the controls
    // table. They are all QRects, so two swapped entries would still compile.
    return {QRect(84, 38, 98, 34),     QRect(173, 38, 88, 34),    QRect(260, 38, 51, 34),
            QRect(356, 27, 160, 545),  QRect(356, 8, 160, 21),    QRect(356, 578, 162, 33),
            QRect(535, 286, 420, 343), QRect(547, 286, 420, 323), QRect(406, 266, 420, 21),
            QRect(999, 3, 14, 614),    QRect(779, 586, 110, 22),  QRect(538, 8, 192, 144),
            QRect(537, 162, 419, 98),  QRect(761, 8, 193, 144),   QRect(5, 575, 42, 37),
            QRect(53, 577, 311, 33),   QRect(8, 264, 354, 305)};
}

// As start-up leaves it: the program buttons resized and placed side by side.
Geometry afterStartup() {
    // OpenKX begins where Open ends, 84 + 98 = 182, and OpenSBZ where OpenKX ends, 182 + 100 =
    // 282. The new widths, 100 and 40, differ from the design's 88 and 51, which shows whether a
    // layout uses the current widths or the designed ones.
    Geometry g = design();
    g.OpenKX = QRect(182, 38, 100, 34);
    g.OpenSBZ = QRect(282, 38, 40, 34);
    return g;
}

// Used for the failure message in resized(); gives left, top, width and height, the order in which
// the tables here write a QRect.
QString text(const QRect &r) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height());
}

// Moves a control and sets its height; its width stays.
void place(QRect &rect, int left, int top, int height) {
    // moveTo keeps the size and setHeight keeps the top edge, so neither call disturbs what the
    // other one set.
    rect.moveTo(left, top);
    rect.setHeight(height);
}

// 1046 x 656 from the design: u = 10, R = 1002, v = 397, h = 33, s = 16.
Geometry at1046x656(bool wish) {
    // Starts from the design so that the widths, and Open as a whole, carry over unchanged. The
    // derived numbers are u = round(10.46), R = 1046 - 14 - 3 * 10, v = round(0.38 * 1046 =
    // 397.48), h = round(656 / 20 = 32.8) and s = round(656 / 40 = 16.4).
    Geometry g = design();
    place(g.OpenKX, 182, 38, 34);
    place(g.OpenSBZ, 270, 38, 34);     // 182 + 88
    place(g.Zakladmemo, 397, 27, 550); // down to KXToolEdit: 577 - 27
    place(g.CasWriteSUMA, 397, 8, 21);
    // One pixel left of Zakladmemo: 397 - 1.
    place(g.KXToolEdit, 396, 577, 33);    // level with Konec
    place(g.MemoPlayShow, 582, 264, 346); // 1002 - 420; 656 - 392; ends at 577 + 33
    place(g.MemoWish, 582, 285, 325);     // under KXTWisch: 264 + 21; ends at 610
    place(g.KXTWisch, 582, 264, 21);
    place(g.TherapyL1Pan, 1017, 3, 607); // 1046 - 14 - 15; 656 - 7 * 7
    place(g.Wishes1dole, 892, 586, 22);  // 582 + 420 - 110
    place(g.PanelPlay, 582, 8, 144);
    // The one place where wish matters: the height is 0.15 of the window's with wishes and 0.67 of
    // it without. The top is 656 - 30 * 16 = 176 in both cases.
    place(g.ZrtrinPowerPcPanel, 582, 176, wish ? 98 : 440); // 656 - 480; 98.4 or 439.52
    place(g.Panelprani, 794, 8, 144);                       // 582 + 192 + 20
    place(g.Setting, 5, 574, 37);                           // 656 - 82 (82.5 to even)
    place(g.Konec, 53, 577, 33);                            // 656 - 79 (79.2)
    place(g.PanelJmeno, 8, 262, 305);                       // 262.4
    return g;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void designTable();
    void outerSizeAddsFrame();
    void resized_data();
    void resized();
    void fitFactor_data();
    void fitFactor();
    void windowPixelsSurviveTheWayToDesignUnitsAndBack_data();
    void windowPixelsSurviveTheWayToDesignUnitsAndBack();
    void besideTheMainWindow_data();
    void besideTheMainWindow();
};

// Compares the whole table at once, so a failure does not tell which control differs. The resize
// cases start from the design() written here, not from the code's table.
void LayoutTest::designTable() {
    QVERIFY(shell::designGeometry() == design());
}

void LayoutTest::outerSizeAddsFrame() {
    // Sides and bottom 8, title bar 31: the design client area gives the 1046 x 656 window.
    QCOMPARE(shell::outerSize(QSize(1030, 617), QMargins(8, 31, 8, 8)), QSize(1046, 656));
}

void LayoutTest::resized_data() {
    QTest::addColumn<Geometry>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wish");
    QTest::addColumn<Geometry>("expected");

    QTest::newRow("1046x656 with wishes") << design() << 1046 << 656 << true << at1046x656(true);
    QTest::newRow("1046x656 without wishes")
        << design() << 1046 << 656 << false << at1046x656(false);
    // Laying out a finished layout again at the same size must change nothing; otherwise controls
    // would drift with repeated resizes.
    QTest::newRow("1046x656 again from its own layout")
        << at1046x656(true) << 1046 << 656 << true << at1046x656(true);

    // Up to a width of 880 the start layout comes back untouched, whatever the height; 881 below
    // is the first width that lays out.
    QTest::newRow("880 keeps the design") << design() << 880 << 656 << true << design();
    QTest::newRow("500 keeps the design") << design() << 500 << 300 << false << design();
    // Height and wish both differ from those that made the start layout, yet neither has an effect
    // at this width.
    QTest::newRow("880 keeps the last layout")
        << at1046x656(true) << 880 << 900 << false << at1046x656(true);
    QTest::newRow("500 keeps the last layout")
        << at1046x656(false) << 500 << 300 << true << at1046x656(false);

    {
        // u = round(8.81) = 9, R = 881 - 14 - 27 = 840, v = round(334.78) = 335;
        // the height rules are those of 656 above.
        Geometry g = at1046x656(false);
        // The program buttons depend on the widths in the start layout and not on the window's
        // width, so they stand as at 1046.
        place(g.OpenKX, 182, 38, 34);
        place(g.OpenSBZ, 270, 38, 34);
        place(g.Zakladmemo, 335, 27, 550);
        place(g.CasWriteSUMA, 335, 8, 21);
        place(g.KXToolEdit, 334, 577, 33);
        place(g.MemoPlayShow, 420, 264, 346);
        place(g.MemoWish, 420, 285, 325);
        place(g.KXTWisch, 420, 264, 21);
        place(g.TherapyL1Pan, 853, 3, 607); // 881 - 14 - 14 (13.5 to even)
        place(g.Wishes1dole, 730, 586, 22); // 420 + 420 - 110
        place(g.PanelPlay, 420, 8, 144);
        // Left edge 840 - 420 = 420, shared with PanelPlay and the memos. Top and height come from
        // the window's height, hence the values of 656 without wishes.
        place(g.ZrtrinPowerPcPanel, 420, 176, 440);
        place(g.Panelprani, 630, 8, 144); // 420 + 192 + 18
        QTest::newRow("881 lays out") << design() << 881 << 656 << false << g;
    }
    {
        // Halves everywhere: u = round(10.5) = 10, h = round(37.5) = 38, round(7.5) = 8,
        // s = round(18.75) = 19, round(465.5) = 466, and round(0.67 * 750) = round(502.5) = 502.
        // R = 1050 - 14 - 30 = 1006, v = 399.
        Geometry g = design();
        place(g.OpenKX, 182, 38, 34);
        place(g.OpenSBZ, 270, 38, 34);
        place(g.Zakladmemo, 399, 27, 632); // 659 - 27
        place(g.CasWriteSUMA, 399, 8, 21);
        place(g.KXToolEdit, 398, 659, 33);
        // The bottom edge is that of KXToolEdit, 659 + 33 = 692, so the height is 692 - 284 = 408.
        // MemoWish ends there too but starts 21 lower, which leaves 387.
        place(g.MemoPlayShow, 586, 284, 408); // 750 - 466; ends at 692
        place(g.MemoWish, 586, 305, 387);
        place(g.KXTWisch, 586, 284, 21);
        place(g.TherapyL1Pan, 1021, 3, 694); // 1050 - 14 - 15; 750 - 7 * 8
        // The top stays at 586 for every height in these cases; the left edge alone follows the
        // width.
        place(g.Wishes1dole, 896, 586, 22);
        place(g.PanelPlay, 586, 8, 144);
        // Rounding halves up would give a height of 503 here.
        place(g.ZrtrinPowerPcPanel, 586, 180, 502); // 750 - 30 * 19
        place(g.Panelprani, 798, 8, 144);           // 586 + 192 + 20
        place(g.Setting, 5, 655, 37);               // 750 - 95
        place(g.Konec, 53, 659, 33);                // 750 - 91 (91.2)
        place(g.PanelJmeno, 8, 300, 305);
        QTest::newRow("1050x750 rounds halves to even") << design() << 1050 << 750 << false << g;
    }
    {
        // From the start-up layout, so the program buttons follow their current widths.
        // u = 16, R = 1600 - 14 - 48 = 1538, v = 608, h = 45, s = round(22.5) = 22.
        Geometry g = afterStartup();
        place(g.OpenKX, 182, 38, 34);
        place(g.OpenSBZ, 282, 38, 34);     // 182 + 100
        place(g.Zakladmemo, 608, 27, 765); // 792 - 27
        place(g.CasWriteSUMA, 608, 8, 21);
        place(g.KXToolEdit, 607, 792, 33);
        place(g.MemoPlayShow, 1118, 361, 464); // 1538 - 420; 900 - 539; ends at 825
        place(g.MemoWish, 1118, 382, 443);
        place(g.KXTWisch, 1118, 361, 21);
        place(g.TherapyL1Pan, 1562, 3, 837); // 1600 - 14 - 24; 900 - 7 * 9
        place(g.Wishes1dole, 1428, 586, 22); // 1118 + 420 - 110
        place(g.PanelPlay, 1118, 8, 144);
        // s is 22 because 22.5 goes to the even neighbour; 23 would put the top at 210 instead of
        // 240.
        place(g.ZrtrinPowerPcPanel, 1118, 240, 135); // 900 - 30 * 22; 0.15 * 900
        place(g.Panelprani, 1342, 8, 144);           // 1118 + 192 + 32
        place(g.Setting, 5, 788, 37);                // 900 - 112 (112.5 to even)
        place(g.Konec, 53, 792, 33);                 // 900 - 108
        place(g.PanelJmeno, 8, 360, 305);
        QTest::newRow("1600x900 with wishes") << afterStartup() << 1600 << 900 << true << g;
    }
}

void LayoutTest::resized() {
    QFETCH(Geometry, start);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wish);
    QFETCH(Geometry, expected);

    // The start layout is an input as well as the size, because widths, and below the threshold
    // everything, are taken from it.
    const Geometry actual = shell::resized(start, width, height, wish);
    for (const auto &[name, member] : controls) {
        const QRect got = actual.*member;
        const QRect want = expected.*member;
        // Checked against the start and not the expected layout, so a width altered by mistake in
        // a table fails as well. A failed check leaves the function, so the first wrong control in
        // the table's order is the one reported.
        QVERIFY2(got.width() == (start.*member).width(), name);
        QVERIFY2(got == want, qPrintable(QStringLiteral("%1 is %2 instead of %3")
                                             .arg(QLatin1String(name), text(got), text(want))));
    }
}

// The expected factor is the smaller of the two ratios of available space, less the frame, to the
// design size, held between 0.1 and 1. For 640 x 512 these are 632 / 1030 = 0.61 and 472 / 617 =
// 0.76, so the width decides.
void LayoutTest::fitFactor_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("expected");
    // The design client area 1030 x 617 with a frame of 4 at the sides and bottom, 36 on top.
    QTest::newRow("a large screen: as designed") << QSize(1920, 1050) << 1.0;
    QTest::newRow("exactly the outer size: as designed") << QSize(1038, 657) << 1.0;
    QTest::newRow("one pixel too narrow") << QSize(1037, 657) << 1029.0 / 1030;
    QTest::newRow("1280 x 1024 at scale 2: the width decides") << QSize(640, 512) << 632.0 / 1030;
    QTest::newRow("1366 x 768 with a panel at scale 1.25: the height decides")
        << QSize(1093, 585) << 545.0 / 617;
    // A default QSize is invalid, with -1 for both sides, and must not be taken for a tiny screen.
    QTest::newRow("no screen known") << QSize() << 1.0;
    // Less the frame this leaves -2 x -10, so the lower limit of 0.1 applies.
    QTest::newRow("smaller than the frame: still a window") << QSize(6, 30) << 0.1;
}

void LayoutTest::fitFactor() {
    QFETCH(QSize, available);
    QFETCH(double, expected);
    const double fit = shell::fitFactor(QSize(1030, 617), QMargins(4, 36, 4, 4), available);
    QCOMPARE(fit, expected);
    // The limits are left out: at 1.0 the screen may have room to spare on both sides, and at 0.1
    // the window may not fit at all.
    if (fit < 1.0 && fit > 0.1) {
        // The shrunk window, frame included, fits, and it is no smaller than needed.
        const QSize window =
            shell::toWindow(QRect(0, 0, 1030, 617), fit).size().grownBy(QMargins(4, 36, 4, 4));
        QVERIFY(window.width() <= available.width() && window.height() <= available.height());
        QVERIFY(window.width() == available.width() || window.height() == available.height());
    }
}

void LayoutTest::windowPixelsSurviveTheWayToDesignUnitsAndBack_data() {
    QTest::addColumn<double>("fit");
    for (const double fit : {1.0, 0.99, 0.8835, 2.0 / 3, 0.6136, 0.5, 0.3, 0.1})
        QTest::newRow(qPrintable(QString::number(fit))) << fit;
}

void LayoutTest::windowPixelsSurviveTheWayToDesignUnitsAndBack() {
    // The resize rules run on design units read back from the controls, again at every resize,
    // and keep every width: a pixel lost on the way would make the window's layout creep.
    QFETCH(double, fit);
    // The check starts from window pixels because a factor below 1 gives several design units to
    // one pixel. Going from design units to pixels and back could not be exact: at 0.1 about ten
    // units share a pixel.
    for (int value = -50; value <= 2000; ++value)
        QVERIFY2(shell::toWindow(shell::toDesign(value, fit), fit) == value,
                 qPrintable(QString::number(value)));
    // Scaled to window pixels first for the same reason; the start-up layout itself need not come
    // back unchanged.
    const Geometry shown = shell::toWindow(afterStartup(), fit);
    QVERIFY(shell::toWindow(shell::toDesign(shown, fit), fit) == shown);
}

// A window opened from the main window on a 1920 x 1080 screen with a panel at its top (30
// pixels): beside it where there is room, narrowed to the room, over it only where the room is
// too narrow to use. Worked out by hand.
void LayoutTest::besideTheMainWindow_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("placed");
    const QSize window(900, 680), least(420, 400);
    QTest::newRow("right of it") << QRect(0, 100, 1000, 656) << window << least
                                 << QRect(1000, 100, 900, 680);
    QTest::newRow("left of it, where the right has no room")
        << QRect(920, 100, 1000, 656) << window << least << QRect(20, 100, 900, 680);
    // 1046 wide in the middle leaves 437 on each side.
    QTest::newRow("centred: narrowed to the right's room")
        << QRect(437, 212, 1046, 656) << window << least << QRect(1483, 212, 437, 680);
    QTest::newRow("the left has more room")
        << QRect(500, 212, 1046, 656) << window << least << QRect(0, 212, 500, 680);
    QTest::newRow("too little room on either side: over it at the screen's edge")
        << QRect(437, 212, 1046, 656) << window << QSize(450, 400) << QRect(1020, 212, 900, 680);
    QTest::newRow("low on the screen: raised until it fits")
        << QRect(0, 600, 1000, 400) << window << least << QRect(1000, 400, 900, 680);
    QTest::newRow("taller than the screen: the screen's height")
        << QRect(0, 100, 1000, 656) << QSize(900, 1400) << least << QRect(1000, 30, 900, 1050);
    QTest::newRow("wider than the screen, the main window off it")
        << QRect(-2000, 100, 1000, 656) << QSize(2400, 680) << least << QRect(0, 100, 1920, 680);
}

void LayoutTest::besideTheMainWindow() {
    QFETCH(QRect, main);
    QFETCH(QSize, wanted);
    QFETCH(QSize, least);
    QFETCH(QRect, placed);
    const QRect screen(0, 30, 1920, 1050);
    QCOMPARE(shell::besideMainWindow(main, wanted, least, screen), placed);
}

// No application object is created: the tests handle sizes and rectangles, not widgets.
QTEST_APPLESS_MAIN(LayoutTest)
#include "test_layout.moc"

// The main window on a screen smaller than its design: 1280 x 1024 at scale factor 2 leaves
// 640 x 512 of the window's own pixels for a design of 1030 x 617.
#include "shell/Layout.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"
#include "tests/support/Rig.h"

#include <QScreen>
#include <QTest>

class SmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsOnTheScreen();
    void theShrunkWindowFollowsItsSize();
};

namespace {
QString text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

void SmallScreenTest::everyControlIsOnTheScreen() {
    LINKED_RIG(rig);
    const auto form = startedWindow();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QRect screen = form->screen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(640, 512));
    QVERIFY2(screen.contains(form->frameGeometry()), qPrintable(text(form->frameGeometry())));
    int checked = 0;
    for (const QWidget *control : form->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(form.get()) || control->size().isEmpty()) continue;
        const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
        QVERIFY2(screen.contains(onScreen),
                 qPrintable(control->objectName() + QLatin1Char(' ') + text(onScreen)));
        ++checked;
    }
    QVERIFY(checked > 50);
    // The type shrinks with the controls, so the captions still fit them.
    QVERIFY2(form->Konec->font().pointSizeF() < form->font().pointSizeF() * 1030 / 632 &&
                 form->font().pointSizeF() < 8 && form->font().pointSizeF() > 4,
             qPrintable(QString::number(form->font().pointSizeF())));
    QVERIFY(form->Setting->iconSize().width() < 28);
}

void SmallScreenTest::theShrunkWindowFollowsItsSize() {
    // The same layout as the full design's at 1046 x 656 outer, at the window's own scale.
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    const auto form = startedWindow();
    const double fit = double(form->width()) / 1030;
    QVERIFY(fit < 0.7);
    const QSize frame(16, 39); // the design's window frame
    form->resize(shell::toWindow(QRect(QPoint(), QSize(1046, 656) - frame), fit).size());
    QCoreApplication::processEvents();
    const auto near = [fit](int shown, int design) {
        return qAbs(shown - shell::toWindow(design, fit)) <= 1;
    };
    QVERIFY2(near(form->MemoPlayShow->x(), 582) && near(form->MemoPlayShow->y(), 264),
             qPrintable(text(form->MemoPlayShow->geometry())));
    QVERIFY(near(form->TherapyL1Pan->x(), 1017));
    QVERIFY(near(form->Zakladmemo->x(), 397));
    QVERIFY(near(form->Setting->y(), 574));
    QVERIFY(near(form->Konec->y(), 577));
    QVERIFY(near(form->MemoPlayShow->width(), 420));
    // Resized again to the same size, nothing creeps.
    const QRect before = form->MemoPlayShow->geometry();
    form->resize(form->size() + QSize(1, 0));
    form->resize(form->size() - QSize(1, 0));
    QCoreApplication::processEvents();
    QCOMPARE(form->MemoPlayShow->geometry(), before);
}

QTEST_MAIN(SmallScreenTest)
#include "test_small_screen.moc"

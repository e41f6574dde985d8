// The program's icon is the build's rendering of its SVG, in every size a window system asks
// for: the same pictures the package installs, read when needed, not drawn at start.
#include "platform/AppIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

class AppIconTest : public QObject {
    Q_OBJECT
private slots:
    void everySizeIsTheRenderedSvg_data();
    void everySizeIsTheRenderedSvg();
};

void AppIconTest::everySizeIsTheRenderedSvg_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void AppIconTest::everySizeIsTheRenderedSvg() {
    QFETCH(int, size);
    const QIcon icon = platform::applicationIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage shown = icon.pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage rendered =
        QImage(QStringLiteral(KXT_ICON_DIR "/%1x%1/kxt-generator.png").arg(size))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!rendered.isNull());
    QCOMPARE(shown.size(), QSize(size, size));
    QCOMPARE(shown, rendered);
}

QTEST_MAIN(AppIconTest)
#include "test_app_icon.moc"

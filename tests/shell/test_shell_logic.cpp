// Rules of the settings files and the font scale, as tables.
#include "i18n/Language.h"
#include "platform/Errors.h"
#include "shell/Scaling.h"
#include "shell/Settings.h"

#include <QTest>

// Checks four pure rules of the shell and language code without a window, a drive or a device:
// font sizes, radio button indexes, the language number and paths completed with drive C. Each
// rule has a table of inputs and expected results, and a test that calls the function once per
// row. The rows sit mainly at the limits, where a changed comparison would show first.
class ShellLogicTest : public QObject {
    Q_OBJECT
private slots:
    void fontSizes_data();
    void fontSizes();
    void radioIndexFromSetting_data();
    void radioIndexFromSetting();
    void languageFromBytes_data();
    void languageFromBytes();
    void onDriveC_data();
    void onDriveC();
};

void ShellLogicTest::fontSizes_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("secondary");
    QTest::newRow("no settings") << 10 << false << 10 << 10;
    QTest::newRow("large base enlarges only the two") << 14 << false << 14 << 10;
    // Compact limits the large size to 10 and sets the secondary size to 8, whatever the base: 14
    // gives 10 and 8.
    QTest::newRow("compact caps the base") << 14 << true << 10 << 8;
    QTest::newRow("small base shrinks all") << 7 << false << 7 << 7;
    // The large size stays at 7, below the limit of 10, while the secondary size is still 8 and so
    // ends up the larger of the two.
    QTest::newRow("compact with small base") << 7 << true << 7 << 8;
}

void ShellLogicTest::fontSizes() {
    QFETCH(int, base);
    QFETCH(bool, compact);
    QFETCH(int, large);
    QFETCH(int, secondary);
    const shell::FontSizes sizes = shell::fontSizes(base, compact);
    QCOMPARE(sizes.base, large);
    QCOMPARE(sizes.secondary, secondary);
}

void ShellLogicTest::radioIndexFromSetting_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::newRow("first") << 0 << 3 << 0;
    QTest::newRow("last") << 2 << 3 << 2;
    // Three choices have the indexes 0 to 2, so 7 becomes 2.
    QTest::newRow("beyond the last selects the last") << 7 << 3 << 2;
    QTest::newRow("below 0 selects none") << -1 << 6 << -1;
}

void ShellLogicTest::radioIndexFromSetting() {
    QFETCH(int, stored);
    QFETCH(int, count);
    QFETCH(int, selected);
    QCOMPARE(shell::radioIndexFromSetting(stored, count), selected);
}

void ShellLogicTest::languageFromBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("index"); // -99: an error
    // The number is a signed 32-bit integer, lowest byte first. The explicit length is needed
    // because a QByteArray built from a plain literal stops at the first zero byte.
    QTest::newRow("Swedish") << QByteArray("\x03\x00\x00\x00", 4) << 3;
    QTest::newRow("further bytes ignored") << QByteArray("\x01\x00\x00\x00\xff", 5) << 1;
    // Reading does not check the range, so callers must cope with a number that has no language.
    QTest::newRow("out of range kept") << QByteArray("\x07\x00\x00\x00", 4) << 7;
    QTest::newRow("negative") << QByteArray("\xff\xff\xff\xff", 4) << -1;
    QTest::newRow("too short") << QByteArray("\x02\x00", 2) << -99;
}

void ShellLogicTest::languageFromBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);
    // -99 marks the rows that must throw, so no row can use it as a real result.
    if (index == -99)
        QVERIFY_THROWS_EXCEPTION(platform::IoError, i18n::languageFromBytes(bytes));
    else
        QCOMPARE(i18n::languageFromBytes(bytes), index);
}

void ShellLogicTest::onDriveC_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("path");
    QTest::newRow("drive C") << "C:\\Klienti\\"
                             << "C:\\Klienti\\";
    QTest::newRow("another drive") << "D:\\Klienti"
                                   << "D:\\Klienti";
    // A relative name gets "C:\" in front, whereas a rooted one gets only "C:", as its own
    // separator follows.
    QTest::newRow("relative") << "Klienti\\"
                              << "C:\\Klienti\\";
    QTest::newRow("rooted") << "\\Klienti"
                            << "C:\\Klienti";
    QTest::newRow("rooted with a slash") << "/Klienti"
                                         << "C:/Klienti";
    // Completing an empty name would turn "nothing set" into the root of the drive.
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void ShellLogicTest::onDriveC() {
    QFETCH(QString, named);
    QFETCH(QString, path);
    QCOMPARE(shell::onDriveC(named), path);
}

QTEST_GUILESS_MAIN(ShellLogicTest)
#include "test_shell_logic.moc"

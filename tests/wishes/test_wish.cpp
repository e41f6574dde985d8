// The generated wish program, when a wish can be confirmed, and the maker's web host setting.
#include "platform/MakerSite.h"
#include "playback/ProgramFile.h"
#include "shell/Settings.h"
#include "tests/support/TestDrive.h"
#include "tools/EditorLaunch.h"
#include "wishes/Wish.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class WishTest : public QObject {
    Q_OBJECT
private slots:
    void programHasThreeLinesOfSevenToSixteenMinutes();
    void canConfirm_data();
    void canConfirm();
    void webHost_data();
    void webHost();
};

void WishTest::programHasThreeLinesOfSevenToSixteenMinutes() {
    // A fixed seed gives the same draws in each run, so the test cannot fail by chance.
    QRandomGenerator random(7);
    QSet<int> seen;
    // 200 programs of three lines give 600 draws, plenty for ten possible values to all turn up.
    for (int round = 0; round < 200; ++round) {
        const QStringList lines = wishes::wishProgram(random);
        // The header, three lines and the closing [STOP].
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.first(), u"[QQKXT W]"_s);
        QCOMPARE(lines.last(), u"[STOP]"_s);
        for (int n = 1; n <= 3; ++n) {
            const QStringList fields = lines.at(n).split(u'\t');
            // Eight fields, with the minutes in field 6 and a 0 in field 7; the empty second field
            // counts as well.
            QCOMPARE(fields.size(), 8);
            QCOMPARE(fields.mid(0, 6),
                     (QStringList{u"KXT W"_s, QString(), u"10.000"_s, u"0"_s, u"Hz"_s, u"0"_s}));
            QCOMPARE(fields.at(7), u"0"_s);
            // toInt gives 0 for text that is no number, which the range check below then refuses.
            const int minutes = fields.at(6).toInt();
            QVERIFY2(minutes >= 7 && minutes <= 16, qPrintable(lines.at(n)));
            seen.insert(minutes);
        }
    }
    // Every value of the range comes up, drawn anew for each line.
    QCOMPARE(seen.size(), 10);
    // The program machinery lists it as one Zrtrin program.
    const playback::ProgramList list = playback::buildList(wishes::wishProgram(random));
    // [STOP] only closes the list and does not become an entry.
    QCOMPARE(list.entries.size(), 1);
}

void WishTest::canConfirm_data() {
    QTest::addColumn<QStringList>("client"); // first name, surname, day, month, year
    QTest::addColumn<QString>("wish");
    QTest::addColumn<bool>("shown");
    const QStringList complete{u"Jana"_s, u"Novakova"_s, u"05"_s, u"11"_s, u"1985"_s};
    // Five characters are the least that is enough: "Klid." passes, and "Klid" in the next row
    // does not.
    QTest::newRow("five characters") << complete << u"Klid."_s << true;
    QTest::newRow("four characters") << complete << u"Klid"_s << false;
    // The first line has only three characters, so the long second line must not be counted with
    // it.
    QTest::newRow("long second line only") << complete << u"Kli\nd a mir v dusi"_s << false;
    QTest::newRow("empty wish") << complete << QString() << false;
    // From here on the wish is long enough, so the refusal can only come from the one client field
    // that was changed. An 88 is refused as day, month and year alike.
    QTest::newRow("day 88") << QStringList{u"Jana"_s, u"Novakova"_s, u"88"_s, u"11"_s, u"1985"_s}
                            << u"Klid a mir"_s << false;
    QTest::newRow("month 88") << QStringList{u"Jana"_s, u"Novakova"_s, u"05"_s, u"88"_s, u"1985"_s}
                              << u"Klid a mir"_s << false;
    QTest::newRow("year 88 after a load")
        << QStringList{u"Jana"_s, u"Novakova"_s, u"05"_s, u"11"_s, u"88"_s} << u"Klid a mir"_s
        << false;
    QTest::newRow("no first name")
        << QStringList{QString(), u"Novakova"_s, u"05"_s, u"11"_s, u"1985"_s} << u"Klid a mir"_s
        << false;
    QTest::newRow("no surname") << QStringList{u"Jana"_s, QString(), u"05"_s, u"11"_s, u"1985"_s}
                                << u"Klid a mir"_s << false;
    QTest::newRow("empty year") << QStringList{u"Jana"_s, u"Novakova"_s, u"05"_s, u"11"_s,
                                               QString()}
                                << u"Klid a mir"_s << false;
}

void WishTest::canConfirm() {
    QFETCH(QStringList, client);
    QFETCH(QString, wish);
    QFETCH(bool, shown);
    // The five strings are passed in the order given at the column: names first, then day, month
    // and year.
    QCOMPARE(wishes::canConfirm({client[0], client[1], client[2], client[3], client[4]}, wish),
             shown);
}

void WishTest::webHost_data() {
    QTest::addColumn<QByteArray>("file"); // empty: none
    QTest::addColumn<QString>("host");
    QTest::newRow("no file") << QByteArray() << platform::defaultWebHost;
    QTest::newRow("a host") << QByteArray("www.example.org\r\n") << u"www.example.org"_s;
    // Blanks and the line end are cut off before the line is judged.
    QTest::newRow("blanks around") << QByteArray("  shop.example.cz  \r\n") << u"shop.example.cz"_s;
    // Only a bare host name is taken. A scheme, a slash, a blank or a semicolon in the line makes
    // the whole line count for nothing, and no part of it is picked out.
    QTest::newRow("a whole address is no host")
        << QByteArray("https://example.org/x\r\n") << platform::defaultWebHost;
    QTest::newRow("a path") << QByteArray("example.org/../x\r\n") << platform::defaultWebHost;
    QTest::newRow("a command") << QByteArray("example.org; rm -rf ~\r\n")
                               << platform::defaultWebHost;
    QTest::newRow("a local file") << QByteArray("file:///etc/passwd\r\n")
                                  << platform::defaultWebHost;
    // The file exists here but names no host, which gives the same default as no file.
    QTest::newRow("empty line") << QByteArray("\r\n") << platform::defaultWebHost;
}

void WishTest::webHost() {
    QFETCH(QByteArray, file);
    QFETCH(QString, host);
    TestDrive drive;
    // An empty value writes no file at all, which is how the first row differs from the one with
    // an empty line.
    if (!file.isEmpty()) drive.put(u"C:\\WooKxDaz9\\WebHost.txt"_s, file);
    QCOMPARE(platform::makerWebHost(), host);
    // The page address is built from the same host, so a refused line leads to the default host's
    // page.
    QCOMPARE(platform::editorPageAddress(), u"https://"_s + host + u"/kx-tool/"_s);
}

// No widgets are used here, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(WishTest)
#include "test_wish.moc"

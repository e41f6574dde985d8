/*
 * Checks the time arithmetic and the protocol texts on fixed values, without a window or files.
 * Times are summed in two ways: the total of a block fills missing time fields from the line
 * before, through hour, minute and second variables that the caller passes in and gets back, while
 * the total of a file counts such fields as nothing. Each sum is then passed to its own text
 * function, and the tests check the pair together. The remaining tests cover the plain
 * seconds-to-text conversion, the removal of the time zone from a format, and the lines of the
 * protocol.
 */
#include "platform/Errors.h"
#include "playback/Timing.h"

#include <QTest>

namespace {

// A data line with the given time fields.
QString timed(const QString &h, const QString &m, const QString &s) {
    // The hour, minute and second are fields 5 to 7 counted from 0, and the empty last item gives
    // the line its closing tab.
    return QStringList{"P", "", "10.000", "", "Hz", h, m, s, ""}.join(QLatin1Char('\t'));
}

} // namespace

class TimingTest : public QObject {
    Q_OBJECT

private slots:
    void casPrevod_data();
    void casPrevod();
    void blockTotal_data();
    void blockTotal();
    void fileTotal_data();
    void fileTotal();
    void badTimeFieldFailsBothTotals();
    void withoutTimeZone_data();
    void withoutTimeZone();
    void protocolLines();
};

void TimingTest::casPrevod_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("59") << 59 << "0:0:59";
    QTest::newRow("3600") << 3600 << "1:0:0";
    // Hours are not wrapped into days, and the parts are not padded: 90000 / 3600 is 25, with
    // nothing left over.
    QTest::newRow("90000: hours beyond a day") << 90000 << "25:0:0";
    QTest::newRow("3725") << 3725 << "1:2:5";
    QTest::newRow("0") << 0 << "0:0:0";
}

void TimingTest::casPrevod() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(playback::CasPrevod(seconds), text);
}

// `carry` is CasH/CasM/CasS before the block and after it.
void TimingTest::blockTotal_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("carryIn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("carryOut");

    // The carry handed back is the time of the last line, 0:5:0, and not the sum of 0:12:0.
    QTest::newRow("12 minutes") << QStringList{timed("0", "7", "0"), timed("0", "5", "0")}
                                << QList<int>{0, 0, 0} << "        0:12:0" << QList<int>{0, 5, 0};
    QTest::newRow("empty fields repeat the line before")
        << QStringList{timed("0", "4", "0"), timed("", "", "")} << QList<int>{0, 0, 0}
        << "        0:8:0" << QList<int>{0, 4, 0};
    // Each field is carried on its own. The first line takes 2 and 3 from the carry and becomes
    // 2:3:30; the second takes 3 and 30 from the first and becomes 1:3:30. Together they make
    // 3:7:0.
    QTest::newRow("first line carries from before the block")
        << QStringList{timed("", "", "30"), timed("1", "", "")} << QList<int>{2, 3, 0}
        << "        3:7:0" << QList<int>{1, 3, 30};
    QTest::newRow("blank line counts the previous again")
        << QStringList{timed("0", "1", "0"), ""} << QList<int>{0, 0, 0} << "        0:2:0"
        << QList<int>{0, 1, 0};
}

void TimingTest::blockTotal() {
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, carryIn);
    QFETCH(QString, text);
    QFETCH(QList<int>, carryOut);

    // These are both input and output of blockSeconds(), so the carry can be compared only after
    // the call below.
    qint32 h = carryIn[0], m = carryIn[1], s = carryIn[2];
    QCOMPARE(playback::blockTotalText(playback::blockSeconds(lines, h, m, s)), text);
    QCOMPARE((QList<int>{h, m, s}), carryOut);
}

void TimingTest::fileTotal_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");

    const QString hms = QStringLiteral("HH:mm:ss");
    // 1440 one-minute lines: the double sum lands near, not on, one day.
    QStringList day{"[Day]"};
    for (int i = 0; i < 1440; ++i)
        day << timed("0", "1", "0");
    day << "[STOP]";
    // The sum of many fractions of a day must be rounded before the days are split off; a sum just
    // under one day would otherwise show no day at all.
    QTest::newRow("exactly 24 hours") << day << hms << "   1 D + 00:00:00";
    // A seconds field of 60 is accepted and counted in full: 20:00:00 and 4:59:60 make 25 hours.
    // The heading between them does not interrupt the sum.
    QTest::newRow("25 hours over two programs")
        << QStringList{"[A]", timed("20", "0", "0"), "[B]", timed("4", "59", "60"), "[STOP]"} << hms
        << "   1 D + 01:00:00";
    QTest::newRow("under a day") << QStringList{"[A]", timed("1", "2", "5")} << hms
                                 << "        01:02:05";
    // The same empty fields and blank line would repeat the hour in a block total.
    QTest::newRow("empty fields and blank lines add nothing")
        << QStringList{"[A]", timed("1", "0", "0"), timed("", "", ""), "", "[STOP]", ""} << hms
        << "        01:00:00";
    // The heading carries a 5 in its hour field, so counting it would add five hours to the one
    // second expected.
    QTest::newRow("headings never count")
        << QStringList{"[A]\t\t\t\t\t5\t0\t0", timed("0", "0", "1")} << hms << "        00:00:01";
    QTest::newRow("time zone dropped from the format")
        << QStringList{"[A]", timed("49", "0", "7")} << "h:mm:ss AP t"
        << "   2 D + 1:00:07 AM";
    QTest::newRow("empty file") << QStringList{} << hms << "        00:00:00";
}

void TimingTest::fileTotal() {
    QFETCH(QStringList, lines);
    QFETCH(QString, format);
    QFETCH(QString, text);
    // The C locale is passed in so that the AM text and the digits do not depend on the machine.
    QCOMPARE(playback::fileTotalText(playback::fileTotalDays(lines), format, QLocale::c()), text);
}

// A line that stops after the unit repeats it into the time fields.
void TimingTest::badTimeFieldFailsBothTotals() {
    // The first line is good, which shows that one bad line makes the whole sum throw instead of
    // being left out. The unit Hz ends up where a number is needed.
    const QStringList lines{timed("0", "1", "0"), "P\t\t10.000\t\tHz"};
    qint32 h = 0, m = 0, s = 0;
    QVERIFY_THROWS_EXCEPTION(platform::IoError, playback::blockSeconds(lines, h, m, s));
    QVERIFY_THROWS_EXCEPTION(platform::IoError, playback::fileTotalDays(lines));
}

void TimingTest::withoutTimeZone_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("result");
    QTest::newRow("C locale") << "HH:mm:ss t"
                              << "HH:mm:ss";
    QTest::newRow("12-hour") << "h:mm:ss AP t"
                             << "h:mm:ss AP";
    // The blank next to the zone goes with it, here the one after it and in the other rows the one
    // before.
    QTest::newRow("zone first") << "t HH:mm:ss"
                                << "HH:mm:ss";
    // The t inside the quotes is literal text and stays, while the run of four outside is removed
    // as one zone.
    QTest::newRow("quoted t kept") << "'at' HH:mm tttt"
                                   << "'at' HH:mm";
    QTest::newRow("no zone") << "HH:mm:ss"
                             << "HH:mm:ss";
}

void TimingTest::withoutTimeZone() {
    QFETCH(QString, format);
    QFETCH(QString, result);
    QCOMPARE(playback::withoutTimeZone(format), result);
}

void TimingTest::protocolLines() {
    // The fields are joined by position: three for the name, then day, month and year with dots
    // after the label, then pairs for the address and the notes. The closing rule is part of the
    // header.
    const QStringList header =
        playback::protocolHeader({"Anna", "Nováková", "B", "5", "3", "1970", "Hlavní 1", "Praha",
                                  "Note 1", "Note 2", "+420 123", "anna@example.com"},
                                 "Birth:");
    QCOMPARE(header,
             (QStringList{"Anna Nováková B", "Birth:5.3.1970", "Hlavní 1 Praha", "Note 1 Note 2",
                          "+420 123", "anna@example.com", QString(43, QLatin1Char('_'))}));
    QCOMPARE(playback::protocolRule, QString(43, QLatin1Char('_')));

    // A fixed moment keeps the expected line independent of the clock.
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(playback::protocolStartLine(now, "d.M.yyyy", "HH:mm:ss t", QLocale::c()),
             QStringLiteral("KXT Virir:  5.3.2024 14:07:09"));
    // 720 seconds are 0:12:0. One of the two blanks after the time comes from the program name,
    // which keeps its own blanks on both sides.
    QCOMPARE(playback::protocolProgramLine(720, " KXT W "), QStringLiteral("0:12:0  KXT W "));
}

QTEST_GUILESS_MAIN(TimingTest)
#include "test_timing.moc"

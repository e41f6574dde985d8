// Killing the program at random moments while it saves a client and closes protocol entries
// leaves every file with its old or its new content, never empty or cut.
#include "clients/ClientFile.h"
#include "platform/Codepage.h"
#include "platform/Files.h"
#include "playback/Timing.h"
#include "tests/support/TestDrive.h"

#include <QDate>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

class CrashSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void killedWhileSaving();
};

void CrashSafetyTest::killedWhileSaving() {
    TestDrive drive;
    drive.installPictures();
    drive.put(u"C:\\WooKxDaz9\\ProtokolSUMA.dat"_s, {});
    const QString client = u"C:\\ZRTherapy\\QDBZ5\\Novakova Jana  05111985.txt"_s;
    drive.put(client, {});
    clients::ClientRecord record;
    record.Prijmeni = u"Nováková"_s;
    record.Jmeno = u"Jana"_s;
    record.Datum_naroz_den = u"05"_s;
    record.Datum_naroz_mesic = u"11"_s;
    record.Datum_naroz_rok = u"1985"_s;
    const clients::DerivedNames names{u"Novakova Jana  05111985"_s, u"Novakova Jana  1985"_s,
                                      u"FNovJ"_s, u"S"_s};
    clients::writeClientFile(client, record, names, QDate(2026, 1, 2), false);
    const QString protocol = u"C:\\ZRTherapy\\Protocol\\Novakova Jana  05111985 SUMA.txt"_s;

    // Long lines make each write take long enough to be hit in the middle.
    const int lengthA = 30000, lengthB = 20000; // a line edit holds at most 32767
    const QString textA(lengthA, u'a'), textB(lengthB, u'b');
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The finest scale the programs accept.
    env.insert(u"ZRT_TIME_SCALE"_s, u"0.01"_s);

    QRandomGenerator random(20261215);
    int midway = 0;
    bool sawA = false, sawB = false;
    QByteArray lastProtocol;
    for (int round = 0; round < 110; ++round) {
        QProcess saver;
        saver.setProcessEnvironment(env);
        saver.start(QStringLiteral(CRASH_SAVER),
                    {client, QString::number(lengthA), QString::number(lengthB)});
        QVERIFY2(saver.waitForStarted(5000), qPrintable(saver.errorString()));
        // Killed at any moment once it is saving: a few rounds in, and somewhere inside one.
        const int rounds = static_cast<int>(random.bounded(3));
        for (int n = 0; n <= rounds; ++n)
            QVERIFY2(QTest::qWaitFor(
                         [&] { return saver.readAllStandardOutput().contains("saved"); }, 20000),
                     qPrintable(QString::fromLocal8Bit(saver.readAllStandardError())));
        QTest::qSleep(static_cast<int>(random.bounded(40)));
        ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(5000));

        const QStringList lines = platform::readLines(client);
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines.first(), u"Nováková"_s);
        QCOMPARE(lines.at(10), names.AdresaAkt);
        const QString address = lines.at(3);
        QVERIFY2(address == textA || address == textB,
                 qPrintable(u"address of %1 characters"_s.arg(address.size())));
        (address == textA ? sawA : sawB) = true;

        // The protocol only ever grows by whole entries.
        const QByteArray bytes = platform::readBytes(protocol);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.endsWith(platform::toCodePage(playback::protocolRule) + "\r\n"));
        QVERIFY(bytes.startsWith(lastProtocol));
        if (bytes != lastProtocol && !lastProtocol.isEmpty()) ++midway;
        lastProtocol = bytes;
    }
    // The kills came while the saver went on saving: both addresses were stored at some
    // point, and the protocol grew between kills.
    QVERIFY(sawA && sawB);
    QVERIFY(midway > 0);
    qInfo("the protocol grew between %d of the kills", midway);
}

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "test_crash_safety.moc"

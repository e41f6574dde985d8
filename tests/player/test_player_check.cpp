// kxt-play check as an editor or a script runs it: FILE:LINE:COLUMN lines, and an exit code
// that tells an error from a warning.
#include "tests/player/Player.h"
#include "tests/support/TestDrive.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

class PlayerCheckTest : public QObject {
    Q_OBJECT

private slots:
    void findingsAndExitCodes_data();
    void findingsAndExitCodes();
    void inTheDrivesLanguage();
    void everyProgramFileOfTheMediumPlays();
    void importWritesANewProgramFile();
};

namespace {

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

const QByteArray goodFile = "[Alpha]\r\nTone\t\t728.000\t\tHz\t0\t3\t0\t\r\n[STOP]\r\n";

// check --json of one run, read back as the text's lines: "FILE:LINE:COLUMN: kind: text" for
// each finding and "FILE: error: why" for a file it could not read, with the counts it gives.
struct JsonCheck {
    QStringList lines;
    int errors = 0, warnings = 0;
    bool countsAgree = true; // each file's counts are its findings', the totals theirs
};
JsonCheck readJsonCheck(const QByteArray &out) {
    JsonCheck check;
    QJsonParseError error;
    const QJsonObject all = QJsonDocument::fromJson(out, &error).object();
    if (error.error != QJsonParseError::NoError) {
        check.lines.append(QStringLiteral("not JSON: ") + error.errorString());
        return check;
    }
    int errors = 0, warnings = 0;
    for (const QJsonValue &value : all.value(u"files").toArray()) {
        const QJsonObject file = value.toObject();
        const QString path = file.value(u"file").toString();
        int fileErrors = 0, fileWarnings = 0;
        if (file.contains(u"unreadable")) {
            check.lines.append(path + QStringLiteral(": error: ") +
                               file.value(u"unreadable").toString());
            ++fileErrors;
        }
        for (const QJsonValue &found : file.value(u"findings").toArray()) {
            const QJsonObject finding = found.toObject();
            const QString kind = finding.value(u"kind").toString();
            ++(kind == QLatin1String("error") ? fileErrors : fileWarnings);
            check.lines.append(QStringLiteral("%1:%2:%3: %4: %5")
                                   .arg(path)
                                   .arg(finding.value(u"line").toInt())
                                   .arg(finding.value(u"column").toInt())
                                   .arg(kind, finding.value(u"text").toString()));
        }
        check.countsAgree = check.countsAgree && fileErrors == file.value(u"errors").toInt(-1) &&
                            fileWarnings == file.value(u"warnings").toInt(-1);
        errors += fileErrors;
        warnings += fileWarnings;
    }
    check.errors = all.value(u"errors").toInt(-1);
    check.warnings = all.value(u"warnings").toInt(-1);
    check.countsAgree = check.countsAgree && errors == check.errors && warnings == check.warnings;
    return check;
}

} // namespace

void PlayerCheckTest::findingsAndExitCodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // after "FILE:"
    QTest::newRow("good file") << goodFile << 0 << QStringList{};
    QTest::newRow("a warning alone passes")
        << QByteArray("[Alpha]\r\nTone\t\t10.5\t\tHz\t0\t3\t0\t\r\n[STOP]\r\n") << 0
        << QStringList{"2:7: warning: frequency: \"10.5\" reads as 10.005: the digits after the "
                       "point are thousandths; for 10.500 write \"10.500\""};
    QTest::newRow("an error fails")
        << QByteArray("[Alpha]\r\nTone\t\t728.000\t\thz\t0\t3\t0\t\r\n") << 1
        << QStringList{"2:16: error: unit: \"hz\" is no unit: only exactly \"Hz\", \"kHz\", "
                       "\"MHz\" and \"GHz\" are",
                       "2:1: error: the closing heading \"[STOP]\" is missing after the last "
                       "program"};
    // The file's own code page: a name in Windows-1250 is read, not judged as bytes.
    QTest::newRow("Windows-1250 text")
        << QByteArray("[\xc8\xed\xf8]\r\nT\xf3n\t\t728.000\t\tHz\t0\t3\t0\t\r\n[STOP]\r\n") << 0
        << QStringList{};
    // A Zrtrin program names no frequency, in a finding either.
    const QString hidden(20, u'*');
    QTest::newRow("a hidden program")
        << QByteArray("[QQSecret]\r\nTone\t\t10.5\t\tHz\t0\t3\t0\t\r\n[STOP]\r\n") << 0
        << QStringList{QStringLiteral("2:7: warning: frequency: \"%1\" reads as %1: the digits "
                                      "after the point are thousandths; for %1 write \"%1\"")
                           .arg(hidden)};
}

void PlayerCheckTest::findingsAndExitCodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    TestDrive drive;
    QTemporaryDir dir;
    const QString file = write(dir, QStringLiteral("Programs.txt"), bytes);
    QVERIFY(!file.isEmpty());
    const player_test::Result result = player_test::run({QStringLiteral("check"), file});
    QCOMPARE(result.exitCode, exitCode);
    QStringList expected;
    for (const QString &line : lines)
        expected.append(file + QLatin1Char(':') + line);
    QCOMPARE(QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);

    // The same findings as one JSON document, the same exit code, and no value of a hidden
    // program in it either.
    const player_test::Result json = player_test::run({QStringLiteral("check"), file, "--json"});
    QCOMPARE(json.exitCode, exitCode);
    const JsonCheck read = readJsonCheck(json.out);
    QCOMPARE(read.lines, expected);
    QVERIFY(read.countsAgree);
    QCOMPARE(read.errors, int(expected.filter(QStringLiteral(": error: ")).size()));
    if (bytes.startsWith("[QQ"))
        QVERIFY2(!json.out.contains("10.5") && !json.out.contains("10.005"), json.out.constData());
}

void PlayerCheckTest::inTheDrivesLanguage() {
    TestDrive drive;
    drive.putLanguage(2); // German
    QTemporaryDir dir;
    const QString good = write(dir, QStringLiteral("Good.txt"), goodFile);
    const QString bad =
        write(dir, QStringLiteral("Bad.txt"), "[A]\r\nM\t\t1.000\t\tMHz\t0\t1\t0\t\r\n");
    const QString missing = dir.filePath(QStringLiteral("Missing.txt"));
    const player_test::Result result =
        player_test::run({QStringLiteral("check"), good, bad, missing});
    // One file with an error fails the whole check; the kinds stay as editors read them.
    QCOMPARE(result.exitCode, 1);
    const QStringList expected{
        bad + QStringLiteral(":2:11: warning: Einheit: bei MHz und GHz erhält das Gerät die "
                             "Quadratwurzel: 1.000 MHz wird als 1000.00 Hz gesendet"),
        bad + QStringLiteral(":2:1: error: die abschließende Überschrift „[STOP]“ fehlt nach "
                             "dem letzten Programm"),
        missing + QStringLiteral(": error: Datei nicht vorhanden")};
    QCOMPARE(QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    const player_test::Result json =
        player_test::run({QStringLiteral("check"), QStringLiteral("--json"), good, bad, missing});
    QCOMPARE(json.exitCode, 1);
    const JsonCheck read = readJsonCheck(json.out);
    // Past the missing file, whose line comes first in its file's entry.
    QCOMPARE(read.lines, expected);
    QVERIFY(read.countsAgree);
    QCOMPARE(read.errors, 2);
    QCOMPARE(read.warnings, 1);
}

void PlayerCheckTest::everyProgramFileOfTheMediumPlays() {
    TestDrive drive;
    int checked = 0;
    QDirIterator files(QStringLiteral(KXT_MEDIUM_DIR), {QStringLiteral("*.txt")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/CMakeFiles/"))) continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Notes, lists and settings beside the programs hold no data line.
        const QByteArray bytes = file.readAll();
        if (!bytes.contains('[') || !bytes.contains('\t')) continue;
        const player_test::Result result = player_test::run({QStringLiteral("check"), path});
        QVERIFY2(result.exitCode == 0, qPrintable(path + QLatin1Char('\n') + result.out));
        ++checked;
    }
    QVERIFY2(checked >= 10, qPrintable(QString::number(checked)));
}

void PlayerCheckTest::importWritesANewProgramFile() {
    TestDrive drive;
    QTemporaryDir dir;
    const QString csv = write(dir, QStringLiteral("Morning.csv"),
                              "name;frequency;time\r\n\xc8"
                              "aj;728;180\r\nbad;x;1\r\n");
    const QString out = dir.filePath(QStringLiteral("Morning.txt"));
    player_test::Result result =
        player_test::run({QStringLiteral("import"), csv, QStringLiteral("-o"), out});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(csv.toUtf8() + ":3: not understood, left out: bad;x"),
             result.out.constData());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file's own form: Windows-1250, CR LF, three decimals, a TAB after every field.
    QCOMPARE(written.readAll(), QByteArray("[Morning]\r\n\xc8"
                                           "aj\t\t728.000\t\tHz\t0\t3\t0\t\r\n[STOP]\r\n"));
    written.close();

    // Never over a file that is there, and nothing from an input with nothing to play.
    result = player_test::run({QStringLiteral("import"), csv, QStringLiteral("-o"), out});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.contains("exists already"));
    const QString none = write(dir, QStringLiteral("None.csv"), "a;b\r\nc;d\r\n");
    const QString nothing = dir.filePath(QStringLiteral("Nothing.txt"));
    result = player_test::run({QStringLiteral("import"), none, QStringLiteral("-o"), nothing});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(!QFileInfo::exists(nothing));
    // A unit no file knows writes nothing either: the checker's error stops it.
    const QString ghz = write(dir, QStringLiteral("Big.txt"), "21474837 Hz 1 min\r\n");
    const QString big = dir.filePath(QStringLiteral("BigOut.txt"));
    result = player_test::run({QStringLiteral("import"), ghz, QStringLiteral("-o"), big});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains(": error: frequency:"), result.out.constData());
    QVERIFY(!QFileInfo::exists(big));
}

QTEST_GUILESS_MAIN(PlayerCheckTest)
#include "test_player_check.moc"

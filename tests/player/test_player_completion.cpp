// kxt-play's bash completion as bash runs it: the script sourced, its function called with the
// words of a command line, and what it offers read back from COMPREPLY.
#include "tests/player/Player.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

// Checks what bash's completion for kxt-play offers by running the real script in a fresh bash for
// each row. initTestCase() builds one folder of files and one drive with a linked port, which the
// rows share and only read, so a file added there can change what several rows expect. Each row
// gives the words typed and the offers due, with "@file" and "@dir" standing for paths that
// offers() fills in. offered() then passes the words to the script's function and returns its
// replies sorted, for comparison with the row's list.
class PlayerCompletionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void offers_data();
    void offers();
    void registersForKxtPlay();

private:
    // What the completion offers for `words`, the last of them the word under the cursor.
    QStringList offered(const QStringList &words);

    // Kept for the whole run: the com5 link that the port rows depend on lies in this drive's
    // dosdevices folder.
    std::unique_ptr<TestDrive> m_drive;
    QTemporaryDir m_dir;
    QString m_file;
};

void PlayerCompletionTest::initTestCase() {
    m_drive = std::make_unique<TestDrive>();
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("Programs.txt"));
    // The names are picked for their edge cases: a space that has to be escaped, a "QQ" prefix
    // that is not part of the offered name, an extension in capitals, and a file that holds no
    // program.
    const QList<std::pair<QString, QByteArray>> files = {
        {m_file, "[P1]\r\nA\t\t10.000\t\tHz\t0\t0\t30\t\r\n[Two Words]\r\n"
                 "B\t\t7.830\t\tHz\t0\t0\t2\t\r\n[QQSecret]\r\nC\t\t2.500\t\tkHz\t0\t0\t4\t\r\n"
                 "[STOP]\r\n"},
        {m_dir.filePath(QStringLiteral("Plan.png")), "png"},
        {m_dir.filePath(QStringLiteral("Plan.PDF")), "pdf"},
        {m_dir.filePath(QStringLiteral("notes.md")), "no program"}};
    for (const auto &[path, bytes] : files) {
        // Leaving the loop body closes the file, which flushes it to disk before any bash reads
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    // COM5 reaches a device; the default COM3 reaches none and is not offered.
    QVERIFY(
        QFile::link(QStringLiteral("/dev/null"), m_drive->dosdevices() + QStringLiteral("/com5")));
}

// Needs at least two words, because the function is also given the word before the cursor. For
// {"kxt-play", "list", "--"} COMP_CWORD is 2, and the function gets "kxt-play", "--" and "list",
// the order in which bash itself calls a completion function.
QStringList PlayerCompletionTest::offered(const QStringList &words) {
    QProcess bash;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As installed: the kxt-play it runs is the one in the PATH.
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(KXT_PLAY)).absolutePath() +
                                                   QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    bash.setProcessEnvironment(environment);
    // The words travel as arguments, not as script text, so a quote or space in them arrives as
    // typed: "'Two" keeps its open quote. The second "bash" becomes $0, the completion script $1,
    // and after the shift only the words are left. With an empty COMPREPLY printf still prints one
    // blank line, which the split below drops.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("--norc"), QStringLiteral("-c"),
                           QStringLiteral("source \"$1\" || exit 9; shift; COMP_WORDS=(\"$@\"); "
                                          "COMP_CWORD=$(($# - 1)); _kxt_play kxt-play "
                                          "\"${COMP_WORDS[COMP_CWORD]}\" "
                                          "\"${COMP_WORDS[COMP_CWORD - 1]}\"; "
                                          "printf '%s\\n' \"${COMPREPLY[@]}\""),
                           QStringLiteral("bash"), QStringLiteral(KXT_COMPLETION)} +
                   words);
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0) {
        qWarning("bash: %s", bash.readAllStandardError().constData());
        // A marker no row expects: an empty list here would let the rows that expect no offers
        // pass when bash fails.
        return {QStringLiteral("<bash failed>")};
    }
    QStringList offers = QString::fromUtf8(bash.readAllStandardOutput())
                             .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The order of the replies is not tested, but a duplicate still fails, as it makes the list
    // longer.
    offers.sort();
    return offers;
}

void PlayerCompletionTest::offers_data() {
    QTest::addColumn<QStringList>("words"); // after "kxt-play", the last one under the cursor
    QTest::addColumn<QStringList>("offers");
    // Each of the three programs is offered by its number and by its name.
    const QStringList programs = {"1", "2", "3", "P1", "Secret", "Two\\ Words"};
    QTest::newRow("the commands") << QStringList{""}
                                  << QStringList{"check", "import", "list",   "plan", "play",
                                                 "plot",  "ports",  "status", "stop"};
    QTest::newRow("commands by their start")
        << QStringList{"p"} << QStringList{"plan", "play", "plot", "ports"};
    QTest::newRow("options before a command")
        << QStringList{"-"} << QStringList{"--help", "--version", "-h", "-v"};
    QTest::newRow("list's options")
        << QStringList{"list", "--"} << QStringList{"--firmware", "--help", "--json"};
    QTest::newRow("play's options by their start")
        << QStringList{"play", "@file", "1", "--re"}
        << QStringList{"--repeat", "--replace", "--resume"};
    QTest::newRow("status takes options only")
        << QStringList{"status", ""} << QStringList{"--help", "--json"};
    QTest::newRow("the file of list")
        << QStringList{"list", "@dir/Pr"} << QStringList{"@dir/Programs.txt"};
    QTest::newRow("list takes one file") << QStringList{"list", "@file", ""} << QStringList{};
    QTest::newRow("check takes files, one after another")
        << QStringList{"check", "@file", "@dir/n"} << QStringList{"@dir/notes.md"};
    QTest::newRow("the programs of the file") << QStringList{"plan", "@file", ""} << programs;
    QTest::newRow("a program by its start")
        << QStringList{"plot", "@file", "T"} << QStringList{"Two\\ Words"};
    QTest::newRow("a program name typed with its quote")
        << QStringList{"play", "@file", "'Two"} << QStringList{"Two\\ Words"};
    QTest::newRow("plan takes one program")
        << QStringList{"plan", "@file", "1", ""} << QStringList{};
    // COM5 and "old" must be skipped as option values, or COM5 would be taken for the program
    // file. Program 2, already given, is offered again.
    QTest::newRow("play takes more, options and their values aside")
        << QStringList{"play", "--port", "COM5", "@file", "2", "--firmware", "old", ""} << programs;
    QTest::newRow("a file named in quotes") << QStringList{"play", "'@file'", ""} << programs;
    QTest::newRow("no programs of a file that holds none")
        << QStringList{"plan", "@dir/notes.md", ""} << QStringList{};
    QTest::newRow("the ports that reach a device")
        << QStringList{"play", "@file", "1", "--port", ""} << QStringList{"COM5"};
    // Bash by default breaks words at "=", so "--port=" reaches the function as "--port", "=" and
    // an empty word.
    QTest::newRow("the ports after --port=")
        << QStringList{"play", "--port", "=", ""} << QStringList{"COM5"};
    QTest::newRow("a port in small letters")
        << QStringList{"stop", "--port", "com"} << QStringList{"COM5"};
    QTest::newRow("a device path")
        << QStringList{"play", "--port", "@dir/s"} << QStringList{"@dir/sub"};
    QTest::newRow("the firmware") << QStringList{"list", "@file", "--firmware", ""}
                                  << QStringList{"new", "old"};
    QTest::newRow("a number of repeats is not guessed")
        << QStringList{"play", "@file", "1", "--repeat", ""} << QStringList{};
    QTest::newRow("nor a picture's size, which is no program")
        << QStringList{"plot", "@file", "--size", ""} << QStringList{};
    QTest::newRow("plot's options by their start")
        << QStringList{"plot", "@file", "1", "--s"} << QStringList{"--size"};
    // Programs.txt and notes.md are in the folder too but are no pictures; Plan.PDF counts despite
    // its capitals.
    QTest::newRow("the pictures plot writes, and folders")
        << QStringList{"plot", "@file", "1", "-o", "@dir/"}
        << QStringList{"@dir/Plan.PDF", "@dir/Plan.png", "@dir/sub"};
    QTest::newRow("any file import writes")
        << QStringList{"import", "@file", "--output", "@dir/P"}
        << QStringList{"@dir/Plan.PDF", "@dir/Plan.png", "@dir/Programs.txt"};
    QTest::newRow("the client file")
        << QStringList{"play", "@file", "1", "--client", "@dir/no"} << QStringList{"@dir/notes.md"};
}

void PlayerCompletionTest::offers() {
    QFETCH(QStringList, words);
    QFETCH(QStringList, offers);
    // Pointers, so that both lists are changed in place. The replacement works inside a word, so
    // "'@file'" keeps its quotes around the path.
    for (QStringList *list : {&words, &offers}) {
        list->replaceInStrings(QStringLiteral("@file"), m_file);
        list->replaceInStrings(QStringLiteral("@dir"), m_dir.path());
    }
    offers.sort();
    QCOMPARE(offered(QStringList{QStringLiteral("kxt-play")} + words), offers);
}

// Loaded by bash-completion for the command kxt-play, the script registers its function for it.
void PlayerCompletionTest::registersForKxtPlay() {
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"),
                                        QStringLiteral("source \"$1\" && complete -p kxt-play"),
                                        QStringLiteral("bash"), QStringLiteral(KXT_COMPLETION)});
    QVERIFY(bash.waitForFinished(30000));
    // Compared before the output, so that a script that fails to load shows bash's own message.
    QCOMPARE(bash.readAllStandardError(), QByteArray());
    QCOMPARE(bash.readAllStandardOutput(), QByteArray("complete -F _kxt_play kxt-play\n"));
}

QTEST_GUILESS_MAIN(PlayerCompletionTest)
#include "test_player_completion.moc"

// Saves on real file systems that refuse them: a full tmpfs and a read-only bind mount. A save
// either puts the new content whole in place or leaves the old file as it was, says why, and
// leaves no temporary file behind.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The folder is where the tests mount the failing disk, while the source lies outside it, so a
// copy can still read its input when its write is refused.
const QString folder = QStringLiteral("C:\\WooKxDaz9");
const QString target = QStringLiteral("C:\\WooKxDaz9\\KXT_Sett.dat");
const QString source = QStringLiteral("C:\\Source\\program.txt");

using Save = std::function<void()>;

QByteArray contentOf(const TestDrive &drive, const QString &path) {
    QFile file(drive.host(path));
    // The marker keeps an absent or unreadable file distinct from an empty one, which would also
    // read as no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// What the folder holds besides what fills the disk.
QStringList entries(const TestDrive &drive) {
    QStringList names =
        QDir(drive.host(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

} // namespace

class FailingDiskTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A skip raised in initTestCase keeps the test functions from running, so a machine that
        // cannot mount reports a skip and not a failure.
        if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    }

    void refusedSaveKeepsTheOldFile_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<Save>("save");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("reason");
        const QByteArray large(200 * 1024, 'L'); // more than any write buffer
        const QStringList lines = {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1")};
        const struct {
            const char *name;
            Save save;
            QByteArray written;
        } saves[] = {
            {"small write", [] { platform::writeBytes(target, "new"); }, "new"},
            {"large write", [large] { platform::writeBytes(target, large); }, large},
            {"lines", [lines] { platform::writeLines(target, lines); }, "0\r\n2\r\n1\r\n"},
            {"copy", [] { platform::copyFile(source, target); }, "a program\r\n"},
        };
        // Four saves, with and without an old file, under two faults give 16 rows; the flag below
        // adds one more.
        for (const auto &s : saves)
            for (const bool existing : {true, false}) {
                const char *which = existing ? "over an old file" : "a new file";
                QTest::addRow("%s, %s, disk full", s.name, which)
                    << "full" << existing << s.save << s.written << "No space left on device";
                // The reason is a regular expression, and either wording counts: the system's own
                // error or a refusal found by a check of the folder.
                QTest::addRow("%s, %s, read-only", s.name, which)
                    << "read-only" << existing << s.save << s.written
                    << "Read-only file system|is not writable";
            }
        // A flag is an empty file and needs no data blocks, so a full disk need not refuse it; it
        // gets a read-only row alone.
        QTest::addRow("flag, read-only")
            << "read-only" << false << Save([] { platform::createFlag(target); }) << QByteArray()
            << "Read-only file system|is not writable";
    }
    void refusedSaveKeepsTheOldFile() {
        QFETCH(QString, fault);
        QFETCH(bool, existing);
        QFETCH(Save, save);
        QFETCH(QByteArray, written);
        QFETCH(QString, reason);
        TestDrive drive;
        drive.put(source, "a program\r\n");
        const QByteArray old = "0\r\n3\r\n1\r\n\r\n\r\n\r\n\r\n"; // smaller than any new content
        const auto disk = std::make_unique<SmallDisk>(drive.host(folder));
        QVERIFY(disk->isMounted());
        // The old file has to be put after the mount. Written earlier, it would lie hidden beneath
        // the small disk.
        if (existing) drive.put(target, old);
        const QStringList before = entries(drive);
        // Declared after the disk, so it is destroyed first if a check returns early: the
        // read-only mount goes before the one below it.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (fault == QLatin1String("full"))
            QVERIFY(disk->fill());
        else
            QVERIFY((readOnly = std::make_unique<ReadOnlyFolder>(drive.host(folder)))->isMounted());

        QString error;
        // A save that wrongly succeeds leaves the error null, and the check of the message below
        // then fails.
        try {
            save();
        } catch (const platform::IoError &e) {
            error = QString::fromStdString(e.what());
        }
        QVERIFY2(error.contains(target) && error.contains(QRegularExpression(reason)),
                 qPrintable(error));
        QCOMPARE(contentOf(drive, target), existing ? old : QByteArray("(missing)"));
        QCOMPARE(entries(drive), before); // no temporary file left behind

        // With room again, the same save puts the new content in whole.
        readOnly.reset();
        // Runs in the read-only rows too, where nothing filled the disk, and comes after the
        // folder is writable again.
        disk->makeRoom();
        save();
        QCOMPARE(contentOf(drive, target), written);
    }
};

QTEST_GUILESS_MAIN(FailingDiskTest)
#include "test_failing_disk.moc"

// Qt's own file dialog, as the program opens it: what it keeps of the folders it visited stays
// on drive C, so a client's name never lands in the user's configuration.
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Translations.h"
#include "tests/support/TestDrive.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QListView>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Every entry below `root`, with its size: a new or grown file shows.
QStringList listing(const QString &root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.append(path + QLatin1Char(' ') + QString::number(QFileInfo(path).size()));
    }
    entries.sort();
    return entries;
}

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void keepsWhatItVisitedOnDriveC();
    void speaksTheProgramsLanguageAndShowsWholeNames_data();
    void speaksTheProgramsLanguageAndShowsWholeNames();
};

void FileDialogTest::keepsWhatItVisitedOnDriveC() {
    TestDrive drive;
    // The user's home and the XDG folders, all below one folder of the test's own.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') +
                                            QString::fromLatin1(variable).toLower()));
    // A client's data folder, named after the client, is where the dialog opens.
    const QString clientFolder = QStringLiteral("C:\\ZRTherapy\\Šťastná Růžena  1980");
    drive.put(clientFolder + QStringLiteral("\\program.txt"), "[P]\r\n[STOP]\r\n");
    const QStringList before = listing(home.path());

    platform::keepDialogSettingsIn(QStringLiteral("C:\\WooKxDaz9"));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->selectFile(QStringLiteral("program.txt"));
        QMetaObject::invokeMethod(dialog, "accept"); // as the Open button does
    });
    const QString chosen = platform::dialogs().openFile(clientFolder, QStringLiteral("*.txt"));
    QVERIFY(shown);
    QCOMPARE(chosen, clientFolder + QStringLiteral("\\program.txt"));

    QCOMPARE(listing(home.path()), before);
#ifdef Q_OS_WIN
    // Windows keeps a program's settings in the registry, the dialog's among them.
    const QSettings registry(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("QtProject"));
    QVERIFY2(registry.value(QStringLiteral("FileDialog/lastVisited"))
                 .toString()
                 .contains(QStringLiteral("ZRTherapy")),
             qPrintable(registry.allKeys().join(u' ')));
    return;
#endif
    const QString kept = drive.host(QStringLiteral("C:\\WooKxDaz9\\QtProject.conf"));
    QVERIFY(QFileInfo::exists(kept));
    QVERIFY(QString::fromUtf8(platform::readBytes(QStringLiteral("C:\\WooKxDaz9\\QtProject.conf")))
                .contains(QStringLiteral("lastVisited")));
}

void FileDialogTest::speaksTheProgramsLanguageAndShowsWholeNames_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("folderKind");
    QTest::newRow("Czech") << 0 << QStringLiteral("Složka");
    QTest::newRow("Swedish") << 3 << QStringLiteral("Mapp");
    QTest::newRow("Russian") << 4 << QStringLiteral("Папка");
}

void FileDialogTest::speaksTheProgramsLanguageAndShowsWholeNames() {
    QFETCH(int, language);
    QFETCH(QString, folderKind);
    TestDrive drive;
    platform::useLanguage(language);
    const QString clientFolder = QStringLiteral("C:\\ZRTherapy\\Nováková Jana Marie  05111985");
    drive.put(clientFolder + QStringLiteral("\\Programy\\p.txt"), "[P]\r\n[STOP]\r\n");
    QString kind;
    int needed = 0, shown = 0;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto *files = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QTRY_VERIFY(files && files->model()->rowCount(files->rootIndex()) > 0);
        const QModelIndex folder = files->model()->index(0, 2, files->rootIndex());
        QTRY_VERIFY(!folder.data().toString().isEmpty());
        kind = folder.data().toString();
        auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
        if (places) {
            needed = places->sizeHintForColumn(0);
            shown = places->viewport()->width();
        }
        dialog->reject();
    });
    platform::dialogs().openFile(clientFolder, QStringLiteral("*.txt"));
    QCOMPARE(kind, folderKind);
    // The client's folder at the side reads whole.
    QVERIFY2(needed > 0 && needed <= shown,
             qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(shown)));
}

QTEST_MAIN(FileDialogTest)
#include "test_file_dialog.moc"

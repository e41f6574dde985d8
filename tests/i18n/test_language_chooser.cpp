// The language chooser: what a choice writes, and that it ends the program.
#include "i18n/Catalogue.h"
#include "i18n/Unit9.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Rig.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

const QString languageFile = QStringLiteral("C:\\WooKxDaz9\\dLangv.dat");

// The main window after its start-up, with the chooser wired as the program wires it.
struct Program {
    Program() {
        main.setLanguageChooser(&chooser);
        if (!QTest::qWaitFor([this] { return !main.Staruji; }, 10000))
            qWarning("the start-up did not end");
    }
    TForm19 main;
    TForm9 chooser;
};

void writeIcon(const Rig &rig, const QString &windowsPath, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QDir().mkpath(QFileInfo(rig.drive.host(windowsPath)).absolutePath());
    QVERIFY(image.save(rig.drive.host(windowsPath), "ICO"));
}

} // namespace

class LanguageChooserTest : public QObject {
    Q_OBJECT
private slots:
    void okWithoutAChoiceOnlyCloses();
    void choosingSwedishEndsTheProgramAndTheNextStartSpeaksIt();
    void aLanguageFileThatCannotBeWrittenIsReported();
    void editionMarkersChooseTheIcon_data();
    void editionMarkersChooseTheIcon();
};

void LanguageChooserTest::okWithoutAChoiceOnlyCloses() {
    LINKED_RIG(rig);
    Program program;
    QTest::mouseClick(program.main.Image8, Qt::LeftButton);
    QVERIFY(program.chooser.isVisible());
    QCOMPARE(program.chooser.Language->itemIndex(), -1);
    QTest::mouseClick(program.chooser.OK, Qt::LeftButton);
    QVERIFY(!program.chooser.isVisible());
    QVERIFY(!platform::fileExists(languageFile));
    QVERIFY(!platform::isLeaving());
    QVERIFY(program.main.isVisible());
}

void LanguageChooserTest::choosingSwedishEndsTheProgramAndTheNextStartSpeaksIt() {
    LINKED_RIG(rig);
    {
        Program program;
        program.main.Image8Click();
        program.chooser.Language->setItemIndex(3);
        QTest::mouseClick(program.chooser.OK, Qt::LeftButton);
        QCOMPARE(platform::readBytes(languageFile), QByteArray("\x03\x00\x00\x00", 4));
        QVERIFY(platform::isLeaving());
        QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat")));
    }
    TForm19 next;
    QCOMPARE(next.Languagem, 3);
    QCOMPARE(next.Konec->text(), QStringLiteral("Stäng"));
    QVERIFY(rig.dialogs.texts(ScriptedDialogs::Confirm).isEmpty()); // no "already running" question
}

void LanguageChooserTest::aLanguageFileThatCannotBeWrittenIsReported() {
    LINKED_RIG(rig);
    Program program;
    // A folder where the file should be: it cannot be replaced.
    QVERIFY(QDir().mkpath(rig.drive.host(languageFile)));
    program.chooser.Language->setItemIndex(1);
    program.chooser.OKClick();
    const QStringList shown = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat")),
             qPrintable(shown.first()));
    QVERIFY(!platform::isLeaving());
}

void LanguageChooserTest::editionMarkersChooseTheIcon_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("iconSize"); // 0: the built-in icon
    QTest::newRow("no edition") << false << false << 0;
    QTest::newRow("first edition") << true << false << 16;
    QTest::newRow("both: the second wins") << true << true << 32;
}

void LanguageChooserTest::editionMarkersChooseTheIcon() {
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(int, iconSize);
    Rig rig;
    writeIcon(rig, QStringLiteral("C:\\WinZRT\\ZU DarorovVV.ico"), 16);
    writeIcon(rig, QStringLiteral("C:\\WinZRT\\ZR Lorvanta.ico"), 32);
    if (first) rig.put(QStringLiteral("C:\\WooKxDaz9\\VVzrt.DLL"));
    if (second) rig.put(QStringLiteral("C:\\WooKxDaz9\\LrvZRTopen.DLL"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\DarkColor.dat"));
    TForm9 chooser;
    const QList<QSize> sizes = chooser.windowIcon().availableSizes();
    if (iconSize == 0)
        QVERIFY(!sizes.contains(QSize(16, 16)) && !sizes.contains(QSize(32, 32)));
    else
        QCOMPARE(sizes, QList<QSize>{QSize(iconSize, iconSize)});
    QVERIFY(chooser.palette().color(QPalette::Window) != QColor(0x8A, 0xC5, 0xFF));
}

QTEST_MAIN(LanguageChooserTest)
#include "test_language_chooser.moc"

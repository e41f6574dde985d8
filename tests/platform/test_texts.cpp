// The texts the programs add beyond their catalogues: every one in all five languages with the
// same placeholders, English for a language outside the five, and the language in use is the
// one a port failure, a failed read and a failed save are told in.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/Texts.h"
#include "platform/Translations.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(platform::TextId)

namespace {

constexpr int english = 1;

QSet<QString> placeholders(const QString &text) {
    QSet<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// Port COM5 on a machine without serial devices, in the language in use.
QString missingPortDetails() {
    platform::SerialPort port;
    port.setPortNumber(5);
    try {
        port.open();
    } catch (const platform::PortError &error) {
        return QString::fromStdString(error.details());
    }
    return QStringLiteral("(the port opened)");
}

QString folderReadError(const TestDrive &drive) {
    drive.put(QStringLiteral("C:\\Folder\\x.txt"), "x");
    try {
        platform::readBytes(QStringLiteral("C:\\Folder"));
    } catch (const platform::IoError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(the folder was read)");
}

} // namespace

class TextsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::useLanguage(english); }
    void everyTextInEveryLanguage_data();
    void everyTextInEveryLanguage();
    void englishOutsideTheFive_data();
    void englishOutsideTheFive();
    void callSitesSpeakTheLanguageInUse_data();
    void callSitesSpeakTheLanguageInUse();
};

void TextsTest::everyTextInEveryLanguage_data() {
    QTest::addColumn<platform::TextId>("id");
    for (int i = 0; i < platform::textCount; ++i) {
        const auto id = platform::TextId(i);
        QTest::addRow("%d %s", i, qPrintable(platform::text(id, english).left(40))) << id;
    }
}

// Empty, a placeholder lost or added, or an English text left in a language that shares no
// words with English.
void TextsTest::everyTextInEveryLanguage() {
    QFETCH(platform::TextId, id);
    const QString inEnglish = platform::text(id, english);
    QVERIFY(!inEnglish.trimmed().isEmpty());
    for (int language = 0; language < platform::languageCount; ++language) {
        const QString translated = platform::text(id, language);
        const QByteArray context = QByteArray::number(language) + ": " + translated.toUtf8();
        QVERIFY2(!translated.trimmed().isEmpty(), context.constData());
        QVERIFY2(placeholders(translated) == placeholders(inEnglish), context.constData());
        // Swedish may say "(process %1)" as English does; Czech, German and Russian never do,
        // but for the words German and Czech write as English does.
        const bool sharedWord = (language == 2 && translated == QLatin1String("Name")) ||
                                (language == 0 && translated == QLatin1String("Program"));
        if ((language == 0 || language == 2 || language == 4) && !sharedWord)
            QVERIFY2(translated != inEnglish, context.constData());
    }
}

void TextsTest::englishOutsideTheFive_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("-1") << -1;
    QTest::newRow("5") << 5;
    QTest::newRow("7") << 7;
}

// Looked up directly and as the language in use.
void TextsTest::englishOutsideTheFive() {
    QFETCH(int, language);
    for (int i = 0; i < platform::textCount; ++i) {
        const auto id = platform::TextId(i);
        QCOMPARE(platform::text(id, language), platform::text(id, english));
    }
    platform::useLanguage(4);
    platform::useLanguage(language);
    QCOMPARE(platform::text(platform::TextId::NoSuchDevice), QStringLiteral("No such device: %1."));
}

void TextsTest::callSitesSpeakTheLanguageInUse_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("says");
    // What to do next is the host's: Linux lists the adapters it sees, Windows points at
    // Device Manager's COM number and the adapter's driver.
#ifdef Q_OS_WIN
    const QStringList german = {"Der Geräte-Manager zeigt die COM-Nummer des Adapters",
                                "Den Treiber eines CH340-Adapters liefert Windows Update"};
    const QStringList russian = {"Диспетчер устройств показывает номер COM адаптера"};
    const QStringList english = {"Device Manager shows the adapter's COM number under \"Ports "
                                 "(COM & LPT)\""};
#else
    const QStringList german = {"Schließen Sie den USB-Seriell-Adapter des Geräts an",
                                "Es ist kein USB-Seriell-Adapter angeschlossen."};
    const QStringList russian = {"Не подключён ни один USB-адаптер последовательного порта."};
    const QStringList english = {"No USB serial adapter is plugged in."};
#endif
    QTest::newRow("missing port, German")
        << 2 << "port" << QStringList{"Kein serielles Gerät ist COM5 zugeordnet."} + german;
    QTest::newRow("missing port, Russian")
        << 4 << "port"
        << QStringList{"Номеру COM5 не соответствует ни одно последовательное устройство."} +
               russian;
    QTest::newRow("missing port, English")
        << 1 << "port" << QStringList{"No serial device answers to COM5."} + english;
    QTest::newRow("missing port, language 9")
        << 9 << "port" << QStringList{"No serial device answers to COM5."};
    QTest::newRow("folder read, Swedish")
        << 3 << "read" << QStringList{"Kan inte läsa C:\\Folder: Är en mapp"};
    QTest::newRow("failed save, Czech")
        << 0 << "save"
        << QStringList{"Nelze přečíst C:\\Folder: Je to složka\n\nNic nebylo uloženo;"};
    // What is true of the file that was to be written.
    QTest::newRow("failed save over a file")
        << 1 << "save over" << QStringList{"the file keeps what it held before"};
    QTest::newRow("failed save of a new file")
        << 1 << "save new" << QStringList{"no file was made"};
    QTest::newRow("failed save into a missing folder")
        << 1 << "save nowhere"
        << QStringList{"the folder C:\\Missing does not exist. Choose a folder that exists"};
    // Outside drive C, paths as the user knows them: the host's own.
    QTest::newRow("failed save outside drive C")
        << 1 << "save outside"
        << QStringList{"Cannot write HOST/New.txt: ", "the folder HOST does not exist"};
}

void TextsTest::callSitesSpeakTheLanguageInUse() {
    QFETCH(int, language);
    QFETCH(QString, site);
    QFETCH(QStringList, says);
    TestDrive drive;
    platform::useLanguage(language);
    QString told;
    if (site == QLatin1String("port"))
        told = missingPortDetails();
    else if (site == QLatin1String("read"))
        told = folderReadError(drive);
    else if (site == QLatin1String("save"))
        told = platform::failedSaveText(platform::IoError(folderReadError(drive).toStdString()));
    QString host;
    if (site == QLatin1String("save outside")) {
        // A folder of the host that is not there, as a save dialog may name one.
        QTemporaryDir scratch;
        const QString folder = scratch.path() + QStringLiteral("/gone/dir");
        host = QDir::toNativeSeparators(folder);
        try {
            platform::writeBytes(platform::windowsPath(folder + QStringLiteral("/New.txt")), "x");
        } catch (const platform::IoError &error) {
            told = platform::failedSaveText(
                error, platform::windowsPath(folder + QStringLiteral("/New.txt")));
        }
    } else if (site.startsWith(QLatin1String("save "))) {
        drive.put(QStringLiteral("C:\\Old.txt"), "kept");
        const QString target = site == QLatin1String("save over") ? QStringLiteral("C:\\Old.txt")
                               : site == QLatin1String("save new")
                                   ? QStringLiteral("C:\\New.txt")
                                   : QStringLiteral("C:\\Missing\\New.txt");
        told = platform::failedSaveText(platform::IoError("the disk is full"), target);
    }
    for (QString part : std::as_const(says)) {
        part.replace(QStringLiteral("HOST/"), host + QDir::separator());
        part.replace(QStringLiteral("HOST"), host);
        QVERIFY2(told.contains(part), qPrintable(told));
    }
    if (!platform::onWindows()) QVERIFY2(!told.contains(QStringLiteral("Z:\\")), qPrintable(told));
}

QTEST_GUILESS_MAIN(TextsTest)
#include "test_texts.moc"

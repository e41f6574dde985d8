#include "i18n/Catalogue.h"

#include <QTest>

#include <climits>

namespace {

enum Catalogue { Main, Editor };

QString lookUp(int catalogue, int id, int language) {
    return catalogue == Main ? i18n::FATisk(id, language) : i18n::editor::FATisk(id, language);
}

QList<int> idsOf(int catalogue) {
    return catalogue == Main ? i18n::ids() : i18n::editor::ids();
}

const QString russian121 =
    QString::fromUtf8(u8"Если клиент уже сохранен, используйте \"Открыть\" в следующий раз.");

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void idsOutsideTheTablesGiveTheMarker_data();
    void idsOutsideTheTablesGiveTheMarker();
    void languageOutOfRangeGivesTheMarker_data();
    void languageOutOfRangeGivesTheMarker();
    void mainIdsAreDefinedInEveryLanguage();
    void editorIdsAndTheirLanguages();
    void saveTextsAgree();
    void portErrorSpacing_data();
    void portErrorSpacing();
    void russianTextsStartWithLatinCapitals_data();
    void russianTextsStartWithLatinCapitals();
    void germanStandByEndsWithOneSpace();
    void wishInfoQuotes();
};

void CatalogueTest::lookup_data() {
    QTest::addColumn<int>("catalogue");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");

    QTest::newRow("main 419 en") << int(Main) << 419 << 1 << QStringLiteral("Close");
    QTest::newRow("main 419 cs") << int(Main) << 419 << 0 << QStringLiteral("Konec");
    QTest::newRow("main 205 en") << int(Main) << 205 << 1 << QStringLiteral("End");
    QTest::newRow("main 2006 en") << int(Main) << 2006 << 1 << QStringLiteral("Telephone:");
    QTest::newRow("editor 2006 en") << int(Editor) << 2006 << 1 << QStringLiteral("Telefon:");
    QTest::newRow("main 158 ru") << int(Main) << 158 << 4 << QStringLiteral("Reqiesting for:");
    QTest::newRow("editor 121 ru") << int(Editor) << 121 << 4 << russian121;
    QTest::newRow("editor 121 cs") << int(Editor) << 121 << 0 << i18n::unknownText;
    QTest::newRow("editor 121 en") << int(Editor) << 121 << 1 << i18n::unknownText;
    QTest::newRow("editor 121 de") << int(Editor) << 121 << 2 << i18n::unknownText;
    QTest::newRow("editor 121 sv") << int(Editor) << 121 << 3 << i18n::unknownText;
    QTest::newRow("editor 122 ru")
        << int(Editor) << 122 << 4 << QString::fromUtf8(u8"ВНИМАНИЕ: неправильный COM!");
    QTest::newRow("editor 122 en") << int(Editor) << 122 << 1 << i18n::unknownText;
    // Letters outside ASCII in each script, so an encoding slip shows.
    QTest::newRow("main 28 cs") << int(Main) << 28 << 0 << QString::fromUtf8(u8"Koloidní stříbro");
    QTest::newRow("main 153 sv") << int(Main) << 153 << 3 << QString::fromUtf8(u8"År:");
    QTest::newRow("main 202 de") << int(Main) << 202 << 2 << QString::fromUtf8(u8"Öffnen");
    QTest::newRow("main 2007 ru") << int(Main) << 2007 << 4 << QString::fromUtf8(u8"Э-почта:");
    QTest::newRow("editor 30 ru") << int(Editor) << 30 << 4
                                  << QString::fromUtf8(u8"Название или характеристика:");
}

void CatalogueTest::lookup() {
    QFETCH(int, catalogue);
    QFETCH(int, id);
    QFETCH(int, language);
    QFETCH(QString, expected);
    QCOMPARE(lookUp(catalogue, id, language), expected);
}

void CatalogueTest::idsOutsideTheTablesGiveTheMarker_data() {
    QTest::addColumn<int>("catalogue");
    QTest::newRow("main") << int(Main);
    QTest::newRow("editor") << int(Editor);
}

void CatalogueTest::idsOutsideTheTablesGiveTheMarker() {
    QFETCH(int, catalogue);
    const QList<int> known = idsOf(catalogue);
    QList<int> probes = {0, 1000, -5, INT_MIN, INT_MAX};
    for (int id = -10; id <= 2100; ++id)
        probes.append(id);
    for (int id : probes) {
        if (known.contains(id)) continue;
        for (int language = 0; language < 5; ++language)
            QVERIFY2(lookUp(catalogue, id, language) == i18n::unknownText,
                     qPrintable(QStringLiteral("id %1 language %2").arg(id).arg(language)));
    }
}

void CatalogueTest::languageOutOfRangeGivesTheMarker_data() {
    QTest::addColumn<int>("catalogue");
    QTest::addColumn<int>("language");
    QTest::newRow("main 5") << int(Main) << 5;
    QTest::newRow("main -1") << int(Main) << -1;
    QTest::newRow("main INT_MAX") << int(Main) << INT_MAX;
    QTest::newRow("editor 5") << int(Editor) << 5;
    QTest::newRow("editor -1") << int(Editor) << -1;
}

void CatalogueTest::languageOutOfRangeGivesTheMarker() {
    QFETCH(int, catalogue);
    QFETCH(int, language);
    QCOMPARE(i18n::unknownText, QStringLiteral("?????????"));
    for (int id : idsOf(catalogue))
        QVERIFY2(lookUp(catalogue, id, language) == i18n::unknownText,
                 qPrintable(QString::number(id)));
}

void CatalogueTest::mainIdsAreDefinedInEveryLanguage() {
    const QList<int> ids = i18n::ids();
    QCOMPARE(ids.size(), 47);
    QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 47);
    QCOMPARE(ids.front(), 28);
    QCOMPARE(ids.back(), 2022);
    for (int id : ids)
        for (int language = 0; language < 5; ++language) {
            const QString text = i18n::FATisk(id, language);
            QVERIFY2(text != i18n::unknownText && !text.isEmpty(),
                     qPrintable(QStringLiteral("id %1 language %2").arg(id).arg(language)));
        }
}

void CatalogueTest::editorIdsAndTheirLanguages() {
    const QList<int> ids = i18n::editor::ids();
    QCOMPARE(ids.size(), 30);
    QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 30);
    QCOMPARE(ids.front(), 29);
    QCOMPARE(ids.back(), 2007);
    int inAllLanguages = 0;
    for (int id : ids) {
        QList<int> defined;
        for (int language = 0; language < 5; ++language)
            if (i18n::editor::FATisk(id, language) != i18n::unknownText) defined.append(language);
        if (id == 121 || id == 122) {
            QCOMPARE(defined, QList<int>{4});
        } else {
            QCOMPARE(defined.size(), 5);
            ++inAllLanguages;
        }
    }
    QCOMPARE(inAllLanguages, 28);
}

void CatalogueTest::saveTextsAgree() {
    for (int language = 0; language < 5; ++language)
        QCOMPARE(i18n::FATisk(418, language), i18n::FATisk(207, language));
}

void CatalogueTest::portErrorSpacing_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("spaces");
    QTest::newRow("cs") << 0 << 36;
    QTest::newRow("en") << 1 << 37;
    QTest::newRow("de") << 2 << 38;
    QTest::newRow("sv") << 3 << 40;
    QTest::newRow("ru") << 4 << 31;
}

void CatalogueTest::portErrorSpacing() {
    QFETCH(int, language);
    QFETCH(int, spaces);
    const QString text = i18n::FATisk(902, language);
    const QString keys = QStringLiteral("Alt+F4");
    const qsizetype at = text.indexOf(keys);
    QVERIFY(at > 0);
    qsizetype start = at;
    while (start > 0 && text.at(start - 1) == QLatin1Char(' '))
        --start;
    QCOMPARE(at - start, spaces);
    QCOMPARE(text.at(start - 1), QLatin1Char('.')); // the run follows the sentence
    QCOMPARE(text.mid(at + keys.size()), QStringLiteral("    (Ctrl+ Alt+ Delete)"));
}

void CatalogueTest::russianTextsStartWithLatinCapitals_data() {
    QTest::addColumn<int>("catalogue");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("main 150") << int(Main) << 150 << 0x50;
    QTest::newRow("main 201") << int(Main) << 201 << 0x48;
    QTest::newRow("editor 29") << int(Editor) << 29 << 0x48;
    QTest::newRow("editor 150") << int(Editor) << 150 << 0x50;
    QTest::newRow("editor 201") << int(Editor) << 201 << 0x48;
    QTest::newRow("editor 2001") << int(Editor) << 2001 << 0x48;
}

void CatalogueTest::russianTextsStartWithLatinCapitals() {
    QFETCH(int, catalogue);
    QFETCH(int, id);
    QFETCH(int, codePoint);
    const QString text = lookUp(catalogue, id, 4);
    QVERIFY(text.size() > 1);
    QCOMPARE(text.at(0).unicode(), char16_t(codePoint));
    // The rest is Cyrillic.
    QCOMPARE(text.at(1).script(), QChar::Script_Cyrillic);
}

void CatalogueTest::germanStandByEndsWithOneSpace() {
    const QString text = i18n::FATisk(2012, 2);
    QVERIFY(text.endsWith(QStringLiteral("By ")));
    QVERIFY(!text.endsWith(QStringLiteral("  ")));
    // No other language carries the space.
    for (int language : {0, 1, 3, 4})
        QVERIFY(!i18n::FATisk(2012, language).endsWith(QLatin1Char(' ')));
}

void CatalogueTest::wishInfoQuotes() {
    for (int language = 0; language < 4; ++language) {
        const QString text = i18n::FATisk(2022, language);
        QCOMPARE(text.count(QLatin1Char('"')), 2);
        QVERIFY(!text.contains(QChar(0xAB)));
    }
    const QString russian = i18n::FATisk(2022, 4);
    QCOMPARE(russian.count(QChar(0xAB)), 1);
    QCOMPARE(russian.count(QChar(0xBB)), 1);
    QVERIFY(!russian.contains(QLatin1Char('"')));
    QVERIFY(russian.indexOf(QChar(0xAB)) < russian.indexOf(QChar(0xBB)));
    QCOMPARE(i18n::editor::FATisk(121, 4).count(QLatin1Char('"')), 2);
}

QTEST_APPLESS_MAIN(CatalogueTest)
#include "test_catalogue.moc"

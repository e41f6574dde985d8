// Wish mode in the main window: the client it needs, the confirmation buttons, the memories,
// a wish played on the device, and both saves on a disk that refuses them.
#include "device/Commands.h"
#include "i18n/Catalogue.h"
#include "shell/Unit19.h"
#include "tests/clients/ClientFixture.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Playing.h"
#include "wishes/Wish.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The main window after start-up with `client` current (none when empty).
std::unique_ptr<TForm19> windowWithClient(Rig &rig, const clients::ClientRecord *client) {
    auto form = startedWindow();
    if (client) {
        const QString path = databaseFolder + u"Klient.txt"_s;
        rig.put(path);
        storeClient(path, *client, namesOf(*client));
        rig.dialogs.chooseFile(path);
        form->KlientOpenClick();
    }
    return form;
}

bool confirmationShown(const TForm19 &form) {
    return form.Wishes1->isVisible() && form.Wishes1dole->isVisible();
}

} // namespace

class WishesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void withoutAClientTheModeSwitchesItselfOff();
    void confirmationNeedsABirthDateAndFiveCharacters();
    void memories();
    void aPlayedWish();
    void savesThatFail_data();
    void savesThatFail();
};

void WishesWindowTest::withoutAClientTheModeSwitchesItselfOff() {
    LINKED_RIG(rig);
    auto form = windowWithClient(rig, nullptr);
    form->show();
    rig.dialogs.chooseFile(QString());
    QTest::mouseClick(form->Wishes, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), 1);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message),
             QStringList{i18n::FATisk(2009, form->Languagem)});
    QVERIFY(!form->MemoWish->isVisible());
    QVERIFY(!form->Panelprani->isVisible());
    QVERIFY(form->Open->isVisible());
    QVERIFY(form->KXToolEdit->isVisible());
    QVERIFY(!form->ZRTGener->isChecked());
}

void WishesWindowTest::confirmationNeedsABirthDateAndFiveCharacters() {
    LINKED_RIG(rig);
    clients::ClientRecord client = novakova();
    client.Datum_naroz_den = u"88"_s;
    auto form = windowWithClient(rig, &client);
    form->show();
    rig.put(u"C:\\ZRTherapy\\test.txt"_s, "[A]\r\nAlfa\t\t728.000\t\tHz\t0\t2\t0\t\r\n");
    rig.dialogs.chooseFile(u"C:\\ZRTherapy\\test.txt"_s);
    form->OpenClick();
    QCOMPARE(form->Zakladmemo->count(), 1);
    QTest::mouseClick(form->Wishes, Qt::LeftButton);
    QVERIFY(form->MemoWish->isVisible());
    // Entering the mode discards the open program file.
    QCOMPARE(form->Zakladmemo->count(), 0);
    QVERIFY(!form->Open->isVisible());
    QVERIFY(!form->ZR_Tlac->isVisible());
    QVERIFY(!form->ZRTGener->isVisible());
    QTest::keyClicks(form->MemoWish, u"Klid a mir"_s);
    QVERIFY(!confirmationShown(*form));
    // The client's data completed, one more character shows both buttons.
    form->Datum_naroz_den->setText(u"05"_s);
    QTest::keyClicks(form->MemoWish, u"!"_s);
    QVERIFY(confirmationShown(*form));
    form->MemoWish->setPlainText(u"Klid"_s);
    QVERIFY(!confirmationShown(*form));
    form->MemoWish->setPlainText(u"Klid."_s);
    QVERIFY(confirmationShown(*form));
    // Leaving the mode leaves an empty list and no wish.
    QTest::mouseClick(form->Wishes, Qt::LeftButton);
    QVERIFY(!form->MemoWish->isVisible());
    QVERIFY(form->MemoWish->toPlainText().isEmpty());
    QCOMPARE(form->Zakladmemo->count(), 0);
    QVERIFY(!confirmationShown(*form));
    QVERIFY(form->Open->isVisible());
}

void WishesWindowTest::memories() {
    LINKED_RIG(rig);
    const clients::ClientRecord client = novakova();
    auto form = windowWithClient(rig, &client);
    form->show();
    QTest::mouseClick(form->Wishes, Qt::LeftButton);
    const QString store = i18n::FATisk(601, form->Languagem);
    const QString clearAll = i18n::FATisk(604, form->Languagem);
    QCOMPARE(form->MemoryDel->text(), store);

    form->MemoWish->setPlainText(u"Klid a mir\nZdravi"_s);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QCOMPARE(form->MemoryDel->text(), clearAll);
    QTest::mouseClick(form->Memory3, Qt::LeftButton);
    QCOMPARE(form->MemoryDel->text(), store);
    QCOMPARE(platform::readLines(wishes::memoryFile(3)),
             (QStringList{u"Klid a mir"_s, u"Zdravi"_s}));
    form->MemoWish->setPlainText(u"Jine prani"_s);
    QTest::mouseClick(form->Memory3, Qt::LeftButton);
    QCOMPARE(form->MemoWish->toPlainText(), u"Klid a mir\nZdravi"_s);
    // A memory never stored leaves the editor empty.
    QTest::mouseClick(form->Memory5, Qt::LeftButton);
    QVERIFY(form->MemoWish->toPlainText().isEmpty());

    // "Store" twice asks whether to delete them all: No keeps them, Yes deletes all six.
    rig.dialogs.answer(false);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Confirm),
             QStringList{i18n::FATisk(602, form->Languagem)});
    QCOMPARE(form->MemoryDel->text(), store);
    QVERIFY(platform::fileExists(wishes::memoryFile(3)));
    rig.put(wishes::memoryFile(6), "Sesta\r\n");
    rig.dialogs.answer(true);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    for (int n = 1; n <= wishes::memoryCount; ++n)
        QVERIFY(!platform::fileExists(wishes::memoryFile(n)));
}

void WishesWindowTest::aPlayedWish() {
    LINKED_RIG(rig);
    const clients::ClientRecord client = novakova();
    auto form = windowWithClient(rig, &client);
    form->show();
    QTest::mouseClick(form->Wishes, Qt::LeftButton);
    form->MemoWish->setPlainText(u"Klid a mir"_s);
    QVERIFY(confirmationShown(*form));
    const int before = static_cast<int>(rig.sent().size());

    // Seen on the first frequency the device receives, while the wish plays.
    struct During {
        bool seen = false;
        QStringList table;
        bool confirmation = true, generator = false, memories = true;
        QStringList playedWish;
    } during;
    QObject::connect(&rig.device, &sim::PtyDevice::commandReceived, form.get(),
                     [&](const QByteArray &bytes, double) {
                         if (during.seen || bytes.toLongLong() < 1000) return;
                         during.seen = true;
                         during.table = form->MemoPlayShow->toPlainText().split(u'\n');
                         during.generator = form->ZRTGener->isChecked();
                         during.memories =
                             form->Memory1->isVisible() || form->Panelprani->isVisible();
                         // A change of the wish text during the run brings no confirmation button
                         // back.
                         form->MemoWish->setPlainText(u"Jeste jedno prani"_s);
                         during.confirmation =
                             form->Wishes1->isVisible() || form->Wishes1dole->isVisible();
                         during.playedWish = platform::readLines(wishes::playedWishFile());
                     });
    QTest::mouseClick(form->Wishes1dole, Qt::LeftButton);

    QVERIFY(during.seen);
    QCOMPARE(form->NacistMemo.size(), 5);
    QCOMPARE(form->NacistMemo.first(), u"[QQKXT W]"_s);
    QCOMPARE(form->NacistMemo.last(), u"[STOP]"_s);
    for (int n = 1; n <= 3; ++n) {
        const int minutes = form->NacistMemo.at(n).split(u'\t').value(6).toInt();
        QVERIFY(minutes >= 7 && minutes <= 16);
    }
    QVERIFY(during.generator);
    QVERIFY(!during.memories);
    QVERIFY(!during.confirmation);
    QCOMPARE(during.playedWish, QStringList{u"Klid a mir"_s});
    // The table hides the frequencies of a generated program.
    QVERIFY2(during.table.size() >= 3, qPrintable(during.table.join(u'|')));
    for (const QString &row : during.table.mid(during.table.size() - 3))
        QVERIFY2(row.contains(u'*') && !row.contains(u"10.000"_s), qPrintable(row));

    // On the wire: the blending light, then one random frequency per line, each line its own.
    const QByteArrayList sent = rig.sentSince(before);
    QVERIFY2(sent.contains(device::oldRunCode(true).toLatin1()), sent.join(' ').constData());
    QList<qint64> frequencies;
    for (const QByteArray &command : sent) {
        const qint64 value = command.toLongLong();
        if (value < 1000) continue;
        QVERIFY2(value >= 9467 && value <= 22713639, command.constData());
        if (frequencies.isEmpty() || frequencies.last() != value) frequencies.append(value);
    }
    QCOMPARE(frequencies.size(), 3);
    QVERIFY(frequencies[0] != frequencies[1] && frequencies[1] != frequencies[2]);

    // After the run: the memories are back, the wish is gone, the editor is usable again.
    QVERIFY(form->Memory1->isVisible());
    QVERIFY(form->MemoryDel->isVisible());
    QVERIFY(form->MemoWish->toPlainText().isEmpty());
    QVERIFY(form->MemoWish->isEnabled());
    QVERIFY(form->KlientOpen->isEnabled());
}

void WishesWindowTest::savesThatFail_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("settings folder full") << "full"
                                          << "No space left on device";
    QTest::newRow("settings folder read-only") << "read-only"
                                               << "Read-only file system|is not writable";
}

// The memories and the played wish are kept in the settings folder.
void WishesWindowTest::savesThatFail() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    LINKED_RIG(rig);
    const QString settings = rig.drive.host(u"C:\\WooKxDaz9"_s);
    std::unique_ptr<SmallDisk> disk;
    if (fault == u"full"_s) {
        disk = std::make_unique<SmallDisk>(settings, 8192);
        QVERIFY(disk->isMounted());
        rig.drive.installPictures(); // the settings folder had them before it was mounted over
    }
    rig.drive.putLanguage(1); // the reason is read in English
    const clients::ClientRecord client = novakova();
    auto form = windowWithClient(rig, &client);
    form->show();
    QTest::mouseClick(form->Wishes, Qt::LeftButton);
    const QString store = i18n::FATisk(601, form->Languagem);
    const QString memory = wishes::memoryFile(3);
    form->MemoWish->setPlainText(u"Stare prani"_s);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QTest::mouseClick(form->Memory3, Qt::LeftButton);
    const QByteArray stored = platform::readBytes(memory);
    rig.put(wishes::playedWishFile(), "Predchozi prani\r\n");
    const QByteArray earlierWish = platform::readBytes(wishes::playedWishFile());
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (disk) {
        QVERIFY(disk->fill());
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(settings);
        QVERIFY(readOnly->isMounted());
    }

    // The memory keeps its wish, the editor the new one; storing starts afresh.
    form->MemoWish->setPlainText(u"Nove prani"_s);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QTest::mouseClick(form->Memory3, Qt::LeftButton);
    QStringList told = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(memory) && told[0].contains(QRegularExpression(reason)),
             qPrintable(told[0]));
    QCOMPARE(platform::readBytes(memory), stored);
    QCOMPARE(form->MemoWish->toPlainText(), u"Nove prani"_s);
    QCOMPARE(form->MemoryDel->text(), store);
    QVERIFY(!form->UlozitDoPamet);

    // The wish is told before it plays, and plays all the same (stopped at its first
    // frequency); an earlier wish's file does not stand in for it where it could be removed.
    QVERIFY(confirmationShown(*form));
    const int before = static_cast<int>(rig.sent().size());
    QObject::connect(&rig.device, &sim::PtyDevice::commandReceived, form.get(),
                     [&form](const QByteArray &bytes, double) {
                         if (bytes.toLongLong() >= 1000) form->StopClick();
                     });
    QTest::mouseClick(form->Wishes1dole, Qt::LeftButton);
    told = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[1].contains(wishes::playedWishFile()) &&
                 told[1].contains(QRegularExpression(reason)),
             qPrintable(told[1]));
    // The light code, a frequency, the two stand-by codes (a busy machine may deliver two
    // commands in one read, so the bytes are judged as one stream).
    const QByteArray sent = rig.sentSince(before).join();
    QVERIFY2(sent.startsWith(device::oldRunCode(true).toLatin1()) && sent.endsWith("1212") &&
                 sent.size() >= 10,
             sent.constData());
    if (disk)
        QVERIFY(!platform::fileExists(wishes::playedWishFile()));
    else
        QCOMPARE(platform::readBytes(wishes::playedWishFile()), earlierWish);
    QVERIFY(form->Memory1->isVisible());
    QVERIFY(form->MemoWish->isEnabled());
    QVERIFY(form->Konec->isEnabled());

    // With room again the same store works.
    readOnly.reset();
    if (disk) disk->makeRoom();
    form->MemoWish->setPlainText(u"Nove prani"_s);
    QTest::mouseClick(form->MemoryDel, Qt::LeftButton);
    QTest::mouseClick(form->Memory3, Qt::LeftButton);
    QCOMPARE(platform::readLines(memory), QStringList{u"Nove prani"_s});
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message).size(), 2);
}

QTEST_MAIN(WishesWindowTest)
#include "test_wishes_window.moc"

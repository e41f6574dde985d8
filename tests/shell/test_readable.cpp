// The windows read the same under every desktop theme: under a dark one, every text the main
// window and the client editor show stands out from what is behind it, and a client's data in
// the panel's locked fields reads from its first character.
#include "clients/ClientFields.h"
#include "clients/ClientFile.h"
#include "clients/Unit2.h"
#include "platform/Palette.h"
#include "shell/Unit19.h"
#include "tests/support/Looks.h"
#include "tests/support/Playing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A desktop theme of the dark kind, as GTK's Adwaita:dark gives Qt.
QPalette darkDesktop() {
    QPalette dark(QColor(53, 53, 53), QColor(36, 36, 36));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    return dark;
}

} // namespace

class ReadableTest : public QObject {
    Q_OBJECT
private slots:
    void contrastRatios();
    void windowsReadUnderADarkDesktop();
};

void ReadableTest::contrastRatios() {
    QCOMPARE(platform::contrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(platform::contrastRatio(Qt::white, Qt::white), 1.0);
    // The grey on grey that disabled fields used to show.
    QVERIFY(platform::contrastRatio(QColor(0xbe, 0xbe, 0xbe), QColor(0xef, 0xef, 0xef)) < 1.7);
}

void ReadableTest::windowsReadUnderADarkDesktop() {
    LINKED_RIG(rig);
    QApplication::setPalette(darkDesktop());
    platform::useDesignPalette();
    auto form = startedWindow();
    TForm2 editor(form.get());
    form->setClientEditor(&editor);

    clients::ClientRecord client;
    client.Prijmeni = QStringLiteral("Schwarzenberger-Hohenlohe-Waldenburg");
    client.Jmeno = QStringLiteral("Maximiliane");
    client.Bydliste1 = QStringLiteral("Obere Hauptstraße 117, Hinterhaus, 3. Stock links");
    showClientFields(*form, client);
    QVERIFY(!form->Prijmeni->isEnabled());
    // The start of a long name shows, not its end.
    QVERIFY(form->Prijmeni->fontMetrics().horizontalAdvance(client.Prijmeni) >
            form->Prijmeni->width());
    QCOMPARE(form->Prijmeni->cursorPosition(), 0);
    QCOMPARE(form->Bydliste1->cursorPosition(), 0);

    form->show();
    QStringList unreadable = hardToRead(form.get());
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
    form->NovyClick();
    QVERIFY(editor.isVisible());
    unreadable = hardToRead(&editor);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
    editor.close();
    form->KonecClick();
}

QTEST_MAIN(ReadableTest)
#include "test_readable.moc"

// The program's message boxes, as a user sees them: the title whole, and the details (why the
// port failed and what to type, the note on the USB adapter) readable at once when shown.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void detailsReadWithoutScrolling_data();
    void detailsReadWithoutScrolling();
};

void MessageBoxTest::detailsReadWithoutScrolling_data() {
    QTest::addColumn<bool>("question");
    QTest::newRow("message") << false;
    QTest::newRow("question") << true;
}

void MessageBoxTest::detailsReadWithoutScrolling() {
    QFETCH(bool, question);
    const QString title = QStringLiteral("Install DI Zuru a ZO Zizevev 1.0");
    const QString details = QStringLiteral(
        "The USB serial adapter of the generator (CH340, USB id 1a86:7523) is opened by the "
        "user logged in at the screen through the package's udev rule, with nothing to do. "
        "Without the package, join the group that owns the serial ports, then log out and in "
        "again:\n"
        "\n"
        "    sudo usermod -aG dialout $USER\n"
        "\n"
        "An adapter claimed by brltty is freed by removing it or by masking brltty-udev.service.\n"
        "Then plug the generator in again and start KXT Generator from the applications menu.");
    platform::setDialogTitle(title);

    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        looked = true;
        const auto done = qScopeGuard([box] { box->done(0); });
        QCOMPARE(box->windowTitle(), title);
        QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(title));
        const int widthBefore = box->width();
        // The user opens the details.
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();
        auto *pane = box->findChild<QTextEdit *>();
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(pane->toPlainText(), details);
        QTRY_VERIFY(pane->viewport()->width() > 0);
        QCOMPARE(pane->verticalScrollBar()->maximum(), 0);
        QCOMPARE(pane->horizontalScrollBar()->maximum(), 0);
        // The command reads as one line.
        const QTextBlock command = pane->document()->find(QStringLiteral("sudo usermod")).block();
        QVERIFY(command.isValid());
        QCOMPARE(command.layout()->lineCount(), 1);
        // Showing the details made the box taller, not wider: it stays where it was placed.
        QCOMPARE(box->width(), widthBefore);
    });
    if (question)
        platform::dialogs().confirm(QStringLiteral("Installation completed."), details);
    else
        platform::dialogs().message(QStringLiteral("Installation completed."), details);
    QVERIFY(looked);
}

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"

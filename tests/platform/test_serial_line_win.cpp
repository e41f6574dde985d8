// Why a COM port could not be opened, as Windows' error codes tell it: what the user reads and
// what to do. The codes come from CreateFileW, GetCommState and SetCommState.
#include "platform/SerialLine.h"
#include "platform/Translations.h"

#include <QTest>

#include <windows.h>

class SerialLineWinTest : public QObject {
    Q_OBJECT
private slots:
    void failureSaysWhy_data();
    void failureSaysWhy();
};

void SerialLineWinTest::failureSaysWhy_data() {
    QTest::addColumn<qulonglong>("code");
    QTest::addColumn<bool>("setUpFailed");
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("doesNotSay");
    const QStringList inUse = {"COM5 is in use: another program holds the port."};
    const QStringList missing = {"No serial device answers to COM5.",
                                 "Device Manager shows the adapter's COM number"};
    QTest::newRow("another program holds it")
        << qulonglong(ERROR_ACCESS_DENIED) << false << true << inUse << missing;
    QTest::newRow("a driver says busy")
        << qulonglong(ERROR_BUSY) << false << true << inUse << missing;
    QTest::newRow("opened elsewhere without sharing")
        << qulonglong(ERROR_SHARING_VIOLATION) << false << true << inUse << missing;
    QTest::newRow("no such port") << qulonglong(ERROR_FILE_NOT_FOUND) << false << true << missing
                                  << inUse;
    QTest::newRow("a port that went away")
        << qulonglong(ERROR_DEV_NOT_EXIST) << false << true << missing << inUse;
    // The settings refused with access denied (as Wine refuses them on a handle opened for
    // writing only) is no port held elsewhere: the system's own words are told.
    QTest::newRow("settings refused") << qulonglong(ERROR_ACCESS_DENIED) << true << true
                                      << QStringList{"\\\\.\\COM5"} << inUse + missing;
    QTest::newRow("a path the user gave, missing")
        << qulonglong(ERROR_PATH_NOT_FOUND) << false << false
        << QStringList{"\\\\.\\COM5", "Device Manager"} << QStringList{"No serial device answers"};
}

void SerialLineWinTest::failureSaysWhy() {
    QFETCH(qulonglong, code);
    QFETCH(bool, setUpFailed);
    QFETCH(bool, byNumber);
    QFETCH(QStringList, says);
    QFETCH(QStringList, doesNotSay);
    platform::useLanguage(1);
    const QString told = platform::SerialLine::whyNotOpened(
        static_cast<unsigned long>(code), setUpFailed, QStringLiteral("\\\\.\\COM5"), 5, byNumber);
    for (const QString &part : std::as_const(says))
        QVERIFY2(told.contains(part), qPrintable(told));
    for (const QString &part : std::as_const(doesNotSay))
        QVERIFY2(!told.contains(part), qPrintable(told));
}

QTEST_GUILESS_MAIN(SerialLineWinTest)
#include "test_serial_line_win.moc"

/*
 * Points the program at temporary folders through two process-wide environment variables and puts
 * their earlier values back at destruction. Files a test adds are written straight below driveC(),
 * while host() leaves the translation to platform::hostPath. Since the whole process shares the
 * variables, drives that overlap in time must be destroyed in reverse order of creation.
 */
#include "tests/support/TestDrive.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstdlib>

TestDrive::TestDrive() {
    // qgetenv returns an empty array for an unset variable and an empty one alike, so whether it
    // was set is kept separately.
    m_hadPrevious = qEnvironmentVariableIsSet("ZRT_DRIVE_C");
    m_previous = qgetenv("ZRT_DRIVE_C");
    QDir(m_dir.path()).mkpath(QStringLiteral("drive_c"));
    QDir(m_dir.path()).mkpath(QStringLiteral("dosdevices"));
    qputenv("ZRT_DRIVE_C", driveC().toLocal8Bit());
    m_hadPreviousHost = qEnvironmentVariableIsSet("ZRT_HOST_ROOT");
    m_previousHost = qgetenv("ZRT_HOST_ROOT");
    QDir(m_dir.path()).mkpath(QStringLiteral("host"));
    // The device claims of this test's own: a pseudo-terminal's number another test used a
    // moment ago is not that test's device.
    QDir(m_dir.path()).mkpath(QStringLiteral("host/run/lock"));
    qputenv("ZRT_HOST_ROOT", hostRoot().toLocal8Bit());
}

TestDrive::~TestDrive() {
    if (m_hadPrevious)
        qputenv("ZRT_DRIVE_C", m_previous);
    else
        qunsetenv("ZRT_DRIVE_C");
    if (m_hadPreviousHost)
        qputenv("ZRT_HOST_ROOT", m_previousHost);
    else
        qunsetenv("ZRT_HOST_ROOT");
}

QString TestDrive::driveC() const {
    return m_dir.path() + QStringLiteral("/drive_c");
}
QString TestDrive::dosdevices() const {
    return m_dir.path() + QStringLiteral("/dosdevices");
}
QString TestDrive::hostRoot() const {
    return m_dir.path() + QStringLiteral("/host");
}
QString TestDrive::host(const QString &windowsPath) const {
    return platform::hostPath(windowsPath);
}

void TestDrive::putLanguage(int language) const {
    QByteArray bytes(4, '\0');
    // The byte order is fixed whatever the host's: language 1 is stored as 01 00 00 00.
    qToLittleEndian<qint32>(language, bytes.data());
    put(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"), bytes);
}

void TestDrive::put(const QString &windowsPath, const QByteArray &bytes) const {
    // The path must start with a drive and backslash, which are cut off: C:\soubor\plan.png
    // becomes soubor/plan.png.
    QString relative = windowsPath.mid(3);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString target = driveC() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    // WriteOnly truncates, so a second put to the same path replaces the first.
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(bytes);
}

void TestDrive::installPictures() const {
    const QString source = qEnvironmentVariable("KXT_PICTURES");
    const QString target = driveC() + QStringLiteral("/WooKxDaz9/PicWzrt");
    QDir().mkpath(target);
    const QDir from(source);
    for (const QString &name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), target + QLatin1Char('/') + name);
}

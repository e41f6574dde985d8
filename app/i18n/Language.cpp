#include "Language.h"
#include "Errors.h"
#include "Files.h"
#include "shell/Settings.h"

#include <QtEndian>

namespace i18n {

namespace {
const QString languageFile = QStringLiteral("dLangv.dat");
}

int languageFromBytes(const QByteArray &bytes) {
    if (bytes.size() < 4) throw host::IoError("the language file is shorter than four bytes");
    return qFromLittleEndian<qint32>(bytes.constData());
}

int readStartupLanguage() {
    const QString own = settings::file(languageFile);
    if (host::fileExists(own)) return languageFromBytes(host::readBytes(own));
    const QString companion = settings::editorDir + QLatin1Char('\\') + languageFile;
    if (host::fileExists(companion)) return host::readFirstInt(companion);
    return 0;
}

void writeLanguage(int index) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(index, bytes.data());
    host::writeBytes(settings::file(languageFile), bytes);
}

} // namespace i18n

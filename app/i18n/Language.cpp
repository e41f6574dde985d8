#include "Language.h"
#include "Errors.h"
#include "Files.h"
#include "shell/Settings.h"

#include <QtEndian>

namespace i18n {

namespace {}

int languageFromBytes(const QByteArray &bytes) {
    if (bytes.size() < 4) throw host::IoError("the language file is shorter than four bytes");
    return qFromLittleEndian<qint32>(bytes.constData());
}

int readStartupLanguage() {
    const QString own = settings::file(settings::languageFile);
    const QString companion = settings::editorDir + QLatin1Char('\\') + settings::languageFile;
    if (const auto index =
            settings::readSetting(own, [&own] { return languageFromBytes(host::readBytes(own)); }))
        return *index;
    return settings::readSetting(companion, [&companion] { return host::readFirstInt(companion); })
        .value_or(0);
}

void writeLanguage(int index) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(index, bytes.data());
    host::writeBytes(settings::file(settings::languageFile), bytes);
}

} // namespace i18n

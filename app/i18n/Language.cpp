/*
 * Stores the language index as a 32-bit integer and picks the start-up index from the first source
 * that yields one.
 */
#include "i18n/Language.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Translations.h"
#include "shell/Settings.h"

#include <QtEndian>

namespace i18n {

int languageFromBytes(const QByteArray &bytes) {
    if (bytes.size() < 4) throw platform::IoError("the language file is shorter than four bytes");
    return qFromLittleEndian<qint32>(bytes.constData());
}

int readStartupLanguage() {
    const QString own = shell::settingsFile(shell::languageFile);
    const QString companion = shell::editorDir + QLatin1Char('\\') + shell::languageFile;
    // The test is on the optional, not on its value, so a stored index 0 also ends the search.
    if (const auto index =
            shell::readSetting(own, [&own] { return languageFromBytes(platform::readBytes(own)); }))
        return *index;
    // A first start, before any language was chosen, speaks the desktop's language.
    return shell::readSetting(companion, [&companion] { return platform::readFirstInt(companion); })
        .value_or(platform::desktopLanguage());
}

void writeLanguage(int index) {
    // The buffer must already hold four bytes, because qToLittleEndian writes through the raw
    // pointer.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(index, bytes.data());
    platform::writeBytes(shell::settingsFile(shell::languageFile), bytes);
}

} // namespace i18n

#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <memory>

namespace platform {

namespace {

constexpr std::array<const char *, languageCount> localeNames = {"cs", "en", "de", "sv", "ru"};

int g_textLanguage = english;

// The Qt translation in force, replaced when the language changes.
std::unique_ptr<QTranslator> &qtTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

int desktopLanguage() {
    const QLocale::Language spoken = QLocale::system().language();
    for (int language = 0; language < languageCount; ++language)
        if (QLocale(QString::fromLatin1(localeNames[language])).language() == spoken)
            return language;
    return english;
}

QString localeNameOf(int language) {
    if (language < 0 || language >= languageCount) language = english;
    return QString::fromLatin1(localeNames[language]);
}

void useLanguage(int language) {
    g_textLanguage = language >= 0 && language < languageCount ? language : english;
    if (auto &old = qtTexts()) {
        QCoreApplication::removeTranslator(old.get());
        old.reset();
    }
    if (g_textLanguage == english || !QCoreApplication::instance()) return;
    auto translator = std::make_unique<QTranslator>();
    // qt_<language> gathers the translations of all of Qt's modules that exist for it.
    if (translator->load(QStringLiteral("qt_") + localeNameOf(g_textLanguage),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        qtTexts() = std::move(translator);
}

int textLanguage() {
    return g_textLanguage;
}

} // namespace platform

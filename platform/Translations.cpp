#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr std::array<const char *, languageCount> localeNames = {"cs", "en", "de", "sv", "ru"};

int g_textLanguage = english;

// Qt's texts that a window of ours shows but Qt's own translation lacks for a language (the
// Swedish one is an old one, without the newer buttons and parts of the file dialog): ours,
// asked only after Qt's.
struct QtText {
    const char *context;
    const char *source;
    std::array<const char *, languageCount> translations; // nullptr: Qt's own has it
};
constexpr QtText missingQtTexts[] = {
    {"QPlatformTheme", "&Yes", {nullptr, nullptr, nullptr, "&Ja", nullptr}},
    {"QPlatformTheme", "&No", {nullptr, nullptr, nullptr, "&Nej", nullptr}},
    {"QPlatformTheme", "Cancel", {nullptr, nullptr, nullptr, "Avbryt", nullptr}},
    {"QFileDialog", "Look in:", {nullptr, nullptr, nullptr, "Sök i:", nullptr}},
    {"QFileDialog", "Sidebar", {nullptr, nullptr, nullptr, "Sidopanel", nullptr}},
    {"QFileDialog", "Recent Places", {nullptr, nullptr, nullptr, "Senaste platser", nullptr}},
    {"QFileSystemModel", "Computer", {nullptr, nullptr, "Computer", "Dator", nullptr}},
    {"QFileSystemModel", "%1 bytes", {nullptr, nullptr, "%1 Bytes", "%1 byte", "%1 байт"}},
};

class MissingQtTexts final : public QTranslator {
public:
    explicit MissingQtTexts(int language) : m_language(language) {}
    QString translate(const char *context, const char *source, const char *, int) const override {
        for (const QtText &text : missingQtTexts)
            if (qstrcmp(text.context, context) == 0 && qstrcmp(text.source, source) == 0 &&
                text.translations[m_language])
                return QString::fromUtf8(text.translations[m_language]);
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    int m_language;
};

// The translations in force, replaced when the language changes: ours first, so that Qt's,
// installed after them, is asked first.
std::vector<std::unique_ptr<QTranslator>> &qtTexts() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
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
    for (const auto &old : qtTexts())
        QCoreApplication::removeTranslator(old.get());
    qtTexts().clear();
    if (g_textLanguage == english || !QCoreApplication::instance()) return;
    auto ours = std::make_unique<MissingQtTexts>(g_textLanguage);
    if (QCoreApplication::installTranslator(ours.get())) qtTexts().push_back(std::move(ours));
    auto translator = std::make_unique<QTranslator>();
    // qt_<language> gathers the translations of all of Qt's modules that exist for it.
    if (translator->load(QStringLiteral("qt_") + localeNameOf(g_textLanguage),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        qtTexts().push_back(std::move(translator));
}

int textLanguage() {
    return g_textLanguage;
}

} // namespace platform

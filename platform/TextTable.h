#pragma once
// Texts in the five languages of the program and its installer, looked up by id. Each keeps its
// own table and says what a text it lacks looks like.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>

namespace platform {

inline constexpr int textLanguages = 5;

// One row per id: the texts in language order (Czech, English, German, Swedish, Russian),
// nullptr where a language does not define the id. A table's rows are sorted by id.
struct TextRow {
    int id;
    std::array<const char8_t *, textLanguages> text;
};

// A row of a table, for the id of its own enum.
template <typename Id>
constexpr TextRow textRow(Id id, const char8_t *czech, const char8_t *english,
                          const char8_t *german, const char8_t *swedish, const char8_t *russian) {
    return {int(id), {czech, english, german, swedish, russian}};
}

// Row i holds text i, and there are `count` rows: checked where the table is made, so a text
// added to its enum without its row fails to build.
template <std::size_t N>
constexpr bool rowsInIdOrder(const TextRow (&table)[N], std::size_t count) {
    if (N != count) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].id != int(i)) return false;
    return true;
}

// The text of `id` in `language`, or `missing` when the table has none (no fallback to another
// language: what a language lacks shows as missing).
template <std::size_t N>
QString lookUpText(const TextRow (&table)[N], int id, int language, const QString &missing) {
    if (language < 0 || language >= textLanguages) return missing;
    const auto it = std::ranges::lower_bound(table, id, {}, &TextRow::id);
    if (it == std::end(table) || it->id != id || it->text[std::size_t(language)] == nullptr)
        return missing;
    return QString::fromUtf8(it->text[std::size_t(language)]);
}

// `text` with %1 to %9 replaced by `args` in one pass: an argument's own "%2" stays as it is
// (QString::arg would fill it in turn). A placeholder without its argument stays.
inline QString filledText(const QString &text, const QStringList &args) {
    QString out;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == QLatin1Char('%') && k + 1 < text.size() && text.at(k + 1) >= QLatin1Char('1') &&
            text.at(k + 1) <= QLatin1Char('9')) {
            const int n = text.at(k + 1).digitValue();
            if (n <= args.size()) {
                out += args.at(n - 1);
                ++k;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace platform

#pragma once
// Texts in the five languages of the program and its installer, looked up by id. Each keeps its
// own table and says what a text it lacks looks like.
#include <QString>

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

} // namespace platform

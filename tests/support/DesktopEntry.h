#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Desktop entries (.desktop files) read the way a freedesktop launcher reads them, written
// here independently of the code that writes them.
namespace desktop_entry {

// The keys of the [Desktop Entry] group with their string values unescaped (\s \n \t \r \\);
// nothing when the text is not a desktop entry or a value holds an unknown escape.
std::optional<QMap<QString, QString>> read(const QString &text);
std::optional<QMap<QString, QString>> readFile(const QString &path);

// The arguments of an (unescaped) Exec value: quoted arguments lose their quotes and the
// backslashes before '"', '`', '$' and '\'; "%%" is a literal '%'. Nothing when the value
// breaks the rules: a reserved character outside quotes, an unfinished quote, another field
// code.
std::optional<QStringList> execArguments(const QString &exec);

} // namespace desktop_entry

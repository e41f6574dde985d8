/*
 * Holds the program editor's wording in five languages and hands out one text by id and language.
 * The rows are built at compile time by row(), and a static assertion ties each row's position to
 * its id, so a table out of step with the ids does not build. Both text() functions end in the
 * same lookup: the one without a language asks the platform for the current one, and the other
 * replaces a language number out of range. Markers such as %1 are returned unfilled, so the caller
 * puts in names, counts and reasons.
 */
#include "editor/EditorTexts.h"

#include "platform/TextTable.h"
#include "platform/Translations.h"

#include <iterator>

namespace editor {

namespace {

using enum EditorText;

// The argument order is the language order, and all five arguments have the same type, so two
// swapped translations still compile and show up only on screen. A missing translation does not
// compile, because no argument has a default. Every translation of a text must carry the same %1,
// %2 and %3 markers, since the caller fills them without knowing the language; their order within
// the sentence is free. An ampersand, as in "&Programs", is Qt's mark for a keyboard mnemonic, and
// file filters keep the same patterns in brackets in every language.
constexpr platform::TextRow row(EditorText id, const char8_t *czech, const char8_t *english,
                                const char8_t *german, const char8_t *swedish,
                                const char8_t *russian) {
    // The place in the inner list is the language number: 0 Czech, 1 English, 2 German, 3 Swedish,
    // 4 Russian. The fallback in text() relies on English being 1. The id is stored as a plain
    // int, and the check and the lookup below convert to int in the same way.
    return {int(id), {czech, english, german, swedish, russian}};
}

// In language order: Czech, English, German, Swedish, Russian.
// clang-format off
constexpr platform::TextRow table[] = {
    row(Title, u8"Editor programů – %1", u8"Program editor – %1", u8"Programmeditor – %1",
        u8"Programredigerare – %1", u8"Редактор программ – %1"),
    row(NewFile, u8"nový soubor", u8"new file", u8"neue Datei", u8"ny fil", u8"новый файл"),
    row(Modified, u8"neuloženo", u8"not saved", u8"nicht gespeichert", u8"inte sparad",
        u8"не сохранено"),
    row(Programs, u8"&Programy", u8"&Programs", u8"&Programme", u8"&Program", u8"&Программы"),
    row(AddProgram, u8"Přidat program", u8"Add program", u8"Programm hinzufügen",
        u8"Lägg till program", u8"Добавить программу"),
    row(RenameProgram, u8"Přejmenovat", u8"Rename", u8"Umbenennen", u8"Byt namn",
        u8"Переименовать"),
    row(DuplicateProgram, u8"Zdvojit", u8"Duplicate", u8"Duplizieren", u8"Duplicera",
        u8"Дублировать"),
    row(DeleteProgram, u8"Smazat program", u8"Delete program", u8"Programm löschen",
        u8"Ta bort program", u8"Удалить программу"),
    row(MoveUp, u8"Program výš", u8"Program up", u8"Programm nach oben", u8"Program upp",
        u8"Программу выше"),
    row(MoveDown, u8"Program níž", u8"Program down", u8"Programm nach unten", u8"Program ner",
        u8"Программу ниже"),
    row(Steps, u8"&Kroky programu %1", u8"&Steps of %1", u8"&Schritte von %1", u8"&Steg i %1",
        u8"&Шаги программы %1"),
    row(AddStep, u8"Přidat krok", u8"Add step", u8"Schritt hinzufügen", u8"Lägg till steg",
        u8"Добавить шаг"),
    row(RemoveSteps, u8"Odebrat kroky", u8"Remove steps", u8"Schritte entfernen",
        u8"Ta bort steg", u8"Удалить шаги"),
    row(MoveStepUp, u8"Krok výš", u8"Step up", u8"Schritt nach oben", u8"Steg upp",
        u8"Шаг выше"),
    row(MoveStepDown, u8"Krok níž", u8"Step down", u8"Schritt nach unten", u8"Steg ner",
        u8"Шаг ниже"),
    row(CopySteps, u8"Kopírovat kroky", u8"Copy steps", u8"Schritte kopieren", u8"Kopiera steg",
        u8"Копировать шаги"),
    row(PasteSteps, u8"Vložit kroky", u8"Paste steps", u8"Schritte einfügen", u8"Klistra in steg",
        u8"Вставить шаги"),
    row(Undo, u8"Zpět", u8"Undo", u8"Rückgängig", u8"Ångra", u8"Отменить"),
    row(Redo, u8"Znovu", u8"Redo", u8"Wiederholen", u8"Gör om", u8"Повторить"),
    row(Save, u8"Uložit", u8"Save", u8"Speichern", u8"Spara", u8"Сохранить"),
    row(Import, u8"Importovat…", u8"Import…", u8"Importieren…", u8"Importera…",
        u8"Импортировать…"),
    row(Export, u8"Exportovat CSV…", u8"Export CSV…", u8"CSV exportieren…", u8"Exportera CSV…",
        u8"Экспорт CSV…"),
    row(Close, u8"Zavřít", u8"Close", u8"Schließen", u8"Stäng", u8"Закрыть"),
    row(Findings, u8"&Nálezy", u8"&Findings", u8"&Befunde", u8"&Fynd", u8"&Замечания"),
    row(NoFindings, u8"Žádné nálezy: soubor hraje tak, jak je napsán.",
        u8"No findings: the file plays as it reads.",
        u8"Keine Befunde: die Datei spielt, wie sie geschrieben ist.",
        u8"Inga fynd: filen spelas som den är skriven.",
        u8"Замечаний нет: файл играет так, как написан."),
    row(ColumnName, u8"Název", u8"Name", u8"Name", u8"Namn", u8"Название"),
    row(ColumnKind, u8"Druh", u8"Kind", u8"Art", u8"Typ", u8"Вид"),
    row(ColumnFrom, u8"Od", u8"From", u8"Von", u8"Från", u8"От"),
    row(ColumnFrequency, u8"Frekvence / do", u8"Frequency / to", u8"Frequenz / bis",
        u8"Frekvens / till", u8"Частота / до"),
    row(ColumnStep, u8"Krok", u8"Step", u8"Schritt", u8"Steg", u8"Шаг"),
    row(ColumnUnit, u8"Jednotka", u8"Unit", u8"Einheit", u8"Enhet", u8"Единица"),
    row(ColumnDuration, u8"Doba h:m:s", u8"Duration h:m:s", u8"Dauer h:m:s", u8"Tid h:m:s",
        u8"Длительность ч:м:с"),
    row(KindSingle, u8"frekvence", u8"frequency", u8"Frequenz", u8"frekvens", u8"частота"),
    row(KindRange, u8"rozmítání", u8"sweep", u8"Wobbeln", u8"svep", u8"качание"),
    row(NewProgramName, u8"Nový program", u8"New program", u8"Neues Programm", u8"Nytt program",
        u8"Новая программа"),
    row(FindingAt, u8"Řádek %1, %2: %3", u8"Line %1, %2: %3", u8"Zeile %1, %2: %3",
        u8"Rad %1, %2: %3", u8"Строка %1, %2: %3"),
    row(SaveHasErrors,
        u8"Soubor není uložen: má chyby (%1). První: %2",
        u8"The file is not saved: it has errors (%1). The first: %2",
        u8"Die Datei ist nicht gespeichert: sie hat Fehler (%1). Der erste: %2",
        u8"Filen är inte sparad: den har fel (%1). Det första: %2",
        u8"Файл не сохранён: в нём есть ошибки (%1). Первая: %2"),
    row(SavePlaying,
        u8"Soubor %1 není uložen: právě se z něj přehrává. Uložte ho po skončení přehrávání.",
        u8"%1 is not saved: a run plays from it now. Save it once the run has ended.",
        u8"%1 ist nicht gespeichert: gerade wird daraus gespielt. Speichern Sie nach dem Ende.",
        u8"%1 är inte sparad: en körning spelar från den nu. Spara när körningen är slut.",
        u8"%1 не сохранён: из него сейчас идёт воспроизведение. Сохраните после окончания."),
    row(CharactersLost,
        u8"Tyto znaky soubor neudrží a zapíše místo nich jiné: %1. Přesto uložit?",
        u8"The file cannot hold these characters and will have others in their place: %1. Save all the same?",
        u8"Diese Zeichen kann die Datei nicht halten, sie bekommt andere an ihrer Stelle: %1. Trotzdem speichern?",
        u8"Filen kan inte hålla dessa tecken och får andra i deras ställe: %1. Spara ändå?",
        u8"Файл не может хранить эти символы, вместо них будут другие: %1. Всё равно сохранить?"),
    row(UnsavedClose,
        u8"Změny v %1 nejsou uloženy. Zavřít bez uložení?",
        u8"The changes to %1 are not saved. Close without saving them?",
        u8"Die Änderungen an %1 sind nicht gespeichert. Ohne Speichern schließen?",
        u8"Ändringarna i %1 är inte sparade. Stäng utan att spara?",
        u8"Изменения в %1 не сохранены. Закрыть без сохранения?"),
    row(NotSaved,
        u8"Soubor se nepodařilo uložit: %1",
        u8"The file could not be saved: %1",
        u8"Die Datei konnte nicht gespeichert werden: %1",
        u8"Filen kunde inte sparas: %1",
        u8"Не удалось сохранить файл: %1"),
    row(ImportUnderstood,
        u8"Import z %1 – takto byl pochopen:",
        u8"Import from %1 – this is what was understood:",
        u8"Import aus %1 – so wurde er verstanden:",
        u8"Import från %1 – så här förstods den:",
        u8"Импорт из %1 – вот что удалось понять:"),
    row(ImportAdd,
        u8"Přidat tyto programy do souboru?",
        u8"Add these programs to the file?",
        u8"Diese Programme der Datei hinzufügen?",
        u8"Lägga till dessa program i filen?",
        u8"Добавить эти программы в файл?"),
    row(ImportNothing,
        u8"V %1 nebylo nic, co by se dalo přehrát; soubor se nemění.",
        u8"%1 holds nothing that could be played; the file stays as it is.",
        u8"%1 enthält nichts Abspielbares; die Datei bleibt, wie sie ist.",
        u8"%1 innehåller inget som kan spelas; filen förblir som den är.",
        u8"В %1 нет ничего, что можно сыграть; файл не меняется."),
    row(ExportHidden,
        u8"Frekvence tohoto programu jsou skryté; neexportuje se.",
        u8"The frequencies of this program are hidden; it is not exported.",
        u8"Die Frequenzen dieses Programms sind verborgen; es wird nicht exportiert.",
        u8"Frekvenserna i det här programmet är dolda; det exporteras inte.",
        u8"Частоты этой программы скрыты; она не экспортируется."),
    row(DeleteProgramAsk,
        u8"Smazat program %1 s jeho kroky (%2)?",
        u8"Delete the program %1 with its steps (%2)?",
        u8"Das Programm %1 mit seinen Schritten (%2) löschen?",
        u8"Ta bort programmet %1 med dess steg (%2)?",
        u8"Удалить программу %1 вместе с её шагами (%2)?"),
    row(LastProgram,
        u8"Soubor musí mít aspoň jeden program.",
        u8"A file keeps at least one program.",
        u8"Eine Datei behält mindestens ein Programm.",
        u8"En fil behåller minst ett program.",
        u8"В файле должна остаться хотя бы одна программа."),
    row(TimelineBeside,
        u8"Časový průběh programu, jak ho přístroj dostane",
        u8"The program over time, as the device receives it",
        u8"Das Programm im Zeitverlauf, wie das Gerät es erhält",
        u8"Programmet över tid, som apparaten får det",
        u8"Программа во времени, как её получает прибор"),
    row(TimelineUnreadable,
        u8"Časový průběh se ukáže, až půjdou přečíst všechny řádky programu.",
        u8"The timeline shows once every line of the program can be read.",
        u8"Der Zeitverlauf erscheint, sobald jede Zeile des Programms lesbar ist.",
        u8"Tidslinjen visas när varje rad i programmet kan läsas.",
        u8"График появится, когда все строки программы будут читаемы."),
    row(MenuTimeline, u8"Časový průběh", u8"Timeline", u8"Zeitverlauf", u8"Tidslinje",
        u8"График"),
    row(MenuEditPrograms, u8"Upravit programy…", u8"Edit programs…", u8"Programme bearbeiten…",
        u8"Redigera program…", u8"Редактировать программы…"),
    row(MenuNewProgramFile, u8"Nový soubor programů…", u8"New program file…",
        u8"Neue Programmdatei…", u8"Ny programfil…", u8"Новый файл программ…"),
    row(ProgramFileFilter, u8"Soubory programů (*.txt)", u8"Program files (*.txt)",
        u8"Programmdateien (*.txt)", u8"Programfiler (*.txt)", u8"Файлы программ (*.txt)"),
    row(ImportFilter,
        u8"Programy, CSV a seznamy kroků (*.txt *.csv *.tsv)",
        u8"Programs, CSV and step lists (*.txt *.csv *.tsv)",
        u8"Programme, CSV und Schrittlisten (*.txt *.csv *.tsv)",
        u8"Program, CSV och steglistor (*.txt *.csv *.tsv)",
        u8"Программы, CSV и списки шагов (*.txt *.csv *.tsv)"),
    row(ExportFilter, u8"CSV (*.csv)", u8"CSV (*.csv)", u8"CSV (*.csv)", u8"CSV (*.csv)",
        u8"CSV (*.csv)"),
    row(NotReadable,
        u8"%1 nelze přečíst: %2",
        u8"%1 cannot be read: %2",
        u8"%1 kann nicht gelesen werden: %2",
        u8"%1 kan inte läsas: %2",
        u8"%1 не удаётся прочитать: %2"),
    row(ReadAgainFailed,
        u8"%1 je uložen, ale hlavní okno ho nedokázalo znovu načíst: %2. Otevřete ho znovu.",
        u8"%1 is saved, but the main window could not read it again: %2. Open it once more.",
        u8"%1 ist gespeichert, aber das Hauptfenster konnte sie nicht neu lesen: %2. Öffnen Sie sie erneut.",
        u8"%1 är sparad, men huvudfönstret kunde inte läsa den igen: %2. Öppna den en gång till.",
        u8"%1 сохранён, но главное окно не смогло перечитать его: %2. Откройте его снова."),
};
// clang-format on

constexpr bool everyIdInPlace() {
    // Row i must carry id i. Swapping the Undo and Redo rows, repeating a row or leaving one out
    // in the middle puts some row at the wrong index, and the first such row ends the check.
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (table[i].id != int(i)) return false;
    // The loop sees just the rows that exist, so a row missing at the very end would pass it;
    // comparing the row count with the last id catches that. ReadAgainFailed therefore has to stay
    // the last id. When an id is added after it, the new row goes to the end of the table and the
    // new name replaces this one; a new row alone makes the count one too large and stops the
    // build.
    return int(std::size(table)) == int(ReadAgainFailed) + 1;
}
// Evaluated by the compiler, which is possible because the table, row() and the check are all
// constexpr. A mismatch is a build error instead of a wrong label in the window, and the check
// costs nothing at run time. To add a text in the middle, put its row at the same position as its
// id in the enumeration.
static_assert(everyIdInPlace());

} // namespace

// For callers that choose the language themselves. The result is a QString of its own, so filling
// its markers with arg() leaves the table unchanged.
QString text(EditorText id, int language) {
    // The upper bound is exclusive: -1 and textLanguages itself both turn into 1, English. This
    // has to come before the lookup, which then gets a number within the range of languages
    // whatever the caller passed.
    if (language < 0 || language >= platform::textLanguages) language = 1;
    // The id goes in as the same int that row() stored, so the numbers match without the platform
    // code having to know this enumeration. The last argument is an empty string, so no other
    // wording is supplied from here.
    return platform::lookUpText(table, int(id), language, QString());
}

// The usual way in when the text should follow the program's language. It goes through the other
// overload, so the platform's language number gets the same range check.
QString text(EditorText id) {
    // The language is asked for at each call and not kept here, so a call after a change of
    // language gets the new wording. A string handed out earlier does not change by itself: a
    // label or menu entry has to ask again to follow the switch.
    return text(id, platform::textLanguage());
}

} // namespace editor

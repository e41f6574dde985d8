/*
 * Turns a text id and a language into the words shown to the user, taken from one compiled-in
 * table with a row per id and a column per language. A lookup first settles the language, then
 * searches the table by id through lookUpText, and hands back a fresh QString whose %1, %2 markers
 * are still to be filled by the caller. The search relies on rows sorted by id, and a check run by
 * the compiler guarantees this, so nothing is sorted or verified at run time. The table is
 * constant and no state is kept here. Adding a text therefore takes two edits that must agree: the
 * id in the enum and a row at the same position.
 */
#include "platform/Texts.h"

#include "platform/TextTable.h"
#include "platform/Translations.h"

#include <cstddef>
#include <iterator>

namespace platform {

namespace {

using enum TextId;

// The five texts share one type, so the compiler cannot notice two languages given in the wrong
// order; only their position tells them apart. A forgotten comma between two languages does fail
// to build, because adjacent literals join and the call is one argument short. Inside one text
// that joining is wanted, and a piece must then end with its own space or two words run together.
// Markers may stand in a different order per language, as in PortBusy, where German names %2
// before %1, but each number must mean the same argument in all five.
constexpr TextRow row(TextId id, const char8_t *czech, const char8_t *english,
                      const char8_t *german, const char8_t *swedish, const char8_t *russian) {
    // The id is stored as a plain int because TextRow serves tables of different enums, and the
    // search compares ints. The order inside the braces fixes the language index: Czech 0, English
    // 1, German 2, Swedish 3, Russian 4. For FolderKind, text[2] is thus "Ordner" and text[4] is
    // "Папка". Only pointers to the literals are kept, which is fine since literals live as long
    // as the program. A nullptr would be accepted here and would make the lookup report that text
    // as missing in that language.
    return {int(id), {czech, english, german, swedish, russian}};
}

// In language order: Czech, English, German, Swedish, Russian.
// clang-format off
constexpr TextRow table[] = {
    row(NoAdapterPluggedIn,
        u8"Není připojen žádný USB sériový adaptér.",
        u8"No USB serial adapter is plugged in.",
        u8"Es ist kein USB-Seriell-Adapter angeschlossen.",
        u8"Ingen USB-seriell adapter är ansluten.",
        u8"Не подключён ни один USB-адаптер последовательного порта."),
    row(NoUsbSerialPort,
        u8"Není k dispozici žádný USB sériový port.",
        u8"No USB serial port is available.",
        u8"Es ist kein USB-Seriell-Anschluss verfügbar.",
        u8"Ingen USB-seriell port är tillgänglig.",
        u8"Нет доступного последовательного USB-порта."),
    row(AdaptersSeen,
        u8"Nalezené sériové adaptéry: %1.",
        u8"Serial adapters seen: %1.",
        u8"Gefundene serielle Adapter: %1.",
        u8"Hittade seriella adaptrar: %1.",
        u8"Обнаруженные адаптеры последовательного порта: %1."),
    row(PinHint,
        u8"Chcete-li COM%1 trvale přiřadit jednomu zařízení, vytvořte odkaz: ln -sf %2 %3/com%1",
        u8"To tie COM%1 to one device, link it: ln -sf %2 %3/com%1",
        u8"Um COM%1 fest an ein Gerät zu binden, legen Sie einen Link an: ln -sf %2 %3/com%1",
        u8"För att knyta COM%1 till en enda enhet, skapa en länk: ln -sf %2 %3/com%1",
        u8"Чтобы закрепить COM%1 за одним устройством, создайте ссылку: ln -sf %2 %3/com%1"),
    row(NoDeviceForCom,
        u8"Číslu COM%1 neodpovídá žádné sériové zařízení.",
        u8"No serial device answers to COM%1.",
        u8"Kein serielles Gerät ist COM%1 zugeordnet.",
        u8"Ingen seriell enhet svarar mot COM%1.",
        u8"Номеру COM%1 не соответствует ни одно последовательное устройство."),
    row(NoSuchDeviceLink,
        u8"Zařízení neexistuje: %1 (odkaz na %2, které neexistuje).",
        u8"No such device: %1 (a link to %2, which does not exist).",
        u8"Gerät nicht vorhanden: %1 (ein Link auf %2, das nicht existiert).",
        u8"Enheten finns inte: %1 (en länk till %2, som inte finns).",
        u8"Устройство не найдено: %1 (ссылка на %2, которого не существует)."),
    row(NoSuchDevice,
        u8"Zařízení neexistuje: %1.",
        u8"No such device: %1.",
        u8"Gerät nicht vorhanden: %1.",
        u8"Enheten finns inte: %1.",
        u8"Устройство не найдено: %1."),
    row(PlugInAdapter,
        u8"Připojte USB sériový adaptér přístroje a zkontrolujte kabel. První USB sériový "
        u8"adaptér odpovídá COM3, další COM4 a tak dále.",
        u8"Plug in the device's USB serial adapter and check the cable. The first USB serial "
        u8"adapter answers to COM3, the next to COM4, and so on.",
        u8"Schließen Sie den USB-Seriell-Adapter des Geräts an und prüfen Sie das Kabel. Der "
        u8"erste USB-Seriell-Adapter ist COM3, der nächste COM4 und so weiter.",
        u8"Anslut enhetens USB-seriella adapter och kontrollera kabeln. Den första USB-seriella "
        u8"adaptern svarar mot COM3, nästa mot COM4 och så vidare.",
        u8"Подключите USB-адаптер последовательного порта прибора и проверьте кабель. Первый "
        u8"USB-адаптер соответствует COM3, следующий — COM4 и так далее."),
    row(BelongsToGroup,
        u8"patří skupině %1",
        u8"belongs to group %1",
        u8"gehört der Gruppe %1",
        u8"tillhör gruppen %1",
        u8"принадлежит группе %1"),
    row(HasMode,
        u8"má práva %1",
        u8"has mode %1",
        u8"hat die Rechte %1",
        u8"har rättigheterna %1",
        u8"имеет права %1"),
    row(AlsoMode,
        u8"práva %1",
        u8"mode %1",
        u8"Rechte %1",
        u8"rättigheter %1",
        u8"права %1"),
    row(PermissionDenied,
        u8"Přístup odepřen: %1%2.",
        u8"Permission denied: %1%2.",
        u8"Zugriff verweigert: %1%2.",
        u8"Åtkomst nekad: %1%2.",
        u8"Доступ запрещён: %1%2."),
    row(AddedToGroupLater,
        u8"Do skupiny %1 jste byli přidáni až po začátku tohoto přihlášení: odhlaste se a znovu "
        u8"se přihlaste.",
        u8"You were added to group %1 after this login session began: log out and in again.",
        u8"Sie wurden erst nach Beginn dieser Anmeldesitzung zur Gruppe %1 hinzugefügt: Melden "
        u8"Sie sich ab und wieder an.",
        u8"Du lades till i gruppen %1 efter att den här inloggningssessionen började: logga ut "
        u8"och in igen.",
        u8"Вас добавили в группу %1 уже после начала этого сеанса: выйдите из системы и войдите "
        u8"снова."),
    row(JoinGroup,
        u8"Přidejte se do skupiny: sudo usermod -aG %1 $USER, potom se odhlaste a znovu "
        u8"přihlaste.",
        u8"Join the group: sudo usermod -aG %1 $USER, then log out and in again.",
        u8"Treten Sie der Gruppe bei: sudo usermod -aG %1 $USER, und melden Sie sich danach ab "
        u8"und wieder an.",
        u8"Gå med i gruppen: sudo usermod -aG %1 $USER, logga sedan ut och in igen.",
        u8"Вступите в группу: sudo usermod -aG %1 $USER, затем выйдите из системы и войдите "
        u8"снова."),
    row(GroupCannotWrite,
        u8"Toto přihlášení je ve skupině %1, ale práva zařízení skupině nedovolují do něj "
        u8"zapisovat.",
        u8"This session is in group %1, but the device's mode does not let the group write to it.",
        u8"Diese Sitzung gehört zur Gruppe %1, aber die Rechte des Geräts erlauben der Gruppe "
        u8"nicht, darauf zu schreiben.",
        u8"Den här sessionen ingår i gruppen %1, men enhetens rättigheter låter inte gruppen "
        u8"skriva till den.",
        u8"Этот сеанс входит в группу %1, но права устройства не разрешают группе запись в него."),
    row(UdevRuleGrants,
        u8"Pravidlo udev balíčku KXT Generator dává přihlášenému uživateli přístup k adaptéru "
        u8"bez jakékoli skupiny: pokud chybí, přeinstalujte balíček a potom adaptér odpojte a "
        u8"znovu připojte.",
        u8"The KXT Generator package's udev rule gives the logged-in user access to the adapter "
        u8"without any group: if it is missing, reinstall the package, then unplug and replug "
        u8"the adapter.",
        u8"Die udev-Regel des Pakets KXT Generator gibt dem angemeldeten Benutzer ohne jede "
        u8"Gruppe Zugriff auf den Adapter: Fehlt sie, installieren Sie das Paket neu und stecken "
        u8"Sie den Adapter danach ab und wieder an.",
        u8"Paketet KXT Generators udev-regel ger den inloggade användaren åtkomst till adaptern "
        u8"utan någon grupp: om den saknas, installera om paketet och koppla sedan ur och in "
        u8"adaptern igen.",
        u8"Правило udev пакета KXT Generator даёт вошедшему в систему пользователю доступ к "
        u8"адаптеру без всяких групп: если его нет, переустановите пакет, затем отключите и "
        u8"снова подключите адаптер."),
    row(HeldByProcess,
        u8"(proces %1)",
        u8"(process %1)",
        u8"(Prozess %1)",
        u8"(process %1)",
        u8"(процесс %1)"),
    row(HeldByNamedProcess,
        u8"(%1, proces %2)",
        u8"(%1, process %2)",
        u8"(%1, Prozess %2)",
        u8"(%1, process %2)",
        u8"(%1, процесс %2)"),
    row(PortBusy,
        u8"Zařízení %1 má otevřené jiný program%2.\nZavřete ho a zkuste to znovu. Hned po "
        u8"připojení adaptéru ho může ModemManager několik sekund zkoumat: chvíli počkejte a "
        u8"zkuste to znovu.",
        u8"Another program holds %1%2.\nClose it and try again. Just after an adapter is plugged "
        u8"in, ModemManager may probe it for a few seconds: wait a moment and try again.",
        u8"Ein anderes Programm%2 belegt %1.\nSchließen Sie es und versuchen Sie es erneut. Kurz "
        u8"nach dem Anschließen eines Adapters prüft ModemManager ihn eventuell einige Sekunden "
        u8"lang: Warten Sie einen Moment und versuchen Sie es erneut.",
        u8"Ett annat program%2 håller %1.\nStäng det och försök igen. Strax efter att en adapter "
        u8"anslutits kan ModemManager undersöka den i några sekunder: vänta en stund och försök "
        u8"igen.",
        u8"Устройство %1 занято другой программой%2.\nЗакройте её и попробуйте снова. Сразу "
        u8"после подключения адаптера ModemManager может несколько секунд опрашивать его: "
        u8"подождите немного и попробуйте снова."),
    row(ClaimedByBrltty,
        u8"USB sériový adaptér (%1) si zabrala služba pro braillské řádky brltty, a proto se pro "
        u8"něj neobjeví žádný sériový port.\nPokud braillský řádek nepoužíváte, odstraňte brltty "
        u8"(sudo apt remove brltty) nebo ji vypněte (sudo systemctl mask brltty-udev.service) a "
        u8"potom adaptér odpojte a znovu připojte.",
        u8"The USB serial adapter (%1) is claimed by brltty, the braille display service, so no "
        u8"serial port appears for it.\nIf you use no braille display, remove brltty (sudo apt "
        u8"remove brltty) or disable it (sudo systemctl mask brltty-udev.service), then unplug "
        u8"and replug the adapter.",
        u8"Der USB-Seriell-Adapter (%1) wird von brltty, dem Dienst für Braillezeilen, belegt, "
        u8"daher erscheint für ihn kein serieller Anschluss.\nWenn Sie keine Braillezeile "
        u8"verwenden, entfernen Sie brltty (sudo apt remove brltty) oder deaktivieren Sie es "
        u8"(sudo systemctl mask brltty-udev.service) und stecken Sie den Adapter danach ab und "
        u8"wieder an.",
        u8"Den USB-seriella adaptern (%1) har tagits av brltty, tjänsten för punktskriftsskärmar, "
        u8"så ingen seriell port visas för den.\nOm du inte använder någon punktskriftsskärm, ta "
        u8"bort brltty (sudo apt remove brltty) eller inaktivera den (sudo systemctl mask "
        u8"brltty-udev.service) och koppla sedan ur och in adaptern igen.",
        u8"USB-адаптер последовательного порта (%1) захвачен службой брайлевских дисплеев "
        u8"brltty, поэтому для него не появляется последовательный порт.\nЕсли вы не пользуетесь "
        u8"брайлевским дисплеем, удалите brltty (sudo apt remove brltty) или отключите её (sudo "
        u8"systemctl mask brltty-udev.service), затем отключите и снова подключите адаптер."),
    row(CouldNotOpenDevice,
        u8"%1 nelze otevřít: %2.",
        u8"%1 could not be opened: %2.",
        u8"%1 konnte nicht geöffnet werden: %2.",
        u8"%1 kunde inte öppnas: %2.",
        u8"Не удалось открыть %1: %2."),
    row(UnknownError,
        u8"neznámá chyba",
        u8"unknown error",
        u8"unbekannter Fehler",
        u8"okänt fel",
        u8"неизвестная ошибка"),
    row(DeviceWentAway,
        u8"Přístroj se odpojil, zatímco mu program posílal data: kabel byl vytažen nebo adaptér "
        u8"ztratil napájení. Připojte ho zpět a spusťte program znovu.",
        u8"The device went away while the program was sending to it: the cable was unplugged or "
        u8"the adapter lost power. Plug it in again and start the program anew.",
        u8"Die Verbindung zum Gerät ist abgerissen, während das Programm an es sendete: Das "
        u8"Kabel wurde abgezogen oder der Adapter hat keinen Strom mehr. Schließen Sie es wieder "
        u8"an und starten Sie das Programm neu.",
        u8"Enheten försvann medan programmet skickade till den: kabeln drogs ur eller adaptern "
        u8"förlorade strömmen. Anslut den igen och starta om programmet.",
        u8"Прибор пропал, пока программа передавала ему данные: кабель был отсоединён или "
        u8"адаптер потерял питание. Подключите его снова и перезапустите программу."),
    row(PortInUse,
        u8"%1 je obsazen: port drží jiný program. Ukončete program, který ho používá "
        u8"(terminálový program, další spuštěnou kopii tohoto programu, nástroj výrobce "
        u8"adaptéru), a zkuste to znovu; pokud žádný neběží, odpojte adaptér a znovu ho připojte.",
        u8"%1 is in use: another program holds the port. Close the program that uses it (a "
        u8"terminal program, another copy of this program, the adapter maker's tool) and try "
        u8"again; if none is running, unplug the adapter and plug it in again.",
        u8"%1 ist belegt: Ein anderes Programm hält den Anschluss. Beenden Sie das Programm, das "
        u8"ihn benutzt (ein Terminalprogramm, eine weitere Kopie dieses Programms, ein Werkzeug "
        u8"des Adapterherstellers), und versuchen Sie es erneut; läuft keines, ziehen Sie den "
        u8"Adapter ab und stecken Sie ihn wieder an.",
        u8"%1 används: ett annat program håller porten. Avsluta programmet som använder den (ett "
        u8"terminalprogram, en annan kopia av det här programmet, adaptertillverkarens verktyg) "
        u8"och försök igen; om inget sådant körs, koppla ur adaptern och anslut den igen.",
        u8"%1 занят: порт удерживает другая программа. Закройте программу, которая его "
        u8"использует (терминальную программу, другую копию этой программы, утилиту "
        u8"производителя адаптера), и попробуйте снова; если такой нет, отключите адаптер и "
        u8"подключите его снова."),
    row(FindComPort,
        u8"Připojte USB sériový adaptér přístroje a zkontrolujte kabel. Správce zařízení ukazuje "
        u8"číslo COM adaptéru v části „Porty (COM a LPT)“ (například „USB-SERIAL CH340 (COM4)“): "
        u8"zadejte toto číslo v panelu nastavení (Nastav). Pokud se tam žádný port neobjeví, "
        u8"chybí ve Windows ovladač adaptéru: ovladač adaptéru CH340 dodává Windows Update "
        u8"(připojte počítač k internetu, připojte adaptér a spusťte Windows Update).",
        u8"Plug in the device's USB serial adapter and check the cable. Device Manager shows the "
        u8"adapter's COM number under \"Ports (COM & LPT)\" (for example \"USB-SERIAL CH340 "
        u8"(COM4)\"): enter that number in the settings panel (Setting). If no port appears "
        u8"there, Windows lacks the adapter's driver: a CH340 adapter's driver comes from "
        u8"Windows Update (connect the computer to the internet, plug the adapter in and run "
        u8"Windows Update).",
        u8"Schließen Sie den USB-Seriell-Adapter des Geräts an und prüfen Sie das Kabel. Der "
        u8"Geräte-Manager zeigt die COM-Nummer des Adapters unter „Anschlüsse (COM & LPT)“ (zum "
        u8"Beispiel „USB-SERIAL CH340 (COM4)“): Tragen Sie diese Nummer im Einstellungsbereich "
        u8"(Einstellen) ein. Erscheint dort kein Anschluss, fehlt Windows der Treiber des "
        u8"Adapters: Den Treiber eines CH340-Adapters liefert Windows Update (verbinden Sie den "
        u8"Computer mit dem Internet, stecken Sie den Adapter an und starten Sie Windows Update).",
        u8"Anslut enhetens USB-seriella adapter och kontrollera kabeln. Enhetshanteraren visar "
        u8"adapterns COM-nummer under ”Portar (COM och LPT)” (till exempel ”USB-SERIAL CH340 "
        u8"(COM4)”): ange det numret i inställningspanelen (Inställ). Om ingen port visas där "
        u8"saknar Windows drivrutin för adaptern: drivrutinen för en CH340-adapter kommer från "
        u8"Windows Update (anslut datorn till internet, anslut adaptern och kör Windows Update).",
        u8"Подключите USB-адаптер последовательного порта прибора и проверьте кабель. Диспетчер "
        u8"устройств показывает номер COM адаптера в разделе «Порты (COM и LPT)» (например, "
        u8"«USB-SERIAL CH340 (COM4)»): введите этот номер в панели настроек (Настроить). Если "
        u8"порта там нет, в Windows нет драйвера адаптера: драйвер адаптера CH340 поставляется "
        u8"через Центр обновления Windows (подключите компьютер к интернету, подключите адаптер "
        u8"и запустите Центр обновления Windows)."),
    row(DeviceHeldBy,
        u8"drží ho %1 uživatele %2 od %3",
        u8"%1 of the user %2 holds it since %3",
        u8"%1 des Benutzers %2 hält es seit %3",
        u8"%1 för användaren %2 håller den sedan %3",
        u8"его занимает %1 пользователя %2 с %3"),
    row(DeviceHeldUnknown,
        u8"drží ho jiný program tohoto počítače",
        u8"another program of this computer holds it",
        u8"ein anderes Programm dieses Computers hält es",
        u8"ett annat program på den här datorn håller den",
        u8"его занимает другая программа этого компьютера"),
    row(DeviceInUse,
        u8"Přístroj na %1 hraje pro jiný program: %2. Nic nebylo odesláno. Ukončete to přehrávání "
        u8"(kxt-play stop --port %1, nebo systemctl --user stop kxt-play@JMÉNO pro naplánované "
        u8"přehrávání) nebo počkejte na jeho konec a zkuste to znovu.",
        u8"The device on %1 is playing for another program: %2. Nothing was sent. End that play "
        u8"(kxt-play stop --port %1, or systemctl --user stop kxt-play@NAME for a scheduled "
        u8"play) or wait for its end, then try again.",
        u8"Das Gerät an %1 spielt für ein anderes Programm: %2. Es wurde nichts gesendet. Beenden "
        u8"Sie diese Wiedergabe (kxt-play stop --port %1, oder systemctl --user stop "
        u8"kxt-play@NAME für eine geplante) oder warten Sie ihr Ende ab und versuchen Sie es "
        u8"erneut.",
        u8"Enheten på %1 spelar för ett annat program: %2. Inget skickades. Avsluta den "
        u8"uppspelningen (kxt-play stop --port %1, eller systemctl --user stop kxt-play@NAMN "
        u8"för en schemalagd) eller vänta tills den är slut och försök igen.",
        u8"Прибор на %1 занят другой программой: %2. Ничего не отправлено. Завершите то "
        u8"воспроизведение (kxt-play stop --port %1 или systemctl --user stop kxt-play@ИМЯ для "
        u8"запланированного) или дождитесь его конца и попробуйте снова."),
    row(CannotWrite,
        u8"Nelze zapsat %1: %2",
        u8"Cannot write %1: %2",
        u8"%1 kann nicht geschrieben werden: %2",
        u8"Kan inte skriva %1: %2",
        u8"Не удаётся записать %1: %2"),
    row(CannotRead,
        u8"Nelze přečíst %1: %2",
        u8"Cannot read %1: %2",
        u8"%1 kann nicht gelesen werden: %2",
        u8"Kan inte läsa %1: %2",
        u8"Не удаётся прочитать %1: %2"),
    row(CannotDelete,
        u8"Nelze smazat %1: %2",
        u8"Cannot delete %1: %2",
        u8"%1 kann nicht gelöscht werden: %2",
        u8"Kan inte ta bort %1: %2",
        u8"Не удаётся удалить %1: %2"),
    row(IsAFolder,
        u8"Je to složka",
        u8"Is a folder",
        u8"Ist ein Ordner",
        u8"Är en mapp",
        u8"Это папка"),
    row(LinkLeadsNowhere,
        u8"Odkaz nikam nevede",
        u8"The link leads nowhere",
        u8"Der Link führt ins Leere",
        u8"Länken leder ingenstans",
        u8"Ссылка никуда не ведёт"),
    row(CannotMakeLink,
        u8"Nelze vytvořit odkaz",
        u8"Cannot make a link",
        u8"Der Link kann nicht angelegt werden",
        u8"Kan inte skapa en länk",
        u8"Не удаётся создать ссылку"),
    row(NotWrittenWhole,
        u8"soubor nebyl zapsán celý",
        u8"the file was not written whole",
        u8"die Datei wurde nicht vollständig geschrieben",
        u8"filen skrevs inte helt",
        u8"файл записан не полностью"),
    row(FileTooLarge,
        u8"soubor má %1 bajtů, čte se nejvýše %2",
        u8"the file holds %1 bytes, at most %2 are read",
        u8"die Datei hat %1 Bytes, gelesen werden höchstens %2",
        u8"filen har %1 byte, högst %2 läses",
        u8"в файле %1 байт, читается не больше %2"),
    row(NothingSaved,
        u8"%1\n\nNic nebylo uloženo; soubor si ponechává svůj dosavadní obsah. Uvolněte místo na "
        u8"disku nebo povolte zápis do složky a zkuste to znovu.",
        u8"%1\n\nNothing was saved; the file keeps what it held before. Free some disk space or "
        u8"make the folder writable, then try again.",
        u8"%1\n\nEs wurde nichts gespeichert; die Datei behält ihren bisherigen Inhalt. Schaffen "
        u8"Sie Platz auf dem Datenträger oder machen Sie den Ordner beschreibbar und versuchen "
        u8"Sie es dann erneut.",
        u8"%1\n\nIngenting sparades; filen behåller sitt tidigare innehåll. Frigör utrymme på "
        u8"disken eller gör mappen skrivbar och försök sedan igen.",
        u8"%1\n\nНичего не сохранено; в файле осталось прежнее содержимое. Освободите место на "
        u8"диске или разрешите запись в папку, затем попробуйте снова."),
    row(NothingSavedNoFile,
        u8"%1\n\nNic nebylo uloženo; žádný soubor nevznikl. Uvolněte místo na disku nebo povolte "
        u8"zápis do složky a zkuste to znovu.",
        u8"%1\n\nNothing was saved; no file was made. Free some disk space or make the folder "
        u8"writable, then try again.",
        u8"%1\n\nEs wurde nichts gespeichert; es ist keine Datei entstanden. Schaffen Sie Platz "
        u8"auf dem Datenträger oder machen Sie den Ordner beschreibbar und versuchen Sie es dann "
        u8"erneut.",
        u8"%1\n\nIngenting sparades; ingen fil skapades. Frigör utrymme på disken eller gör "
        u8"mappen skrivbar och försök sedan igen.",
        u8"%1\n\nНичего не сохранено; файл не создан. Освободите место на диске или разрешите "
        u8"запись в папку, затем попробуйте снова."),
    row(NothingSavedNoFolder,
        u8"%1\n\nNic nebylo uloženo: složka %2 neexistuje. Vyberte složku, která existuje, a "
        u8"zkuste to znovu.",
        u8"%1\n\nNothing was saved: the folder %2 does not exist. Choose a folder that exists, "
        u8"then try again.",
        u8"%1\n\nEs wurde nichts gespeichert: der Ordner %2 existiert nicht. Wählen Sie einen "
        u8"vorhandenen Ordner und versuchen Sie es dann erneut.",
        u8"%1\n\nIngenting sparades: mappen %2 finns inte. Välj en mapp som finns och försök "
        u8"sedan igen.",
        u8"%1\n\nНичего не сохранено: папки %2 не существует. Выберите существующую папку и "
        u8"попробуйте снова."),
    row(NotAShortcut,
        u8"%1: není zástupce, kterému by tento systém rozuměl",
        u8"%1: not a shortcut this system can follow",
        u8"%1: keine Verknüpfung, der dieses System folgen kann",
        u8"%1: ingen genväg som det här systemet kan följa",
        u8"%1: это не ярлык, который понимает эта система"),
    row(FolderKind, u8"Složka", u8"Folder", u8"Ordner", u8"Mapp", u8"Папка"),
    row(CannotMakeExecutable,
        u8"%1 nelze nastavit jako spustitelný",
        u8"Cannot make %1 executable",
        u8"%1 kann nicht ausführbar gemacht werden",
        u8"Kan inte göra %1 körbar",
        u8"Не удаётся сделать %1 исполняемым"),
    row(PortHeld,
        u8"Port se používá",
        u8"Port in use",
        u8"Port belegt",
        u8"Porten används",
        u8"Порт занят"),
    row(PortReady,
        u8"Port: připraven",
        u8"Port: ready",
        u8"Port: bereit",
        u8"Port: redo",
        u8"Порт: готов"),
    row(PortSending,
        u8"Port: odesílá se",
        u8"Port: sending",
        u8"Port: sendet",
        u8"Port: skickar",
        u8"Порт: идёт передача"),
    row(RunReady,
        u8"Přehrávání: připraveno",
        u8"Run: ready",
        u8"Wiedergabe: bereit",
        u8"Uppspelning: redo",
        u8"Воспроизведение: готово"),
    row(RunConnecting,
        u8"Přehrávání: navazuje se spojení s přístrojem",
        u8"Run: connecting to the device",
        u8"Wiedergabe: Verbindung zum Gerät wird aufgebaut",
        u8"Uppspelning: ansluter till apparaten",
        u8"Воспроизведение: подключение к прибору"),
    row(RunPlaying,
        u8"Přehrávání: hraje",
        u8"Run: playing",
        u8"Wiedergabe: läuft",
        u8"Uppspelning: spelar",
        u8"Воспроизведение: идёт"),
    row(RunPaused,
        u8"Přehrávání: pozastaveno",
        u8"Run: paused",
        u8"Wiedergabe: angehalten",
        u8"Uppspelning: pausad",
        u8"Воспроизведение: пауза"),
    row(SwitchOn,
        u8"%1: zapnuto",
        u8"%1: on",
        u8"%1: ein",
        u8"%1: på",
        u8"%1: включено"),
    row(SwitchOff,
        u8"%1: vypnuto",
        u8"%1: off",
        u8"%1: aus",
        u8"%1: av",
        u8"%1: выключено"),
    row(ProgressResting,
        u8"Průběh: nic se nepřehrává",
        u8"Progress: no program is playing",
        u8"Fortschritt: kein Programm läuft",
        u8"Förlopp: inget program spelas",
        u8"Ход: программа не воспроизводится"),
    row(ProgressPlaying,
        u8"Průběh: program se přehrává",
        u8"Progress: a program is playing",
        u8"Fortschritt: ein Programm läuft",
        u8"Förlopp: ett program spelas",
        u8"Ход: программа воспроизводится"),
    row(AboutPort,
        u8"O portu",
        u8"About the port",
        u8"Über den Port",
        u8"Om porten",
        u8"О порте"),
    row(AboutLightSwitches,
        u8"O vypínačích světel",
        u8"About the light switches",
        u8"Über die Lichtschalter",
        u8"Om ljusbrytarna",
        u8"О переключателях света"),
    row(AboutLightModes,
        u8"O režimech světel",
        u8"About the light modes",
        u8"Über die Lichtmodi",
        u8"Om ljuslägena",
        u8"О режимах света"),
    row(AboutWishes,
        u8"O přáních",
        u8"About wishes",
        u8"Über Wünsche",
        u8"Om önskningar",
        u8"О пожеланиях"),
    row(OpenFromClient,
        u8"Otevře soubor programů ze složky klienta",
        u8"Opens a program file from the client's folder",
        u8"Öffnet eine Programmdatei aus dem Ordner des Klienten",
        u8"Öppnar en programfil från klientens mapp",
        u8"Открывает файл программ из папки клиента"),
    row(OpenFromEditor,
        u8"Otevře soubor programů ze složky editoru programů",
        u8"Opens a program file from the program editor's folder",
        u8"Öffnet eine Programmdatei aus dem Ordner des Programmeditors",
        u8"Öppnar en programfil från programredigerarens mapp",
        u8"Открывает файл программ из папки редактора программ"),
    row(OpenFromCollection,
        u8"Otevře soubor programů ze sbírky VOV",
        u8"Opens a program file from the VOV collection",
        u8"Öffnet eine Programmdatei aus der Sammlung VOV",
        u8"Öppnar en programfil ur samlingen VOV",
        u8"Открывает файл программ из собрания VOV"),
    row(ChooseClient,
        u8"Vybere klienta ze souborů klientů",
        u8"Chooses a client from the client files",
        u8"Wählt einen Klienten aus den Klientendateien",
        u8"Väljer en klient bland klientfilerna",
        u8"Выбирает клиента из файлов клиентов"),
    row(NewClient,
        u8"Otevře editor klientů",
        u8"Opens the client editor",
        u8"Öffnet den Klienteneditor",
        u8"Öppnar klientredigeraren",
        u8"Открывает редактор клиентов"),
    row(ClearClient,
        u8"Zrušit výběr klienta",
        u8"Clear the client choice",
        u8"Klientenauswahl aufheben",
        u8"Avmarkera klienten",
        u8"Сбросить выбор клиента"),
    row(Play,
        u8"Přehrát",
        u8"Play",
        u8"Abspielen",
        u8"Spela",
        u8"Воспроизвести"),
    row(PlayAll,
        u8"Přehrát vše",
        u8"Play all",
        u8"Alle abspielen",
        u8"Spela alla",
        u8"Воспроизвести все"),
    row(Pause,
        u8"Pozastavit",
        u8"Pause",
        u8"Pausieren",
        u8"Pausa",
        u8"Пауза"),
    row(Resume,
        u8"Pokračovat",
        u8"Resume",
        u8"Fortsetzen",
        u8"Fortsätt",
        u8"Продолжить"),
    row(PlayWish,
        u8"Přehrát přání",
        u8"Play the wish",
        u8"Wunsch abspielen",
        u8"Spela önskningen",
        u8"Воспроизвести пожелание"),
    row(WishMemory,
        u8"Paměť přání %1",
        u8"Wish memory %1",
        u8"Wunschspeicher %1",
        u8"Önskeminne %1",
        u8"Память пожеланий %1"),
    row(WishText,
        u8"Přání",
        u8"Wish",
        u8"Wunsch",
        u8"Önskning",
        u8"Пожелание"),
    row(WishHeading,
        u8"Program přání",
        u8"Wish program",
        u8"Wunschprogramm",
        u8"Önskeprogram",
        u8"Программа пожелания"),
    row(ProgramList,
        u8"Programy souboru",
        u8"Programs of the file",
        u8"Programme der Datei",
        u8"Filens program",
        u8"Программы файла"),
    row(ProgramShown,
        u8"Vybraný program",
        u8"The program chosen",
        u8"Gewähltes Programm",
        u8"Valt program",
        u8"Выбранная программа"),
    row(TimeLeft,
        u8"Zbývající čas",
        u8"Time left",
        u8"Restzeit",
        u8"Återstående tid",
        u8"Оставшееся время"),
    row(TotalTime,
        u8"Celkový čas programů",
        u8"Total time of the programs",
        u8"Gesamtzeit der Programme",
        u8"Programmens sammanlagda tid",
        u8"Общее время программ"),
    row(RepeatCount,
        u8"Počet průchodů pro Přehrát vše",
        u8"Passes of Play all",
        u8"Durchgänge von Alle abspielen",
        u8"Varv för Spela alla",
        u8"Число проходов «Воспроизвести все»"),
    row(GeneratorMode,
        u8"Režim generátoru",
        u8"Generator mode",
        u8"Generatormodus",
        u8"Generatorläge",
        u8"Режим генератора"),
    row(DistinguishingLetter,
        u8"Rozlišovací písmeno",
        u8"Distinguishing letter",
        u8"Unterscheidungsbuchstabe",
        u8"Särskiljande bokstav",
        u8"Различительная буква"),
    row(LineOf,
        u8"%1, řádek %2",
        u8"%1, line %2",
        u8"%1, Zeile %2",
        u8"%1, rad %2",
        u8"%1, строка %2"),
    row(LanguageChoice,
        u8"Jazyk",
        u8"Language",
        u8"Sprache",
        u8"Språk",
        u8"Язык"),
    row(PersonOrAnimal,
        u8"Osoba nebo zvíře",
        u8"Person or animal",
        u8"Person oder Tier",
        u8"Person eller djur",
        u8"Человек или животное"),
    row(SetupStopped,
        u8"Instalace se zastavila; zpráva před tímto oknem řekla proč. Okno zavře klávesa Esc.",
        u8"The installation stopped; the message before this window said why. Esc closes it.",
        u8"Die Installation wurde angehalten; die Meldung davor nannte den Grund. Esc schließt "
        u8"dieses Fenster.",
        u8"Installationen stoppades; meddelandet före fönstret sa varför. Esc stänger det.",
        u8"Установка остановлена; причина была в сообщении перед этим окном. Esc закрывает его."),
    row(ProgramFileNotOpened,
        u8"Soubor programů „%1“ nelze otevřít: %2\n\nSeznam programů zůstává prázdný. Otevřete "
        u8"soubor programů tlačítky nad seznamem.",
        u8"The program file \"%1\" could not be opened: %2\n\nThe program list stays empty. Open "
        u8"a program file with the buttons above the list.",
        u8"Die Programmdatei „%1“ konnte nicht geöffnet werden: %2\n\nDie Programmliste bleibt "
        u8"leer. Öffnen Sie eine Programmdatei mit den Schaltflächen über der Liste.",
        u8"Programfilen ”%1” kunde inte öppnas: %2\n\nProgramlistan förblir tom. Öppna en "
        u8"programfil med knapparna ovanför listan.",
        u8"Не удалось открыть файл программ «%1»: %2\n\nСписок программ остаётся пустым. "
        u8"Откройте файл программ кнопками над списком."),
    row(FileDoesNotExist,
        u8"soubor neexistuje (%1)",
        u8"the file does not exist (%1)",
        u8"die Datei existiert nicht (%1)",
        u8"filen finns inte (%1)",
        u8"файл не существует (%1)"),
    row(HoldsNoPrograms,
        u8"neobsahuje žádné programy",
        u8"it holds no programs",
        u8"sie enthält keine Programme",
        u8"den innehåller inga program",
        u8"в нём нет программ"),
    row(NotAWholeNumber,
        u8"„%1“ není celé číslo",
        u8"\"%1\" is not a whole number",
        u8"„%1“ ist keine ganze Zahl",
        u8"”%1” är inget heltal",
        u8"«%1» — не целое число"),
    row(RunNotRecorded,
        u8"Toto přehrání není zaznamenáno v protokolu %1.",
        u8"This run is not recorded in the protocol %1.",
        u8"Dieser Durchlauf wird nicht im Protokoll %1 festgehalten.",
        u8"Den här körningen registreras inte i protokollet %1.",
        u8"Этот сеанс не записан в протокол %1."),
    row(ProgramPlaying,
        u8"Přehrává se program",
        u8"A program is playing",
        u8"Ein Programm wird abgespielt",
        u8"Ett program spelas",
        u8"Воспроизводится программа"),
    row(WishNotKept,
        u8"Přání se přesto přehraje, ale jeho text se nepodařilo uložit.\n\n%1\n\nUvolněte místo "
        u8"na disku nebo povolte zápis do složky; další přání se pak opět uloží.",
        u8"The wish is played all the same, but its text could not be kept.\n\n%1\n\nFree some "
        u8"disk space or make the folder writable; the next wish is kept again then.",
        u8"Der Wunsch wird trotzdem abgespielt, aber sein Text konnte nicht gespeichert werden."
        u8"\n\n%1\n\nSchaffen Sie Platz auf dem Datenträger oder machen Sie den Ordner "
        u8"beschreibbar; der nächste Wunsch wird dann wieder gespeichert.",
        u8"Önskan spelas ändå, men dess text kunde inte sparas.\n\n%1\n\nFrigör utrymme på "
        u8"disken eller gör mappen skrivbar; nästa önskan sparas då igen.",
        u8"Пожелание всё равно воспроизводится, но его текст не удалось сохранить.\n\n%1\n\n"
        u8"Освободите место на диске или разрешите запись в папку; тогда следующее пожелание "
        u8"снова сохранится."),
    row(EditorNotStarted,
        u8"Editor programů nebyl spuštěn: nepodařilo se mu předat, co potřebuje.",
        u8"The program editor was not started: what it needs could not be handed over to it.",
        u8"Der Programmeditor wurde nicht gestartet: Was er braucht, konnte ihm nicht übergeben "
        u8"werden.",
        u8"Programredigeraren startades inte: det den behöver kunde inte lämnas över till den.",
        u8"Редактор программ не запущен: не удалось передать ему то, что ему нужно."),
    row(TimelineTitle,
        u8"Časová osa",
        u8"Timeline",
        u8"Zeitverlauf",
        u8"Tidslinje",
        u8"Временная шкала"),
    row(TimelineSaveAs,
        u8"Uložit jako…",
        u8"Save as…",
        u8"Speichern unter…",
        u8"Spara som…",
        u8"Сохранить как…"),
    row(TimelineTable,
        u8"Tabulka",
        u8"Table",
        u8"Tabelle",
        u8"Tabell",
        u8"Таблица"),
    row(LineColumn,
        u8"Řádek",
        u8"Line",
        u8"Zeile",
        u8"Rad",
        u8"Строка"),
    row(NameColumn,
        u8"Název",
        u8"Name",
        u8"Name",
        u8"Namn",
        u8"Название"),
    row(StartColumn,
        u8"Začátek",
        u8"Start",
        u8"Beginn",
        u8"Start",
        u8"Начало"),
    row(EndColumn,
        u8"Konec",
        u8"End",
        u8"Ende",
        u8"Slut",
        u8"Конец"),
    row(FrequencyColumn,
        u8"Frekvence",
        u8"Frequency",
        u8"Frequenz",
        u8"Frekvens",
        u8"Частота"),
    row(UnitColumn,
        u8"Jednotka",
        u8"Unit",
        u8"Einheit",
        u8"Enhet",
        u8"Единица"),
    row(ReceivedColumn,
        u8"Přijímá přístroj",
        u8"Device receives",
        u8"Gerät empfängt",
        u8"Enheten får",
        u8"Прибор получает"),
    row(TimelineTotal,
        u8"Celkem",
        u8"Total",
        u8"Gesamt",
        u8"Totalt",
        u8"Всего"),
    row(TimelineCountdown,
        u8"odpočet programu %1",
        u8"the program counts %1",
        u8"das Programm zählt %1",
        u8"programmet räknar %1",
        u8"программа отсчитывает %1"),
    row(TimelineEndsAt,
        u8"konec v",
        u8"ends at",
        u8"Ende um",
        u8"slutar",
        u8"окончание в"),
    row(WrittenInFile,
        u8"v souboru %1",
        u8"in the file %1",
        u8"in der Datei %1",
        u8"i filen %1",
        u8"в файле %1"),
    row(PictureNotEncoded,
        u8"obrázek se nepodařilo zakódovat",
        u8"the picture could not be encoded",
        u8"das Bild konnte nicht kodiert werden",
        u8"bilden kunde inte kodas",
        u8"не удалось закодировать изображение"),
    row(PictureKinds,
        u8"obrázek se ukládá jako %2, ne jako %1",
        u8"a picture is saved as %2, not as %1",
        u8"ein Bild wird als %2 gespeichert, nicht als %1",
        u8"en bild sparas som %2, inte som %1",
        u8"изображение сохраняется как %2, а не как %1"),
    row(TimelineZoomIn,
        u8"Přiblížit",
        u8"Zoom in",
        u8"Vergrößern",
        u8"Zooma in",
        u8"Приблизить"),
    row(TimelineZoomOut,
        u8"Oddálit",
        u8"Zoom out",
        u8"Verkleinern",
        u8"Zooma ut",
        u8"Отдалить"),
    row(TimelineWhole,
        u8"Celý program",
        u8"Whole program",
        u8"Ganzes Programm",
        u8"Hela programmet",
        u8"Вся программа"),
    row(TimelineZoomInKeys,
        u8"Přiblížit: klávesa + nebo Ctrl a kolečko myši",
        u8"Zoom in: the + key, or Ctrl with the mouse wheel",
        u8"Vergrößern: Taste + oder Strg mit dem Mausrad",
        u8"Zooma in: tangenten + eller Ctrl med mushjulet",
        u8"Приблизить: клавиша + или Ctrl с колёсиком мыши"),
    row(TimelineZoomOutKeys,
        u8"Oddálit: klávesa - nebo Ctrl a kolečko myši",
        u8"Zoom out: the - key, or Ctrl with the mouse wheel",
        u8"Verkleinern: Taste - oder Strg mit dem Mausrad",
        u8"Zooma ut: tangenten - eller Ctrl med mushjulet",
        u8"Отдалить: клавиша - или Ctrl с колёсиком мыши"),
    row(TimelineWholeKeys,
        u8"Celý program: klávesa 0",
        u8"The whole program: the 0 key",
        u8"Das ganze Programm: Taste 0",
        u8"Hela programmet: tangenten 0",
        u8"Вся программа: клавиша 0"),
    row(TimelineMoveKeys,
        u8"Posun v čase: šipky doleva a doprava, Page Up, Page Down, Home, End nebo kolečko myši",
        u8"Move along the time: the Left and Right arrows, Page Up, Page Down, Home, End, or the "
        u8"mouse wheel",
        u8"In der Zeit bewegen: Pfeiltasten links und rechts, Bild auf, Bild ab, Pos1, Ende oder "
        u8"das Mausrad",
        u8"Flytta i tiden: vänster- och högerpil, Page Up, Page Down, Home, End eller mushjulet",
        u8"Перемещение по времени: стрелки влево и вправо, Page Up, Page Down, Home, End или "
        u8"колёсико мыши"),
    row(TimelineTimeShown,
        u8"Zobrazený úsek času",
        u8"Stretch of time shown",
        u8"Angezeigter Zeitabschnitt",
        u8"Visat tidsavsnitt",
        u8"Показанный отрезок времени"),
    row(TimelineCompare,
        u8"Porovnat s:",
        u8"Compare with:",
        u8"Vergleichen mit:",
        u8"Jämför med:",
        u8"Сравнить с:"),
    row(TimelineCompareNone,
        u8"(žádným)",
        u8"(none)",
        u8"(keinem)",
        u8"(inget)",
        u8"(ничем)"),
    row(TimelinePictureSize,
        u8"Velikost v pixelech:",
        u8"Size in pixels:",
        u8"Größe in Pixeln:",
        u8"Storlek i pixlar:",
        u8"Размер в пикс.:"),
    row(TimelinePictureWidth,
        u8"Šířka obrázku v pixelech",
        u8"Picture width in pixels",
        u8"Bildbreite in Pixeln",
        u8"Bildbredd i pixlar",
        u8"Ширина изображения в пикселях"),
    row(TimelinePictureHeight,
        u8"Výška obrázku v pixelech",
        u8"Picture height in pixels",
        u8"Bildhöhe in Pixeln",
        u8"Bildhöjd i pixlar",
        u8"Высота изображения в пикселях"),
    row(CannotCreateFolder,
        u8"Nelze vytvořit složku %1",
        u8"Cannot create the folder %1",
        u8"Der Ordner %1 kann nicht angelegt werden",
        u8"Kan inte skapa mappen %1",
        u8"Не удаётся создать папку %1"),
    row(LanguageFileTooShort,
        u8"%1: soubor jazyka je kratší než čtyři bajty",
        u8"%1: the language file is shorter than four bytes",
        u8"%1: Die Sprachdatei ist kürzer als vier Bytes",
        u8"%1: språkfilen är kortare än fyra byte",
        u8"%1: файл языка короче четырёх байт"),
    row(NoDisplay,
        u8"%1: není k dispozici žádná plocha, na které by se zobrazilo okno (není nastaveno "
        u8"DISPLAY ani WAYLAND_DISPLAY); spusťte program z grafického přihlášení",
        u8"%1: no desktop to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        u8"start it from a desktop session",
        u8"%1: kein Desktop, auf dem das Fenster erscheinen kann (weder DISPLAY noch "
        u8"WAYLAND_DISPLAY ist gesetzt); starten Sie es aus einer Desktop-Sitzung",
        u8"%1: inget skrivbord att visa fönstret på (varken DISPLAY eller WAYLAND_DISPLAY är "
        u8"satt); starta det från en skrivbordssession",
        u8"%1: нет рабочего стола для показа окна (не задана ни DISPLAY, ни WAYLAND_DISPLAY); "
        u8"запустите программу из графического сеанса"),
    row(BadTimeScale,
        u8"%1: ZRT_TIME_SCALE je „%2“, ne číslo od %3 do %4 (1 je skutečný čas); nastavte ji "
        u8"tak, nebo ji zrušte",
        u8"%1: ZRT_TIME_SCALE is '%2', not a number from %3 to %4 (1 is real time); set it so "
        u8"or unset it",
        u8"%1: ZRT_TIME_SCALE ist „%2“, keine Zahl von %3 bis %4 (1 ist Echtzeit); setzen Sie "
        u8"sie so oder entfernen Sie sie",
        u8"%1: ZRT_TIME_SCALE är ”%2”, inte ett tal från %3 till %4 (1 är realtid); sätt den så "
        u8"eller ta bort den",
        u8"%1: ZRT_TIME_SCALE равна «%2», а не числу от %3 до %4 (1 — реальное время); задайте "
        u8"такое значение или удалите переменную"),
    row(RunResumed,
        u8"Pokračováno na řádku %1 po %2",
        u8"Resumed at line %1 after %2",
        u8"Fortgesetzt bei Zeile %1 nach %2",
        u8"Återupptaget vid rad %1 efter %2",
        u8"Продолжено со строки %1 после %2"),
};
// clang-format on

// Row i holds text i: a text added to the enum without its row fails to build.
constexpr bool everyIdInPlace() {
    // The length has to be compared separately, because the loop below walks only over rows that
    // exist. With ids 0, 1 and 2 but rows for 0 and 1 alone, both rows would match their position
    // and the loop would find nothing wrong; here 2 differs from 3 and the check fails. A row too
    // many is caught the same way. The cast makes both sides unsigned and of one width, so the
    // comparison does not mix signed and unsigned values.
    if (std::size(table) != std::size_t(textCount)) return false;
    // Demanding that row i carries id i is stricter than sorted order: it also rules out gaps and
    // duplicates. If the rows of AdaptersSeen (id 2) and PinHint (id 3) changed places, i = 2
    // would meet id 3 and the result would be false. A row left out in the middle shows up at its
    // own position, since the next row has moved into it. The rule also means that an enum value
    // set by hand to leave a gap in the numbering cannot be used with this table.
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (table[i].id != int(i)) return false;
    // Reached only when the ids run from 0 to textCount - 1, each exactly once, which is what lets
    // the binary search find a row for each of them. The contents of the rows are not looked at: a
    // nullptr, two languages in exchanged places or a marker lost in one translation pass this
    // check, so those need a reader's eye when a row is added or changed.
    return true;
}
// Evaluated while compiling, so it costs nothing when the program runs, and a table out of step
// with the enum never becomes a program. This is why row, table and the function are all
// constexpr, and why the assertion stands after them: a constexpr function must be defined before
// a constant expression can call it. The failure does not say which row is wrong; compare the
// order of the enum with the order of the rows, starting at the text last added or moved.
static_assert(everyIdInPlace());

} // namespace

// The result is converted from UTF-8 on each call and belongs to the caller. Markers come back
// untouched: text(PinHint, 1) still reads "To tie COM%1 to one device, link it: ln -sf %2
// %3/com%1", and the argument for %1 has to go into both of its places. Some texts put two markers
// side by side, such as "%1%2." in PermissionDenied, or attach one to a word, such as "Programm%2"
// in the German PortBusy; an argument for such a marker must bring its own leading space, or be
// empty when there is nothing to add.
QString text(TextId id, int language) {
    // Has to come before the lookup, because lookUpText answers an index outside 0 to 4 with its
    // `missing` value, which here is an empty string: the user would see a blank message. So -1
    // and 5 both become `english`, while 0 to 4 stay as they are. Only the index is replaced. A
    // language that is valid but has nullptr in a row does not get the English words; it gets the
    // empty string. The parameter is a copy, so the caller's own variable does not change.
    if (language < 0 || language >= textLanguages) language = english;
    // For PinHint the search looks for id 3, lower_bound stops at the row holding 3, and the
    // language index picks the literal from it. The table must be passed as the array itself,
    // since lookUpText deduces the number of rows from its type; a pointer would not compile. The
    // last argument is what comes back when there is nothing to show: a null QString, for which
    // isEmpty() is true. An int cast to TextId that has no row, for example one equal to
    // textCount, ends there too instead of reading beyond the table.
    return lookUpText(table, int(id), language, QString());
}

// Asks for the language anew on each call and remembers nothing, so a change of what
// textLanguage() returns takes effect with the next call. Strings fetched earlier are independent
// copies and keep the language they were made in; whoever displays them has to fetch them again to
// follow a change. Use the overload with two arguments when the words must be in a particular
// language whatever the current one is.
QString text(TextId id) {
    // The second argument selects the other overload, so this is no recursion. Passing through it
    // also means that a textLanguage() outside the table's five languages gives English words here
    // as well, with no second range check to keep in step.
    return text(id, textLanguage());
}

} // namespace platform

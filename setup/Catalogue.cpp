#include "setup/Catalogue.h"

#include "platform/TextTable.h"

#include <algorithm>
#include <array>

namespace setup {

namespace {

// Taken from the shared text table so that a language number means the same in the table and in
// the arrays below: 0 Czech, 1 English, 2 German, 3 Swedish, 4 Russian.
constexpr int languageCount = platform::textLanguages;
using Entry = platform::TextRow;

// The texts are kept byte for byte as the users see them, spelling and the runs of spaces
// in 433 included.
// clang-format off
constexpr Entry table[] = {
    {1, {u8"Instalace dokončena",
         u8"Instaltion completed.",
         u8"Installation ist fertig.",
         u8"Installation är klar.",
         u8"Установка завершено."}},
    {3, {u8"Upgrade dokončeno.",
         u8"Upgrade ready.",
         u8"Upgrade ist fertig.",
         u8"Uppgradera är klar.",
         u8"Обновление завершено."}},
    {433, {u8"PC musí být správně nastaven: 1)Nastaveni/usnadnění přístupu/obrazovka/ měřítko a rozložení=100%   2)Nastaveni/usnadnění přístupu/obrazovka/ rozlišení cca 1600x900",
           u8"PC must be set correctly: 1)Setting/accessibility/screen/scale and layout = 100%     2)Setting / accessibility / screen / resolution approx. 1600x900",
           u8"PC muss korrekt eingestellt sein: 1) Einstellung / Barrierefreiheit / Bildschirm / Maßstab und Layout = 100%       2) Einstellung / Barrierefreiheit / Bildschirm / Auflösung ca. 1600x900",
           u8"PC måste vara korrekt inställd: 1) Inställning / tillgänglighet / skärm / skala och layout = 100%      2) Inställning / tillgänglighet / skärm / upplösning ca 1600x900",
           u8"ПК должен быть правильно настроен: 1) Настройка / Доступность / Экран / Масштаб и Макет = 100%     2) Настройка / Доступность / Экран / Разрешение около 1600x900"}},
};
// clang-format on
static_assert(std::ranges::is_sorted(table, {}, &Entry::id));

using Texts = std::array<const char8_t *, languageCount>;

// Neighbouring literals join into one string, and only a comma starts the next language. Dropping
// a comma would still compile, but it would merge two languages, shift the later ones down and
// leave a null pointer at the end. The same holds for the other arrays of this type. %1 is the
// folder Setup was started from.
const Texts notAMedium = {
    u8"Složka %1 není instalační médium KXT Generator: chybí v ní program "
    u8"DWin\\KXT GENER.exe. Spusťte Setup z instalačního média. Nic nebylo nainstalováno.",
    u8"The folder %1 is not an installation medium of KXT Generator: the program "
    u8"DWin\\KXT GENER.exe is missing there. Start Setup from the installation medium. "
    u8"Nothing has been installed.",
    u8"Der Ordner %1 ist kein Installationsmedium von KXT Generator: Das Programm "
    u8"DWin\\KXT GENER.exe fehlt darin. Starten Sie Setup vom Installationsmedium. Es wurde "
    u8"nichts installiert.",
    u8"Mappen %1 är inget installationsmedium för KXT Generator: programmet "
    u8"DWin\\KXT GENER.exe saknas där. Starta Setup från installationsmediet. Ingenting har "
    u8"installerats.",
    u8"Папка %1 не является установочным носителем KXT Generator: в ней нет программы "
    u8"DWin\\KXT GENER.exe. Запустите Setup с установочного носителя. Ничего не установлено.",
};

// %1 is the folder that could not be created. The wording says that the installation has stopped
// and the program is not installed, so it fits only a failure that ends the whole run.
const Texts noSettingsFolder = {
    u8"Složku %1 nelze vytvořit, instalace proto skončila a program není nainstalován. "
    u8"Zkontrolujte, zda do nadřazené složky smíte zapisovat a zda není disk plný.",
    u8"The folder %1 cannot be created, so the installation has stopped and the program is not "
    u8"installed. Check that you may write to the folder above it and that the disk is not "
    u8"full.",
    u8"Der Ordner %1 kann nicht angelegt werden; die Installation wurde deshalb abgebrochen, "
    u8"das Programm ist nicht installiert. Prüfen Sie, ob Sie im übergeordneten Ordner schreiben "
    u8"dürfen und ob der Datenträger voll ist.",
    u8"Mappen %1 kan inte skapas, därför avbröts installationen och programmet är inte "
    u8"installerat. Kontrollera att du får skriva i mappen ovanför och att disken inte är full.",
    u8"Не удаётся создать папку %1, поэтому установка прервана и программа не установлена. "
    u8"Проверьте, есть ли у вас право записи в родительскую папку и не заполнен ли диск.",
};

// Ends with a colon in every language because incompleteText puts the list of failures right after
// it. Here %1 is the drive, not a single folder.
const Texts incomplete = {
    u8"Instalace na %1 není dokončena: některé soubory nebo složky se nepodařilo zapsat. "
    u8"Uvolněte místo na disku nebo povolte zápis a spusťte Setup znovu. Nezapsáno:",
    u8"The installation onto %1 is not complete: some files or folders could not be written. "
    u8"Free some disk space or make the drive writable, then run Setup again. Not written:",
    u8"Die Installation auf %1 ist nicht vollständig: Einige Dateien oder Ordner konnten nicht "
    u8"geschrieben werden. Schaffen Sie Platz auf dem Datenträger oder erlauben Sie das "
    u8"Schreiben, und starten Sie Setup erneut. Nicht geschrieben:",
    u8"Installationen på %1 är inte fullständig: vissa filer eller mappar kunde inte skrivas. "
    u8"Frigör utrymme på disken eller gör den skrivbar och kör Setup igen. Inte skrivet:",
    u8"Установка на %1 не завершена: некоторые файлы или папки не удалось записать. "
    u8"Освободите место на диске или разрешите запись и запустите Setup снова. Не записано:",
};

// The command stays as it must be typed, on a line of its own.
const Texts adapter = {
    u8"Linux: USB sériový adaptér přístroje. Je-li nainstalován balíček KXT Generator, jeho "
    u8"pravidlo udev dovolí adaptér otevřít uživateli přihlášenému u tohoto počítače a není třeba "
    u8"nic dělat. Jinak se přidejte do skupiny dialout:\n\n"
    u8"    sudo usermod -aG dialout $USER\n\n"
    u8"a potom se odhlaste a znovu přihlaste.",
    u8"Linux: the device's USB serial adapter. With the KXT Generator package installed, its "
    u8"udev rule lets the user logged in at this computer open the adapter: there is nothing to "
    u8"do. Otherwise join the group dialout:\n\n"
    u8"    sudo usermod -aG dialout $USER\n\n"
    u8"then log out and log in again.",
    u8"Linux: der USB-Seriell-Adapter des Geräts. Ist das Paket KXT Generator installiert, "
    u8"erlaubt seine udev-Regel dem an diesem Computer angemeldeten Benutzer, den Adapter zu "
    u8"öffnen: Es ist nichts zu tun. Andernfalls treten Sie der Gruppe dialout bei:\n\n"
    u8"    sudo usermod -aG dialout $USER\n\n"
    u8"und melden sich danach ab und wieder an.",
    u8"Linux: enhetens USB-seriella adapter. När paketet KXT Generator är installerat låter "
    u8"dess udev-regel användaren som är inloggad vid den här datorn öppna adaptern: inget "
    u8"behöver göras. Annars gå med i gruppen dialout:\n\n"
    u8"    sudo usermod -aG dialout $USER\n\n"
    u8"och logga sedan ut och in igen.",
    u8"Linux: USB-адаптер последовательного порта прибора. Если установлен пакет KXT Generator, "
    u8"его правило udev позволяет пользователю, вошедшему в систему на этом компьютере, открыть "
    u8"адаптер: ничего делать не нужно. Иначе вступите в группу dialout:\n\n"
    u8"    sudo usermod -aG dialout $USER\n\n"
    u8"затем выйдите из системы и войдите снова.",
};

const Texts windowsAdapter = {
    u8"KXT Generator: USB adaptér přístroje ve Windows\r\n\r\n"
    u8"1. Připojte přístroj kabelem USB a počkejte chvíli: Windows najde ovladač adaptéru samy, "
    u8"většinou přes Windows Update.\r\n"
    u8"2. Otevřete Správce zařízení (pravým tlačítkem na Start) a rozbalte \"Porty (COM a LPT)\". "
    u8"Adaptér je tam jako \"USB-SERIAL CH340 (COMn)\" nebo podobně.\r\n"
    u8"3. Číslo n zadejte v programu KXT GENER v nastavení (ozubené kolo) jako číslo portu.\r\n\r\n"
    u8"Když se žádný port COM neobjeví: zkuste jiný kabel a jinou zásuvku USB; v Nastavení > "
    u8"Windows Update > Upřesnit možnosti > Volitelné aktualizace nainstalujte nabízený ovladač "
    u8"USB-sériového adaptéru; je-li zařízení ve Správci zařízení se žlutým vykřičníkem, zvolte "
    u8"na něm Aktualizovat ovladač > Vyhledat ovladače automaticky.\r\n",
    u8"KXT Generator: the device's USB adapter under Windows\r\n\r\n"
    u8"1. Plug the device in with its USB cable and wait a moment: Windows finds the adapter's "
    u8"driver itself, usually through Windows Update.\r\n"
    u8"2. Open Device Manager (right-click Start) and expand \"Ports (COM & LPT)\". The adapter "
    u8"is listed there as \"USB-SERIAL CH340 (COMn)\" or similar.\r\n"
    u8"3. Enter the number n as the port number in KXT GENER's settings (the gear button).\r\n\r\n"
    u8"When no COM port appears: try another cable and another USB socket; in Settings > Windows "
    u8"Update > Advanced options > Optional updates, install the USB serial adapter driver on "
    u8"offer; when Device Manager shows the device with a yellow exclamation mark, choose Update "
    u8"driver > Search automatically for drivers on it.\r\n",
    u8"KXT Generator: der USB-Adapter des Geräts unter Windows\r\n\r\n"
    u8"1. Schließen Sie das Gerät mit seinem USB-Kabel an und warten Sie einen Moment: Windows "
    u8"findet den Treiber des Adapters selbst, meist über Windows Update.\r\n"
    u8"2. Öffnen Sie den Geräte-Manager (Rechtsklick auf Start) und klappen Sie \"Anschlüsse "
    u8"(COM & LPT)\" auf. Der Adapter steht dort als \"USB-SERIAL CH340 (COMn)\" oder "
    u8"ähnlich.\r\n"
    u8"3. Tragen Sie die Zahl n in den Einstellungen von KXT GENER (Zahnrad) als Portnummer "
    u8"ein.\r\n\r\n"
    u8"Wenn kein COM-Anschluss erscheint: Versuchen Sie ein anderes Kabel und eine andere "
    u8"USB-Buchse; installieren Sie unter Einstellungen > Windows Update > Erweiterte Optionen > "
    u8"Optionale Updates den angebotenen Treiber für den USB-Seriell-Adapter; zeigt der "
    u8"Geräte-Manager das Gerät mit einem gelben Ausrufezeichen, wählen Sie dort Treiber "
    u8"aktualisieren > Automatisch nach Treibern suchen.\r\n",
    u8"KXT Generator: enhetens USB-adapter i Windows\r\n\r\n"
    u8"1. Anslut enheten med USB-kabeln och vänta en stund: Windows hittar adapterns drivrutin "
    u8"själv, oftast via Windows Update.\r\n"
    u8"2. Öppna Enhetshanteraren (högerklicka på Start) och fäll ut \"Portar (COM och LPT)\". "
    u8"Adaptern står där som \"USB-SERIAL CH340 (COMn)\" eller liknande.\r\n"
    u8"3. Ange talet n som portnummer i KXT GENERs inställningar (kugghjulet).\r\n\r\n"
    u8"Om ingen COM-port visas: prova en annan kabel och ett annat USB-uttag; installera den "
    u8"erbjudna drivrutinen för USB-seriell adapter under Inställningar > Windows Update > "
    u8"Avancerade alternativ > Valfria uppdateringar; visar Enhetshanteraren enheten med ett gult "
    u8"utropstecken, välj Uppdatera drivrutin > Sök automatiskt efter drivrutiner på den.\r\n",
    u8"KXT Generator: USB-адаптер прибора в Windows\r\n\r\n"
    u8"1. Подключите прибор кабелем USB и подождите немного: Windows сама найдёт драйвер "
    u8"адаптера, обычно через Центр обновления Windows.\r\n"
    u8"2. Откройте Диспетчер устройств (правой кнопкой по «Пуск») и разверните «Порты (COM и "
    u8"LPT)». Адаптер указан там как «USB-SERIAL CH340 (COMn)» или похоже.\r\n"
    u8"3. Введите число n как номер порта в настройках KXT GENER (шестерёнка).\r\n\r\n"
    u8"Если порт COM не появляется: попробуйте другой кабель и другое гнездо USB; в Параметры > "
    u8"Центр обновления Windows > Дополнительные параметры > Необязательные обновления "
    u8"установите предложенный драйвер USB-адаптера последовательного порта; если Диспетчер "
    u8"устройств показывает устройство с жёлтым восклицательным знаком, выберите на нём "
    u8"Обновить драйвер > Автоматический поиск драйверов.\r\n",
};

// In C++20 char8_t is a type of its own, so the pointer is cast to the char pointer used here. The
// bytes are not changed, and the text is read up to its terminating zero.
QString fromUtf8(const char8_t *text) {
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

} // namespace

// Any value other than the first two gives the incomplete message, so a new SetupText needs its
// own branch here. The array is bound by reference, which avoids copying it.
QString setupText(SetupText text, int languagem, const QString &folder) {
    const Texts &texts = text == SetupText::NotAMedium         ? notAMedium
                         : text == SetupText::NoSettingsFolder ? noSettingsFolder
                                                               : incomplete;
    // Whoever reads this must learn why nothing was installed: English when in doubt.
    const int language = languagem >= 0 && languagem < languageCount ? languagem : 1;
    // The index is within the array because of the range check above: 4 gives Russian, while -1 or
    // 5 gives English. The folder is inserted in a single pass, so a percent sign in its name is
    // not taken for another placeholder.
    return fromUtf8(texts[std::size_t(language)]).arg(folder);
}

// Uses the same fallback to English as setupText but fills nothing in, as this text has no %1.
// $USER stays as written, for the shell to expand when the command is typed.
QString adapterNote(int languagem) {
    const int language = languagem >= 0 && languagem < languageCount ? languagem : 1;
    return fromUtf8(adapter[std::size_t(language)]);
}

QString windowsAdapterNote(int languagem) {
    const int language = languagem >= 0 && languagem < languageCount ? languagem : 1;
    return fromUtf8(windowsAdapter[std::size_t(language)]);
}

// Builds the message from the drive's heading, a blank line and one line per failure, in the order
// given.
QString incompleteText(int languagem, const QString &driveC, const QStringList &failures) {
    // This line break and the one in front of each failure together make the blank line. The drive
    // is filled in before the failures are appended, so a "%1" inside a file name stays untouched.
    QString text = setupText(SetupText::Incomplete, languagem, driveC) + QLatin1Char('\n');
    // mid stops at the end of a shorter list, so fewer failures than the limit need no special
    // case.
    for (const QString &failure : failures.mid(0, failuresListed))
        text += QLatin1Char('\n') + failure;
    // The count alone needs no language.
    if (failures.size() > failuresListed)
        text += QStringLiteral("\n… (+%1)").arg(failures.size() - failuresListed);
    return text;
}

// A text the installer lacks is simply empty.
QString FATisk(int id, int languagem) {
    // The table has ids 1, 3 and 433; asking for 2, for instance, yields the empty string passed
    // as the last argument. A new row must go in at its place by id, or the assertion below the
    // table stops the build.
    return platform::lookUpText(table, id, languagem, QString());
}

} // namespace setup

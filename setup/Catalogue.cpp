#include "Catalogue.h"

#include <array>

namespace setup {

namespace {

constexpr int languageCount = 5;

struct Entry {
    int id;
    std::array<const char8_t *, languageCount> text;
};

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

} // namespace

QString FATisk(int id, int languagem) {
    if (languagem < 0 || languagem >= languageCount) return {};
    for (const Entry &entry : table)
        if (entry.id == id) {
            const char8_t *text = entry.text[std::size_t(languagem)];
            return QString::fromUtf8(reinterpret_cast<const char *>(text));
        }
    return {};
}

} // namespace setup

/*
 * Builds the program a wish is played as, names the files wishes are kept in, and decides whether
 * a wish can be confirmed. Nothing is remembered between calls; only the caller's random generator
 * moves on.
 */
#include "wishes/Wish.h"

#include "platform/Texts.h"
#include "shell/Settings.h"

namespace wishes {

QStringList wishProgram(QRandomGenerator &random) {
    QStringList lines{QStringLiteral("[QQKXT W]")};
    for (int line = 0; line < 3; ++line) {
        // bounded(10) gives 0 to 9, so a draw of 0 means 7 minutes and 9 means 16; the three lines
        // together last 21 to 48.
        const int minutes = random.bounded(10) + 7;
        lines << QStringLiteral("KXT W\t\t10.000\t0\tHz\t0\t%1\t0").arg(minutes);
    }
    lines << QStringLiteral("[STOP]");
    return lines;
}

QString memoryFile(int n) {
    return shell::settingsFile(QStringLiteral("WMemory%1.txt").arg(n));
}

QString playedWishFile() {
    return shell::settingsFile(QStringLiteral("WischesMe.txt"));
}

QString playedWishNotSavedText(const std::exception &error) {
    return platform::text(platform::TextId::WishNotKept).arg(QString::fromUtf8(error.what()));
}

bool canConfirm(const ClientShown &client, const QString &wishText) {
    for (const QString *field : {&client.Jmeno, &client.Prijmeni, &client.Datum_naroz_den,
                                 &client.Datum_naroz_mesic, &client.Datum_naroz_rok})
        if (field->isEmpty()) return false;
    for (const QString *date :
         {&client.Datum_naroz_den, &client.Datum_naroz_mesic, &client.Datum_naroz_rok})
        if (*date == QLatin1String("88")) return false;
    // Only the text before the first line break counts: "abcd" is refused and "abcde" passes,
    // whatever follows below.
    const QString firstLine = wishText.section(QLatin1Char('\n'), 0, 0);
    return firstLine.size() > 4;
}

} // namespace wishes

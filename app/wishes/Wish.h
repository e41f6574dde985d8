#pragma once
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <exception>

// A wish is played as a small generated program in generator mode; six memories keep wishes.
namespace wishes {

// The program played for a wish: a Zrtrin heading, three lines of 10 Hz for 7 to 16 whole
// minutes each (drawn anew per line), and the closing heading.
QStringList wishProgram(QRandomGenerator &random);

// C:\WooKxDaz9\WMemory<n>.txt for memory n (1 to 6).
QString memoryFile(int n);
constexpr int memoryCount = 6;

// The wish being played, saved when a wish run starts.
QString playedWishFile();
// What the user is told when that save failed (`error` names the file and the reason): the
// wish plays all the same.
QString playedWishNotSavedText(const std::exception &error);

// Whether a wish can be confirmed: a client with a real birth date (no field empty or "88")
// and a first wish line of more than four characters.
struct ClientShown {
    QString Jmeno, Prijmeni, Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok;
};
bool canConfirm(const ClientShown &client, const QString &wishText);

} // namespace wishes

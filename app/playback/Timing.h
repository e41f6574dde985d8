#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <exception>

// Durations of programs and files, and the lines of the client protocol.
namespace playback {

// Seconds as hours ":" minutes ":" seconds without leading zeros: 3725 -> "1:2:5".
QString CasPrevod(qint32 seconds);

// Seconds as h:mm:ss ("0:03:30", "25:00:00"): the one form of the durations we show beside the
// program's own CasPrevod texts (how long a run really takes, the time left of a play).
QString clockText(qint64 seconds);

// Block total in seconds over the data lines. The time fields are fields 6-8 of each line, cut
// as the line parser cuts them; an empty one repeats the previous line's value, starting from
// CasH/CasM/CasS as given (the window's shared variables), which the function leaves at the last
// line's values. Throws platform::IoError on a field that is not a whole number.
qint32 blockSeconds(const QStringList &dataLines, qint32 &CasH, qint32 &CasM, qint32 &CasS);
// Eight spaces and CasPrevod.
QString blockTotalText(qint32 seconds);

// File total in days over every line without '[': the same fields, but an empty one counts 0.
// Throws platform::IoError.
double fileTotalDays(const QStringList &lines);
// "   <days> D + <time of day>" from one day on, else eight spaces and the time of day, written
// with `longTimeFormat` in `locale`. The total is rounded to whole seconds first (every line
// adds whole seconds), so a sum of exactly 24 h is one day and midnight despite the double.
// A time-zone part of the format is dropped: a duration has none.
QString fileTotalText(double days, const QString &longTimeFormat,
                      const QLocale &locale = QLocale());

// A QLocale time format without its time-zone part ('t' outside quotes, with the blanks before
// it): QLocale's long formats carry one, the system's time text never did.
QString withoutTimeZone(const QString &timeFormat);

// Protocol lines.
inline const QString protocolRule = QString(43, QLatin1Char('_'));
// The client fields of the protocol header, in the order of its lines.
struct ProtocolClient {
    QString Jmeno, Prijmeni, JmenoFix;
    QString Datum_naroz_den, Datum_naroz_mesic, Datum_naroz_rok;
    QString Bydliste1, Bydliste2;
    QString Poznamka1, Poznamka2;
    QString Telefon;
    QString Email;
};
// The seven header lines of a new protocol file; `birthCaption` is message 150.
QStringList protocolHeader(const ProtocolClient &client, const QString &birthCaption);
// "KXT Virir:  " + date + " " + time (the time format without its time-zone part).
QString protocolStartLine(const QDateTime &now, const QString &shortDateFormat,
                          const QString &longTimeFormat, const QLocale &locale = QLocale());
// CasPrevod(seconds) + " " + the heading row of MemoPlayShow.
QString protocolProgramLine(qint32 seconds, const QString &headingRow);

// What the user is told when a run's entry does not reach the client's protocol file
// `protocol`: that file named, then the failed save's own text (file, reason, what to do).
QString protocolNotRecordedText(const QString &protocol, const std::exception &error);

} // namespace playback

/*
 * Turns the time fields of program lines into durations and builds the texts of the client
 * protocol. blockSeconds sums one block in wrapping 32-bit seconds, which CasPrevod renders;
 * fileTotalDays sums a whole file in fractions of a day, which fileTotalText rounds back to
 * seconds and splits into days and time of day. Nothing is stored here: the only values that pass
 * from one call to the next are the three time variables blockSeconds takes by reference.
 */
#include "playback/Timing.h"

#include "platform/Files.h"
#include "platform/Texts.h"
#include "playback/ProgramFile.h"

#include <QTime>

#include <cmath>

namespace playback {

namespace {

constexpr qint64 secondsPerDay = 86400;

// Wraps like the 32-bit arithmetic of the window's variables.
qint32 lineSeconds(qint32 h, qint32 m, qint32 s) {
    return qint32(quint32(h) * 3600u + quint32(m) * 60u + quint32(s));
}

} // namespace

// Division and remainder keep the sign, so a total that has wrapped below zero shows a minus in
// each nonzero part: -3725 gives "-1:-2:-5".
QString CasPrevod(qint32 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60)
        .arg(seconds % 60);
}

QString clockText(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint32 blockSeconds(const QStringList &dataLines, qint32 &CasH, qint32 &CasM, qint32 &CasS) {
    quint32 total = 0;
    for (const QString &line : dataLines) {
        const auto f = playback::cutFields(line);
        // Values carry over from line to line: 1, 2, 3 followed by a line with only 10 in its
        // seconds field adds 3723 and then 3730. If a later field throws, the variables keep what
        // was assigned before it.
        if (!f[5].isEmpty()) CasH = playback::wholeNumber(f[5]);
        if (!f[6].isEmpty()) CasM = playback::wholeNumber(f[6]);
        if (!f[7].isEmpty()) CasS = playback::wholeNumber(f[7]);
        // Summed unsigned because overflow then wraps, while signed overflow would be undefined.
        total += quint32(lineSeconds(CasH, CasM, CasS));
    }
    return qint32(total);
}

QString blockTotalText(qint32 seconds) {
    return QString(8, QLatin1Char(' ')) + CasPrevod(seconds);
}

double fileTotalDays(const QStringList &lines) {
    double days = 0;
    for (const QString &line : lines) {
        if (playback::isHeading(line)) continue;
        const auto f = playback::cutFields(line);
        // Held in 64 bits so that the hours times 3600 do not wrap here as they do in lineSeconds.
        const qint64 h = f[5].isEmpty() ? 0 : playback::wholeNumber(f[5]);
        const qint64 m = f[6].isEmpty() ? 0 : playback::wholeNumber(f[6]);
        const qint64 s = f[7].isEmpty() ? 0 : playback::wholeNumber(f[7]);
        days += double(h * 3600 + m * 60 + s) / double(secondsPerDay);
    }
    return days;
}

QString withoutTimeZone(const QString &timeFormat) {
    QString result;
    result.reserve(timeFormat.size());
    bool quoted = false;
    for (const QChar c : timeFormat) {
        // A doubled quote flips the flag twice and so leaves the quoting state as it was.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            // "H:mm:ss t" becomes "H:mm:ss"; without this the blank before the zone would stay
            // behind whenever more text follows.
            while (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
            continue;
        }
        result.append(c);
    }
    return result.trimmed();
}

QString fileTotalText(double days, const QString &longTimeFormat, const QLocale &locale) {
    const qint64 total = std::llround(days * double(secondsPerDay));
    // Like the system's time text, a negative total shows the magnitude of its time of day.
    const qint64 ofDay = total < 0 ? (-total) % secondsPerDay : total % secondsPerDay;
    // ofDay is at most 86399, so the milliseconds fit an int.
    const QString time = locale.toString(QTime::fromMSecsSinceStartOfDay(int(ofDay * 1000)),
                                         withoutTimeZone(longTimeFormat));
    // 1.5 days are 129600 seconds, shown as 1 D and noon. Negative totals never get a day count.
    if (total >= secondsPerDay)
        return QStringLiteral("   %1 D + %2").arg(total / secondsPerDay).arg(time);
    return QString(8, QLatin1Char(' ')) + time;
}

QStringList protocolHeader(const ProtocolClient &c, const QString &birthCaption) {
    const QChar space = QLatin1Char(' ');
    const QChar dot = QLatin1Char('.');
    return {
        c.Jmeno + space + c.Prijmeni + space + c.JmenoFix,
        birthCaption + c.Datum_naroz_den + dot + c.Datum_naroz_mesic + dot + c.Datum_naroz_rok,
        c.Bydliste1 + space + c.Bydliste2,
        c.Poznamka1 + space + c.Poznamka2,
        c.Telefon,
        c.Email,
        protocolRule,
    };
}

QString protocolStartLine(const QDateTime &now, const QString &shortDateFormat,
                          const QString &longTimeFormat, const QLocale &locale) {
    return QStringLiteral("KXT Virir:  ") + locale.toString(now.date(), shortDateFormat) +
           QLatin1Char(' ') + locale.toString(now.time(), withoutTimeZone(longTimeFormat));
}

QString protocolProgramLine(qint32 seconds, const QString &headingRow) {
    return CasPrevod(seconds) + QLatin1Char(' ') + headingRow;
}

QString protocolNotRecordedText(const QString &protocol, const std::exception &error) {
    // The error text is appended after arg has run, so a percent sign in it cannot be taken for a
    // placeholder.
    return platform::text(platform::TextId::RunNotRecorded).arg(protocol) + QStringLiteral("\n\n") +
           platform::failedSaveText(error);
}

} // namespace playback

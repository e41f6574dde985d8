#include "platform/TimeScale.h"

#include "platform/CommandLine.h"
#include "platform/Texts.h"
#include "platform/Translations.h"

#include <QByteArray>
#include <QLocale>

#include <cmath>

namespace platform {

std::optional<double> timeScaleSetting() {
    const QByteArray text = qgetenv("ZRT_TIME_SCALE");
    if (text.isEmpty()) return 1.0;
    // The C locale's number: "0.05" whatever the user's locale writes, and never "nan",
    // "inf", hexadecimal or blanks, which strtod would take.
    bool ok = false;
    const double value = QLocale::c().toDouble(QString::fromLatin1(text), &ok);
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            ok = false;
    if (!ok || !std::isfinite(value) || value < leastTimeScale || value > greatestTimeScale)
        return std::nullopt;
    return value;
}

QString timeScaleProblem(const QString &program, int language) {
    if (timeScaleSetting()) return {};
    return text(TextId::BadTimeScale, language)
        .arg(program, printable(qEnvironmentVariable("ZRT_TIME_SCALE")),
             QString::number(leastTimeScale), QString::number(greatestTimeScale));
}

} // namespace platform

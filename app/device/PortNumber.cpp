/*
 * Classifies a typed port number by length and characters alone.
 */
#include "device/PortNumber.h"

namespace device {

PortNumberText checkPortNumberText(const QString &text, const QString &serviceCode) {
    // Compared first, so a service code that also looks like a port number, or breaks its rules,
    // still counts as the code.
    if (text == serviceCode) return PortNumberText::ServiceCode;
    if (text.isEmpty()) return PortNumberText::Empty;
    if (text.size() > 2) return PortNumberText::Invalid;
    const QChar first = text.at(0);
    if (first < QLatin1Char('1') || first > QLatin1Char('9')) return PortNumberText::Invalid;
    if (text.size() == 2) {
        const QChar second = text.at(1);
        if (second < QLatin1Char('0') || second > QLatin1Char('9')) return PortNumberText::Invalid;
    }
    return PortNumberText::Valid;
}

} // namespace device

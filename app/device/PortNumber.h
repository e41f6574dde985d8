#pragma once
#include <QString>

namespace device {

// The text that, typed as the port number, reveals the service button instead.
inline const QString serviceCode = QStringLiteral("7316");

enum class PortNumberText { ServiceCode, Empty, Valid, Invalid };

// A port number as typed: one or two characters, the first a digit 1-9, the second (if
// any) a digit 0-9. An empty text is allowed (saving it forgets the number).
PortNumberText checkPortNumberText(const QString &text);

} // namespace device

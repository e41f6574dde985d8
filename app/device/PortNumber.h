#pragma once
#include <QString>

namespace device {

enum class PortNumberText { ServiceCode, Empty, Valid, Invalid };

// A port number as typed: one or two characters, the first a digit 1-9, the second (if
// any) a digit 0-9. An empty text is allowed (saving it forgets the number). The service
// code reveals the service button instead.
PortNumberText checkPortNumberText(const QString &text, const QString &serviceCode);

} // namespace device

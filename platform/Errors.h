#pragma once
#include <stdexcept>
#include <string>

namespace host {

// The one error class the application-wide hook reports: the serial link failed.
class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that is missing where it is required, cannot be read or written, or holds
// something other than what its reader expects.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown out of a wait once the program is leaving, so that every handler that was
// waiting unwinds without touching the device again. Never reported.
class Leaving : public std::exception {
public:
    const char *what() const noexcept override { return "the program is leaving"; }
};

} // namespace host

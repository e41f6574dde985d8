#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// The one error class the application-wide hook reports: the serial link failed.
// `details` says, for a person, why the port failed and what to do about it.
class PortError : public std::runtime_error {
public:
    explicit PortError(const std::string &what, std::string details = {})
        : std::runtime_error(what), m_details(std::move(details)) {}
    const std::string &details() const { return m_details; }

private:
    std::string m_details;
};

// The device is another program's now (its claim, platform/DeviceClaim): nothing was sent.
// Not the port's fault: whoever meets it tells the user and goes on.
class DeviceClaimed : public PortError {
public:
    using PortError::PortError;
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

} // namespace platform

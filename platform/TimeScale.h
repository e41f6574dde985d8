#pragma once
#include <QString>

#include <optional>

// The one factor every interval of the programs passes through, $ZRT_TIME_SCALE, so that tests
// and demos run the same sequences faster (or slower, to watch them).
namespace platform {

// Below the least scale the silence kept after a command's last byte has left (the 0.3 s
// settle pause; 3 ms at 0.01, besides the 1 s wait that the line's sending overlaps) would
// fall under the few milliseconds by which the device tells two commands apart: they would
// merge. Above the greatest one a single pacing wait (3 s at most, nominal) lasts longer than
// five minutes, and soon a timer's interval could no longer hold it at all: a run would seem
// to hang.
inline constexpr double leastTimeScale = 0.01;
inline constexpr double greatestTimeScale = 100;

// The factor $ZRT_TIME_SCALE sets: 1 when it is unset or empty; nothing when it holds anything
// but a decimal number within the range.
std::optional<double> timeScaleSetting();

// Empty when $ZRT_TIME_SCALE is usable; else the line that refuses it for `program`, in
// `language`.
QString timeScaleProblem(const QString &program, int language);

} // namespace platform

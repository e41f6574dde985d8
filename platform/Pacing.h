#pragma once
// How long the waits that pace the device last, in nominal milliseconds (before the time
// scale). The window's run and the player both wait them, and a run's real length is counted
// from them, so each is written once, here.
namespace platform {

// TimenZapsat1: after a line's first send, and each tick that sends nothing.
inline constexpr int commandWaitMs = 1000;
// Each of the two timers that make TimenZapsat (after a refresh, a sweep step, the run's light)
// and TimenZapsatPul (between two transactions of a pair).
inline constexpr int halfWaitMs = 500;
// TimenZapsatSTOP: around the run's end codes.
inline constexpr int stopWaitMs = 1500;
// The port's pause after it closes, before anyone may open it again.
inline constexpr int settlePauseMs = 300;
// The pause of play-all (and of a player's programs) before the next program begins.
inline constexpr int nextProgramPauseMs = 500;

} // namespace platform

#include "playback/RunState.h"

namespace playback {

namespace {

constexpr RunStep stay(RunPhase phase, RunMeaning meaning = RunMeaning::Ignore) {
    return {phase, meaning};
}

// A light switch means the switch with the stand-by light while no run plays (also in
// play-all's pause between two programs, whose next run waits for the port), the switch
// inside a pause of the run while the lines play, and waits in the phases between: clicked
// while a run's end goes out, it must not send the run's light after the end.
RunStep lightSwitch(RunPhase phase) {
    switch (phase) {
    case RunPhase::Idle:
    case RunPhase::Next:
        return stay(phase, RunMeaning::Switch);
    case RunPhase::Playing:
    case RunPhase::Paused:
        return stay(phase, RunMeaning::SwitchDuringRun);
    case RunPhase::Leaving:
        return stay(phase);
    default:
        return stay(phase, RunMeaning::WaitTurn);
    }
}

} // namespace

RunStep runStep(RunPhase phase, RunInput input, bool playAll) {
    using P = RunPhase;
    using I = RunInput;
    using M = RunMeaning;
    if (input == I::LightSwitch) return lightSwitch(phase);
    if (input == I::Leave) return phase == P::Leaving ? stay(phase) : RunStep{P::Leaving, M::Leave};
    switch (phase) {
    case P::Idle:
        if (input == I::Play) return {P::Starting, M::Start};
        if (input == I::Select) return stay(phase, M::Choose);
        break;
    case P::Starting:
        if (input == I::Stop) return {P::Stopping, M::StopRun};
        if (input == I::LinesBegin) return {P::Playing, M::Advance};
        break;
    case P::Playing:
        if (input == I::Pause) return {P::Paused, M::PauseRun};
        if (input == I::Stop) return {P::Stopping, M::StopRun};
        if (input == I::LinesOver) return {P::Stopping, M::Advance};
        break;
    case P::Paused:
        if (input == I::Pause) return {P::Playing, M::Resume};
        if (input == I::Stop) return {P::Stopping, M::StopRun};
        // A last line of no duration has no tick to hold in.
        if (input == I::LinesOver) return {P::Stopping, M::Advance};
        break;
    case P::Stopping:
        // A start stopped early still gets to the end of its start, then plays no line.
        if (input == I::LinesBegin || input == I::LinesOver) return stay(phase, M::Advance);
        if (input == I::EndHeard) return {P::Ending, M::Advance};
        break;
    case P::Ending:
        if (input == I::Stop && playAll) return stay(phase, M::StopPlayAll);
        if (input == I::Continue) return {P::Next, M::Advance};
        if (input == I::Ended) return {P::Idle, M::Advance};
        break;
    case P::Next:
        if (input == I::NextProgram) return {P::Starting, M::Start};
        if (input == I::Stop) return {P::Idle, M::StopPlayAll};
        if (input == I::Ended) return {P::Idle, M::Advance};
        break;
    case P::Leaving:
        break;
    }
    return stay(phase);
}

RunControls runControls(RunPhase phase, bool playAll, bool programChosen) {
    RunControls c;
    switch (phase) {
    case RunPhase::Idle:
        c.play = programChosen;
        c.idle = c.listChooses = true;
        break;
    case RunPhase::Starting:
        c.stop = c.runSwitches = true;
        break;
    case RunPhase::Playing:
    case RunPhase::Paused:
        c.pause = c.stop = c.runSwitches = true;
        c.pauseShowsResume = phase == RunPhase::Paused;
        break;
    case RunPhase::Stopping:
        c.runSwitches = true;
        break;
    case RunPhase::Ending:
    case RunPhase::Next:
        // Play-all is one activity: Stop ends it, also between two programs.
        c.stop = playAll;
        break;
    case RunPhase::Leaving:
        break;
    }
    return c;
}

RunMeaning RunState::take(RunInput input, bool playAll) {
    const RunStep step = runStep(m_phase, input, playAll);
    if (step.meaning == RunMeaning::Ignore || step.meaning == RunMeaning::WaitTurn)
        return step.meaning;
    if (step.meaning == RunMeaning::Start) {
        m_stopped = false;
        m_endGoingOut = false;
        m_endCodesSent = 0;
    }
    if (step.meaning == RunMeaning::StopRun || step.meaning == RunMeaning::StopPlayAll)
        m_stopped = true;
    m_phase = step.next;
    return step.meaning;
}

bool RunState::stopping() const {
    return m_phase != RunPhase::Starting && m_phase != RunPhase::Playing &&
           m_phase != RunPhase::Paused;
}

bool RunState::deviceInRun() const {
    return m_phase == RunPhase::Starting || m_phase == RunPhase::Playing ||
           m_phase == RunPhase::Paused || m_phase == RunPhase::Stopping;
}

void RunState::endGoesOut() {
    if (m_phase == RunPhase::Stopping) m_endGoingOut = true;
}

void RunState::commandSent() {
    if (m_endGoingOut && m_phase == RunPhase::Stopping) ++m_endCodesSent;
}

qsizetype RunState::endCodesHeard() const {
    return deviceInRun() ? m_endCodesSent : -1;
}

const char *phaseName(RunPhase phase) {
    switch (phase) {
    case RunPhase::Idle:
        return "idle";
    case RunPhase::Starting:
        return "starting";
    case RunPhase::Playing:
        return "playing";
    case RunPhase::Paused:
        return "paused";
    case RunPhase::Stopping:
        return "stopping";
    case RunPhase::Ending:
        return "ending";
    case RunPhase::Next:
        return "next";
    case RunPhase::Leaving:
        break;
    }
    return "leaving";
}

} // namespace playback

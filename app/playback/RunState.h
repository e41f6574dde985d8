#pragma once
// The run of the main window as one state. Every click and every step of the run asks it what
// it means now; the window's controls are derived from it in one place. Nested handlers (a
// click served inside a pacing wait) therefore never read half-changed flags: whatever the
// moment, a click either means something in the state the run is in, waits for a state in
// which it does, or means nothing.
#include <QtGlobal>

namespace playback {

enum class RunPhase {
    Idle,     // no run: a program may be chosen and played
    Starting, // Play taken: the run's light mode goes out, the protocol entry opens
    Playing,  // the lines play, a tick a second
    Paused,   // the tick loop only serves the window; the device keeps the last frequency
    Stopping, // no more lines: the run's end codes go out (after Stop or the last line)
    Ending,   // the device heard the end: the protocol entry closes, the window is restored
    Next,     // play-all waits its short pause before the next program
    Leaving,  // the program ends; nothing but the run's owed end codes reaches the device
};

// What can happen to a run: the user's clicks, and the steps of the run itself.
enum class RunInput {
    Play,        // Play, PlayVse or the wish program
    NextProgram, // play-all's pause is over and the next program begins
    Pause,       // Pause clicked
    Stop,        // Stop or StopVse clicked
    Select,      // an entry of the program list chosen
    LightSwitch, // one of the three light switches clicked
    LinesBegin,  // the start is sent and the protocol entry open: the lines begin
    LinesOver,   // the last line is over, or a stop check ended the lines
    EndHeard,    // the end codes have gone out
    Continue,    // the run's end is done and play-all goes on after its pause
    Ended,       // the run's end is done and nothing follows
    Leave,       // Konec, the window closed, a signal, the end of the session, a port error
};

// What an input means in the phase it arrives in.
enum class RunMeaning {
    Ignore,          // nothing happens
    Start,           // a run begins
    PauseRun,        // the tick loop holds at the end of its tick
    Resume,          // the tick loop goes on
    StopRun,         // nothing more of the run plays; its end follows
    StopPlayAll,     // the run already ended: play-all starts no further program
    Choose,          // the program list loads the chosen program
    Switch,          // the switch operation, with the stand-by light
    SwitchDuringRun, // the switch operation inside a pause of the run, with the run's light
    WaitTurn,        // asked again once the run is in a phase where it means something
    Advance,         // a step of the run: the phase moves on
    Leave,           // the program ends
};

struct RunStep {
    RunPhase next = RunPhase::Idle;
    RunMeaning meaning = RunMeaning::Ignore;
    friend bool operator==(const RunStep &, const RunStep &) = default;
};

// The transition table: what `input` means in `phase` and where it leads. `playAll` tells
// whether play-all still goes on (Stop after a run's end only ends play-all).
RunStep runStep(RunPhase phase, RunInput input, bool playAll);

// The enabled and visible state of the window's run controls in a phase.
struct RunControls {
    bool play = false;             // Play and PlayVse
    bool pause = false;            // Pause
    bool pauseShowsResume = false; // Pause captioned ">" (paused) rather than "||"
    bool stop = false;             // Stop and StopVse
    bool idle = false;             // Konec and what starts other work: Open, the client buttons ...
    bool runSwitches = false; // the light switches' run-time counterparts shown instead of them
    bool listChooses = false; // a click in the program list chooses a program
    friend bool operator==(const RunControls &, const RunControls &) = default;
};
// `programChosen`: an entry was chosen since the list was filled or the last run began.
RunControls runControls(RunPhase phase, bool playAll, bool programChosen);

// The run's state: its phase, whether the user stopped it, and how far its end has gone out.
class RunState {
public:
    RunPhase phase() const { return m_phase; }
    // What `input` means now; a meaning other than Ignore and WaitTurn takes the step.
    RunMeaning take(RunInput input, bool playAll);
    // What `input` would mean now, without taking it.
    RunMeaning meaning(RunInput input, bool playAll) const {
        return runStep(m_phase, input, playAll).meaning;
    }

    bool idle() const { return m_phase == RunPhase::Idle; }
    bool paused() const { return m_phase == RunPhase::Paused; }
    // No further line or tick of the run may play.
    bool stopping() const;
    // The device plays the run: its light is the run's light.
    bool deviceInRun() const;
    // The user stopped the run (or play-all after it): the program does not close after it.
    bool stoppedByUser() const { return m_stopped; }

    // The run's end codes begin to go out; every command sent from now on while the run is
    // stopping is one of them (a start stopped early still sends its light before).
    void endGoesOut();
    // A command went to the device.
    void commandSent();
    // How many of the run's end codes the device has heard, while it is owed the run's end
    // (from Play until the end codes are out); -1 when it is owed none. Asked before Leave.
    qsizetype endCodesHeard() const;

private:
    RunPhase m_phase = RunPhase::Idle;
    bool m_stopped = false;
    bool m_endGoingOut = false;
    qsizetype m_endCodesSent = 0;
};

// The phase's name, for logs and test output.
const char *phaseName(RunPhase phase);

} // namespace playback

// The run as one state: what each click and each step of a run means in each phase, where it
// leads, what the device is told because of it, and which controls answer in each phase.
#include "playback/RunState.h"

#include <QTest>

using playback::RunInput;
using playback::RunMeaning;
using playback::RunPhase;

// Registers the enum with Qt's meta-type system so that QTest::addColumn and QFETCH can carry it
// through a QVariant. The macro specialises a template, so it has to stand at global scope and
// before the first use of the type in a table.
Q_DECLARE_METATYPE(playback::RunPhase)
Q_DECLARE_METATYPE(playback::RunInput)
Q_DECLARE_METATYPE(playback::RunMeaning)

namespace {

// What the device hears because of a step, as a person would say it.
enum class Heard { Nothing, RunStart, RunEnd, StandbyLight, RunLight, Later };

// Turns a meaning into what the device should hear, independently of the state's own code.
// `owedEnd` matters to Leave alone. LinesOver is taken as Advance and so comes out as Nothing
// here, and inputInPhase() puts in the run's end for it.
Heard heardFor(RunMeaning meaning, bool owedEnd) {
    switch (meaning) {
    case RunMeaning::Start:
        return Heard::RunStart;
    case RunMeaning::StopRun:
        return Heard::RunEnd;
    case RunMeaning::Switch:
        return Heard::StandbyLight;
    case RunMeaning::SwitchDuringRun:
        return Heard::RunLight;
    case RunMeaning::WaitTurn:
        return Heard::Later;
    // Leaving sends the end codes only while a run still owes them: from Playing it gives RunEnd,
    // from Idle or after EndHeard it gives Nothing.
    case RunMeaning::Leave:
        return owedEnd ? Heard::RunEnd : Heard::Nothing;
    // Choose, PauseRun, Resume, StopPlayAll, Advance and Ignore all land here. A meaning added
    // later would also count as silent until it gets its own case.
    default:
        return Heard::Nothing;
    }
}

// Brings a state into `phase` the way a run gets there.
playback::RunState stateIn(RunPhase phase) {
    playback::RunState state;
    // The meanings returned by take() are dropped here, so a step that no longer leads on goes
    // unnoticed until inputInPhase() compares the phase it got with the one it asked for. Play-all
    // is on for the whole way, as in the table's row where Continue leads from Ending to Next.
    const auto go = [&state](std::initializer_list<RunInput> inputs) {
        for (RunInput input : inputs)
            state.take(input, true);
    };
    // From Starting to Next each way repeats the one before it and adds a step, except that
    // Stopping is reached by LinesOver and not by Pause. A changed transition early in the chain
    // therefore breaks the setup of the later phases too.
    switch (phase) {
    case RunPhase::Idle:
        break;
    case RunPhase::Starting:
        go({RunInput::Play});
        break;
    case RunPhase::Playing:
        go({RunInput::Play, RunInput::LinesBegin});
        break;
    case RunPhase::Paused:
        go({RunInput::Play, RunInput::LinesBegin, RunInput::Pause});
        break;
    case RunPhase::Stopping:
        go({RunInput::Play, RunInput::LinesBegin, RunInput::LinesOver});
        break;
    case RunPhase::Ending:
        go({RunInput::Play, RunInput::LinesBegin, RunInput::LinesOver, RunInput::EndHeard});
        break;
    case RunPhase::Next:
        go({RunInput::Play, RunInput::LinesBegin, RunInput::LinesOver, RunInput::EndHeard,
            RunInput::Continue});
        break;
    // Reached straight from Idle, so this state has left without a run ever having started.
    case RunPhase::Leaving:
        go({RunInput::Leave});
        break;
    }
    return state;
}

} // namespace

// Has to follow the enum and stay outside the unnamed namespace, because the template it
// specialises is Qt's global one. The enum's name is still visible here.
Q_DECLARE_METATYPE(Heard)

class RunStateTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by name: the slot ending in `_data` fills the rows for
    // the slot without the suffix. Renaming one without the other leaves the test without its
    // columns.
    void inputInPhase_data();
    void inputInPhase();
    void controlsOfEachPhase_data();
    void controlsOfEachPhase();
    void endOwedOnLeaving_data();
    void endOwedOnLeaving();
    void stoppedByTheUser();
};

// One row for each phase and input pair under test: what goes in, then the phase, the meaning and
// the sound expected. `playAll` goes only with the input being tested, since stateIn() always gets
// to the phase with play-all on.
void RunStateTest::inputInPhase_data() {
    QTest::addColumn<RunPhase>("phase");
    QTest::addColumn<RunInput>("input");
    QTest::addColumn<bool>("playAll");
    QTest::addColumn<RunPhase>("next");
    QTest::addColumn<RunMeaning>("meaning");
    QTest::addColumn<Heard>("heard");
    using P = RunPhase;
    using I = RunInput;
    using M = RunMeaning;
    // The distinct enum types of the parameters let the compiler catch most columns given in the
    // wrong order. Only the two phases, before and after, could be swapped unnoticed.
    const auto row = [](const char *name, P phase, I input, bool playAll, P next, M meaning,
                        Heard heard) {
        QTest::newRow(name) << phase << input << playAll << next << meaning << heard;
    };
    // Idle: Play starts, the list chooses, a switch sends the stand-by light; nothing else.
    row("idle: Play starts a run", P::Idle, I::Play, false, P::Starting, M::Start, Heard::RunStart);
    row("idle: the list chooses", P::Idle, I::Select, false, P::Idle, M::Choose, Heard::Nothing);
    row("idle: a switch, stand-by light", P::Idle, I::LightSwitch, false, P::Idle, M::Switch,
        Heard::StandbyLight);
    row("idle: Pause means nothing", P::Idle, I::Pause, false, P::Idle, M::Ignore, Heard::Nothing);
    row("idle: Stop means nothing", P::Idle, I::Stop, false, P::Idle, M::Ignore, Heard::Nothing);
    // The next-program tick starts a run from Next alone. One that arrives after play-all has
    // returned to Idle must not start anything.
    row("idle: a stale play-all tick", P::Idle, I::NextProgram, false, P::Idle, M::Ignore,
        Heard::Nothing);
    row("idle: leaving tells the device nothing", P::Idle, I::Leave, false, P::Leaving, M::Leave,
        Heard::Nothing);
    // Starting: only Stop and the start's own end answer; a switch waits for the lines.
    row("starting: a second Play", P::Starting, I::Play, false, P::Starting, M::Ignore,
        Heard::Nothing);
    row("starting: Pause before the lines", P::Starting, I::Pause, false, P::Starting, M::Ignore,
        Heard::Nothing);
    // The device has to hear the end even though no line has begun, because the start itself may
    // already have sent the run light.
    row("starting: Stop", P::Starting, I::Stop, true, P::Stopping, M::StopRun, Heard::RunEnd);
    row("starting: the list", P::Starting, I::Select, false, P::Starting, M::Ignore,
        Heard::Nothing);
    row("starting: a switch waits", P::Starting, I::LightSwitch, false, P::Starting, M::WaitTurn,
        Heard::Later);
    row("starting: the lines begin", P::Starting, I::LinesBegin, false, P::Playing, M::Advance,
        Heard::Nothing);
    row("starting: leaving ends the run", P::Starting, I::Leave, false, P::Leaving, M::Leave,
        Heard::RunEnd);
    // Playing and paused.
    row("playing: Pause", P::Playing, I::Pause, false, P::Paused, M::PauseRun, Heard::Nothing);
    row("playing: Stop", P::Playing, I::Stop, false, P::Stopping, M::StopRun, Heard::RunEnd);
    row("playing: Play", P::Playing, I::Play, false, P::Playing, M::Ignore, Heard::Nothing);
    row("playing: the list", P::Playing, I::Select, false, P::Playing, M::Ignore, Heard::Nothing);
    row("playing: a switch inside a pause", P::Playing, I::LightSwitch, false, P::Playing,
        M::SwitchDuringRun, Heard::RunLight);
    // The meaning is only Advance, yet the end goes out: a run that finishes by itself passes
    // through the same Stopping phase as one that is stopped.
    row("playing: the last line over", P::Playing, I::LinesOver, false, P::Stopping, M::Advance,
        Heard::RunEnd);
    row("playing: leaving ends the run", P::Playing, I::Leave, false, P::Leaving, M::Leave,
        Heard::RunEnd);
    row("paused: Pause resumes", P::Paused, I::Pause, false, P::Playing, M::Resume, Heard::Nothing);
    row("paused: Stop leaves the pause", P::Paused, I::Stop, false, P::Stopping, M::StopRun,
        Heard::RunEnd);
    row("paused: a switch stays paused", P::Paused, I::LightSwitch, false, P::Paused,
        M::SwitchDuringRun, Heard::RunLight);
    row("paused: Play", P::Paused, I::Play, false, P::Paused, M::Ignore, Heard::Nothing);
    // Stopping: the end goes out; nothing resumes, chooses or starts a run inside it.
    row("stopping: Pause", P::Stopping, I::Pause, false, P::Stopping, M::Ignore, Heard::Nothing);
    row("stopping: Stop again", P::Stopping, I::Stop, false, P::Stopping, M::Ignore,
        Heard::Nothing);
    row("stopping: Play", P::Stopping, I::Play, false, P::Stopping, M::Ignore, Heard::Nothing);
    row("stopping: the list", P::Stopping, I::Select, false, P::Stopping, M::Ignore,
        Heard::Nothing);
    row("stopping: play-all's tick", P::Stopping, I::NextProgram, true, P::Stopping, M::Ignore,
        Heard::Nothing);
    row("stopping: a switch waits", P::Stopping, I::LightSwitch, false, P::Stopping, M::WaitTurn,
        Heard::Later);
    // A Stop during the start does not prevent LinesBegin from arriving afterwards. It is accepted
    // as Advance but must leave the phase at Stopping, or the stopped run would go back to
    // Playing.
    row("stopping: a start stopped early", P::Stopping, I::LinesBegin, false, P::Stopping,
        M::Advance, Heard::Nothing);
    row("stopping: the end heard", P::Stopping, I::EndHeard, false, P::Ending, M::Advance,
        Heard::Nothing);
    row("stopping: leaving sends the rest of the end", P::Stopping, I::Leave, false, P::Leaving,
        M::Leave, Heard::RunEnd);
    // Ending: the protocol closes and the window comes back.
    row("ending: a switch waits for idle", P::Ending, I::LightSwitch, false, P::Ending, M::WaitTurn,
        Heard::Later);
    row("ending: Play", P::Ending, I::Play, false, P::Ending, M::Ignore, Heard::Nothing);
    row("ending: the list", P::Ending, I::Select, false, P::Ending, M::Ignore, Heard::Nothing);
    row("ending: Pause", P::Ending, I::Pause, false, P::Ending, M::Ignore, Heard::Nothing);
    row("ending: Stop after a single run", P::Ending, I::Stop, false, P::Ending, M::Ignore,
        Heard::Nothing);
    // Differs from the row above only in `playAll`. The phase stays Ending because the closing
    // still has to finish, while in Next the same click leads straight to Idle.
    row("ending: Stop ends play-all", P::Ending, I::Stop, true, P::Ending, M::StopPlayAll,
        Heard::Nothing);
    row("ending: done", P::Ending, I::Ended, false, P::Idle, M::Advance, Heard::Nothing);
    row("ending: play-all goes on", P::Ending, I::Continue, true, P::Next, M::Advance,
        Heard::Nothing);
    row("ending: leaving, the end already heard", P::Ending, I::Leave, false, P::Leaving, M::Leave,
        Heard::Nothing);
    // Next: play-all's pause.
    row("next: the next program", P::Next, I::NextProgram, true, P::Starting, M::Start,
        Heard::RunStart);
    row("next: Stop ends play-all", P::Next, I::Stop, true, P::Idle, M::StopPlayAll,
        Heard::Nothing);
    row("next: play-all over", P::Next, I::Ended, false, P::Idle, M::Advance, Heard::Nothing);
    row("next: Play by the user", P::Next, I::Play, true, P::Next, M::Ignore, Heard::Nothing);
    row("next: the list", P::Next, I::Select, true, P::Next, M::Ignore, Heard::Nothing);
    // No run is on between two programs, so a switch means the same as in Idle and not
    // SwitchDuringRun.
    row("next: a switch, stand-by light", P::Next, I::LightSwitch, true, P::Next, M::Switch,
        Heard::StandbyLight);
    // Leaving: nothing more.
    row("leaving: Play", P::Leaving, I::Play, false, P::Leaving, M::Ignore, Heard::Nothing);
    // Ignored rather than given WaitTurn as in Starting, Stopping and Ending: no later phase
    // follows in which the switch could have its turn.
    row("leaving: a switch", P::Leaving, I::LightSwitch, false, P::Leaving, M::Ignore,
        Heard::Nothing);
    row("leaving: leaving again", P::Leaving, I::Leave, false, P::Leaving, M::Ignore,
        Heard::Nothing);
}

// Asks the state for the meaning first and then lets it take the input, so that the answer without
// a step and the answer with one are held to the same expectation.
void RunStateTest::inputInPhase() {
    QFETCH(RunPhase, phase);
    QFETCH(RunInput, input);
    QFETCH(bool, playAll);
    QFETCH(RunPhase, next);
    QFETCH(RunMeaning, meaning);
    QFETCH(Heard, heard);
    playback::RunState state = stateIn(phase);
    QCOMPARE(state.phase(), phase);
    // Read before take(), so that it describes the run the input met. A value of 0 or more means
    // an end is still owed, and -1 means none is.
    const bool owed = state.endCodesHeard() >= 0;
    QCOMPARE(state.meaning(input, playAll), meaning);
    const RunMeaning taken = state.take(input, playAll);
    QCOMPARE(taken, meaning);
    QCOMPARE(state.phase(), next);
    // A stop's end goes out when the run gets there; leaving sends what is owed.
    const Heard result = (input == RunInput::LinesOver && next == RunPhase::Stopping)
                             ? Heard::RunEnd
                             : heardFor(taken, owed);
    QCOMPARE(result, heard);
}

void RunStateTest::controlsOfEachPhase_data() {
    QTest::addColumn<RunPhase>("phase");
    QTest::addColumn<bool>("playAll");
    QTest::addColumn<bool>("chosen");
    // The expected controls are filled by position, in the order listed below. As they are all
    // bools, a field added or moved in RunControls would shift the values without a compile error.
    QTest::addColumn<playback::RunControls>("controls");
    using P = RunPhase;
    // play, pause, pauseShowsResume, stop, idle, runSwitches, listChooses
    QTest::newRow("idle, nothing chosen")
        << P::Idle << false << false
        << playback::RunControls{false, false, false, false, true, false, true};
    QTest::newRow("idle, a program chosen")
        << P::Idle << false << true
        << playback::RunControls{true, false, false, false, true, false, true};
    QTest::newRow("starting") << P::Starting << false << true
                              << playback::RunControls{false, false, false, true,
                                                       false, true,  false};
    QTest::newRow("playing") << P::Playing << false << false
                             << playback::RunControls{false, true, false, true, false, true, false};
    QTest::newRow("paused") << P::Paused << false << false
                            << playback::RunControls{false, true, true, true, false, true, false};
    // Stop is off even with play-all on, in line with Stop being ignored in Stopping. It comes
    // back in Ending, where it can end play-all.
    QTest::newRow("stopping") << P::Stopping << true << true
                              << playback::RunControls{false, false, false, false,
                                                       false, true,  false};
    QTest::newRow("ending") << P::Ending << false << true
                            << playback::RunControls{false, false, false, false,
                                                     false, false, false};
    QTest::newRow("ending, play-all goes on")
        << P::Ending << true << false
        << playback::RunControls{false, false, false, true, false, false, false};
    QTest::newRow("between two programs of play-all")
        << P::Next << true << false
        << playback::RunControls{false, false, false, true, false, false, false};
    QTest::newRow("leaving") << P::Leaving << false << true << playback::RunControls{};
}

void RunStateTest::controlsOfEachPhase() {
    QFETCH(RunPhase, phase);
    QFETCH(bool, playAll);
    QFETCH(bool, chosen);
    QFETCH(playback::RunControls, controls);
    QCOMPARE(playback::runControls(phase, playAll, chosen), controls);
}

void RunStateTest::endOwedOnLeaving_data() {
    QTest::addColumn<QList<RunInput>>("inputs");
    // Commands sent in the phase the inputs lead to: before the end begins to go out, and
    // after.
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<int>("sentAfter");
    QTest::addColumn<int>("heard"); // end codes the device heard; -1: no end owed
    using I = RunInput;
    QTest::newRow("idle") << QList<I>{} << 3 << 0 << -1;
    QTest::newRow("starting: its light went out") << QList<I>{I::Play} << 1 << 0 << 0;
    QTest::newRow("playing: frequencies are no end codes")
        << QList<I>{I::Play, I::LinesBegin} << 5 << 0 << 0;
    QTest::newRow("stopped during the start: its light is no end code")
        << QList<I>{I::Play, I::Stop} << 2 << 0 << 0;
    QTest::newRow("stopped, nothing of the end out yet")
        << QList<I>{I::Play, I::LinesBegin, I::Stop} << 0 << 0 << 0;
    QTest::newRow("stopped, two end codes out")
        << QList<I>{I::Play, I::LinesBegin, I::Stop} << 0 << 2 << 2;
    // Two commands go out in Stopping, but only the one after endGoesOut() counts, so the result
    // is 1 and not 2.
    QTest::newRow("the start's light, then one end code")
        << QList<I>{I::Play, I::Stop, I::LinesBegin} << 1 << 1 << 1;
    // Once EndHeard has been taken, the four further commands must not bring the count back: it
    // stays at -1.
    QTest::newRow("the end heard")
        << QList<I>{I::Play, I::LinesBegin, I::Stop, I::EndHeard} << 0 << 4 << -1;
    // EndHeard leaves -1 behind, and the Play-like start by NextProgram must set it to 0 again,
    // since the new run owes an end of its own.
    QTest::newRow("the next run of play-all starts afresh")
        << QList<I>{I::Play, I::LinesBegin, I::LinesOver, I::EndHeard, I::Continue, I::NextProgram}
        << 0 << 0 << 0;
}

// endGoesOut() marks the point from which commandSent() counts as an end code. It is called in
// every row, also where no end is owed, and must not create a debt there.
void RunStateTest::endOwedOnLeaving() {
    QFETCH(QList<RunInput>, inputs);
    QFETCH(int, sentBefore);
    QFETCH(int, sentAfter);
    QFETCH(int, heard);
    playback::RunState state;
    for (RunInput input : inputs)
        state.take(input, true);
    for (int c = 0; c < sentBefore; ++c)
        state.commandSent();
    state.endGoesOut();
    for (int c = 0; c < sentAfter; ++c)
        state.commandSent();
    QCOMPARE(state.endCodesHeard(), qsizetype(heard));
}

// The program closes after a run only when the run ended by itself.
void RunStateTest::stoppedByTheUser() {
    // One state goes through several runs, so each check also depends on what the earlier runs
    // left behind.
    playback::RunState state;
    for (RunInput input : {RunInput::Play, RunInput::LinesBegin, RunInput::LinesOver})
        state.take(input, false);
    QVERIFY(!state.stoppedByUser());
    // Finishes the first run, returns to Idle, then starts a second and stops it while it is still
    // in Starting.
    for (RunInput input : {RunInput::EndHeard, RunInput::Ended, RunInput::Play, RunInput::Stop})
        state.take(input, false);
    QVERIFY(state.stoppedByUser());
    // Stopping play-all after a run's end counts as well; a new run forgets it.
    for (RunInput input :
         {RunInput::LinesBegin, RunInput::EndHeard, RunInput::Ended, RunInput::Play})
        state.take(input, true);
    QVERIFY(!state.stoppedByUser());
    // The Stop arrives in Ending, after the run has finished by itself. It counts only because
    // play-all is passed as true; after a single run the same click is ignored.
    for (RunInput input :
         {RunInput::LinesBegin, RunInput::LinesOver, RunInput::EndHeard, RunInput::Stop})
        state.take(input, true);
    QVERIFY(state.stoppedByUser());
}

// The state needs no window, so the test runs on a core application without a GUI.
QTEST_GUILESS_MAIN(RunStateTest)
#include "test_run_state.moc"

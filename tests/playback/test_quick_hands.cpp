// Quick hands: sessions of a user who clicks fast at whatever the main window lets them
// click, during runs, their ends, play-all's pauses and leaving, in both firmware modes. The
// clicks come from the window system's queue at random moments, so they land inside whatever
// pacing wait the window is in. Afterwards what the device heard is judged against a model
// of its command stream, the protocol against the plays, and the window against its resting
// state.
//
// KXT_SOAK_SECONDS (seconds of clicking per session) and KXT_SOAK_SEEDS (sessions per firmware
// mode, from KXT_SOAK_FIRST_SEED) make it a soak; `make soak` runs it so.
#include "platform/Files.h"
#include "platform/Waits.h"
#include "playback/RunState.h"
#include "shell/RadioGroup.h"
#include "tests/support/Playing.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <cstdio>

using playback::RunPhase;

namespace {

const QString protocol = QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt");
const QByteArray history = "old history\r\n";

// Short programs: a line of no length between two of a few seconds, a sweep, a Zrtrin program
// (a blending run), a refresh after 23 ticks, a line below 1 Hz.
const QByteArray programs = "[Alfa]\r\n"
                            "A\t\t10.000\t\tHz\t0\t0\t2\t\r\n"
                            "B\t\t0.500\t\tHz\t0\t0\t0\t\r\n"
                            "C\t\t20.000\t\tHz\t0\t0\t2\t\r\n"
                            "[Sweep]\r\n"
                            "S\t100.000\t200.000\t10.000\tHz\t0\t0\t12\t\r\n"
                            "[QQKXT W]\r\n"
                            "K\t\t2.500\t\tkHz\t0\t0\t3\t\r\n"
                            "[Beta]\r\n"
                            "D\t\t728.000\t\tHz\t0\t0\t24\t\r\n"
                            "[STOP]\r\n";

double envNumber(const char *name, double fallback) {
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    return ok && value > 0 ? value : fallback;
}

// ---- The device's command stream ----

// What a command is to the device, by the code tables of the two firmwares.
enum class Kind { Frequency, RunLight, EndOfRun, Standby, Night, Switch, Max, Invalid };

Kind kindOf(const QByteArray &command, bool newFirmware) {
    if (command.isEmpty()) return Kind::Invalid;
    for (const char c : command)
        if (c < '0' || c > '9') return Kind::Invalid;
    if (command.size() >= 3)
        return command.front() != '0' && command.toLongLong() >= 100 ? Kind::Frequency
                                                                     : Kind::Invalid;
    if (command.size() != 2) return Kind::Invalid;
    const int code = command.toInt();
    if (code == 98) return Kind::Max;
    if (newFirmware) {
        if (code >= 10 && code <= 12) return Kind::Night;
        if (code == 13) return Kind::EndOfRun;
        if ((code >= 20 && code <= 22) || (code >= 25 && code <= 27)) return Kind::Standby;
        if ((code >= 30 && code <= 35) || (code >= 40 && code <= 45) || (code >= 50 && code <= 53))
            return Kind::RunLight;
        return Kind::Invalid;
    }
    switch (code) {
    case 12:
        return Kind::EndOfRun;
    case 44:
    case 55:
        return Kind::RunLight;
    case 22:
    case 33:
    case 66:
    case 77:
    case 88:
    case 99:
        return Kind::Switch;
    // The start-up light chooses its code from the newer stand-by set in both modes.
    case 20:
    case 21:
    case 25:
    case 26:
    case 27:
        return Kind::Standby;
    default:
        return Kind::Invalid;
    }
}

bool runUnderWay(RunPhase phase) {
    return phase == RunPhase::Starting || phase == RunPhase::Playing || phase == RunPhase::Paused ||
           phase == RunPhase::Stopping;
}

// One thing that happened in a session, in the order the window's thread saw it.
struct Event {
    enum Type { Command, Phase, Click } type;
    double atMs; // on the rig's clock, for the order and the record
    QByteArray command;
    qint64 pacedMs = 0; // a command's: the pacing kept before it (Rig::pacedMs)
    RunPhase phase = RunPhase::Idle;
    QString click;

    static Event sent(const Rig::Written &write) {
        return {Command, write.atMs, write.bytes, write.pacedMs, RunPhase::Idle, {}};
    }
    static Event entered(double atMs, RunPhase phase) { return {Phase, atMs, {}, 0, phase, {}}; }
    static Event clicked(double atMs, const QString &what) {
        return {Click, atMs, {}, 0, RunPhase::Idle, what};
    }
};

struct Verdict {
    QStringList problems;
    int commands = 0;      // in the session, after the start-up
    int runs = 0;          // begun
    int completedRuns = 0; // whose end completed: each owes one protocol entry
    bool leftDuringRun = false;
};

// The stream as the device must hear it, whatever was clicked: only commands of its firmware;
// at least a second's silence between two; old firmware's slow change as a pair; no frequency
// unless a run plays; a run's light only while it is under way; every run's end whole, paced,
// unsplit and heard once, also when leaving cut the run; stand-by light after every run.
// `sessionFrom` is the first event after the start-up, whose own sequence is not a run's.
Verdict judge(const QList<Event> &log, bool newFirmware, qsizetype sessionFrom) {
    Verdict v;
    const auto problem = [&](qsizetype at, const QString &what) {
        v.problems.append(
            QStringLiteral("[%1 at %2 ms] %3").arg(at).arg(log[at].atMs, 0, 'f', 1).arg(what));
    };
    // Gaps are the pacing the program kept, counted (Rig::pacedMs): a nominal millisecond of
    // rounding for each wait in them at most.
    const qint64 tolerance = 2;
    // The silence before each code of a run's end (nominal ms): a command's wait, the settle
    // pause and the end's wait; inside a pair the wait between its transactions as well.
    const QList<int> endSilences = {2800, 2800, 1800, 2800};
    const QByteArray endCode = newFirmware ? "13" : "12";

    RunPhase phase = RunPhase::Idle;
    bool lightingOn = true;
    QByteArray light; // the last code that set the run or the stand-by light
    qint64 lastPaced = -1;
    QByteArray halfPair;
    bool pairSplit = false;
    // The run under way and its end.
    int starts = 0;
    bool played = false;
    QByteArrayList end; // the codes its end must consist of, once it began
    qsizetype endHeard = 0;
    QByteArray endStandby;
    bool endDone = false;
    bool owedOnLeaving = false;

    for (qsizetype k = 0; k < log.size(); ++k) {
        const Event &e = log[k];
        if (e.type == Event::Click) continue;
        if (e.type == Event::Phase) {
            const RunPhase from = phase;
            phase = e.phase;
            if (k < sessionFrom) continue;
            switch (phase) {
            case RunPhase::Starting:
                ++v.runs;
                starts = 0;
                played = false;
                end.clear();
                endHeard = 0;
                endDone = false;
                break;
            case RunPhase::Ending:
                if (!endDone)
                    problem(k, QStringLiteral("the run ends before its end codes are out"));
                break;
            case RunPhase::Idle:
            case RunPhase::Next:
                if (from != RunPhase::Ending) break;
                ++v.completedRuns;
                if (kindOf(light, newFirmware) == Kind::RunLight)
                    problem(k, QStringLiteral("a run is over, the device left in its light ") +
                                   QString::fromLatin1(light));
                break;
            case RunPhase::Leaving:
                owedOnLeaving = runUnderWay(from) && !endDone;
                v.leftDuringRun = owedOnLeaving;
                // The second half of a pair can no longer come.
                halfPair.clear();
                break;
            default:
                break;
            }
            continue;
        }

        const QByteArray &c = e.command;
        const Kind kind = kindOf(c, newFirmware);
        if (kind == Kind::Invalid)
            problem(k, QStringLiteral("not a command of this firmware: ") + QString::fromLatin1(c));
        const qint64 gap = lastPaced >= 0 ? e.pacedMs - lastPaced : qint64(1) << 40;
        lastPaced = e.pacedMs;
        if (gap < platform::scaled(1000) - tolerance)
            problem(k, QStringLiteral("%1 only %2 ms paced after the previous command")
                           .arg(QString::fromLatin1(c))
                           .arg(gap));
        if (kind == Kind::RunLight || kind == Kind::Standby || kind == Kind::Night ||
            kind == Kind::EndOfRun)
            light = c;
        if (kind == Kind::Night) lightingOn = false;
        if (kind == Kind::RunLight || kind == Kind::Standby) lightingOn = true;
        if (k < sessionFrom) continue;
        ++v.commands;

        if (!halfPair.isEmpty()) {
            if (c == halfPair) {
                halfPair.clear();
                continue;
            }
            // Told once; its second half may still come.
            if (!pairSplit)
                problem(k, QStringLiteral("slow change %1 split by %2")
                               .arg(QString::fromLatin1(halfPair), QString::fromLatin1(c)));
            pairSplit = true;
        } else if (!newFirmware && (c == "88" || c == "99")) {
            halfPair = c;
            pairSplit = false;
            continue;
        }

        if (!end.isEmpty() && endHeard < end.size()) {
            // The new firmware's stand-by after the end: the code of the moment, twice.
            const QByteArray expected = end[endHeard];
            const bool fits = expected == "standby"
                                  ? kind == Kind::Standby && (endHeard == 2 || c == endStandby)
                                  : c == expected;
            if (fits) {
                if (expected == "standby") endStandby = c;
                if (gap < platform::scaled(endSilences[endHeard]) - tolerance)
                    problem(k, QStringLiteral("end code %1 of the run only %2 ms after the "
                                              "previous command")
                                   .arg(endHeard + 1)
                                   .arg(gap));
                if (++endHeard == end.size()) endDone = true;
                continue;
            }
            problem(k, QStringLiteral("the run's end split by %1, after %2 of its codes")
                           .arg(QString::fromLatin1(c))
                           .arg(endHeard));
            endHeard = end.size();
            endDone = true;
        }
        if (phase == RunPhase::Leaving && !(kind == Kind::EndOfRun && owedOnLeaving && !endDone)) {
            problem(k, QStringLiteral("%1 sent while leaving, beyond the end a run was owed")
                           .arg(QString::fromLatin1(c)));
            continue;
        }
        switch (kind) {
        case Kind::Frequency:
            if (phase != RunPhase::Playing)
                problem(
                    k, QStringLiteral("frequency %1 while the run is %2")
                           .arg(QString::fromLatin1(c), QLatin1String(playback::phaseName(phase))));
            if (!newFirmware && starts == 0)
                problem(k, QStringLiteral("frequency %1 before its run's light mode")
                               .arg(QString::fromLatin1(c)));
            played = true;
            break;
        case Kind::RunLight:
            if (!runUnderWay(phase))
                problem(
                    k, QStringLiteral("run light %1 while %2")
                           .arg(QString::fromLatin1(c), QLatin1String(playback::phaseName(phase))));
            else if (endDone)
                problem(
                    k,
                    QStringLiteral("run light %1 after the run's end").arg(QString::fromLatin1(c)));
            else if (!newFirmware && (starts > 0 || played))
                problem(k, QStringLiteral("a second run start %1 inside a run")
                               .arg(QString::fromLatin1(c)));
            if (!played) ++starts;
            break;
        case Kind::EndOfRun:
            if (phase != RunPhase::Stopping && phase != RunPhase::Leaving)
                problem(k, QStringLiteral("end code while the run is ") +
                               QLatin1String(playback::phaseName(phase)));
            if (endDone) problem(k, QStringLiteral("the run's end begins again"));
            end = {endCode, endCode};
            if (newFirmware && lightingOn)
                end << "standby"
                    << "standby";
            endHeard = 1;
            endDone = false;
            if (gap < platform::scaled(endSilences[0]) - tolerance)
                problem(k, QStringLiteral("the run's first end code only %1 ms after the "
                                          "previous command")
                               .arg(gap));
            break;
        default:
            break;
        }
    }
    if (!halfPair.isEmpty())
        v.problems.append(QStringLiteral("slow change %1 never came a second time")
                              .arg(QString::fromLatin1(halfPair)));
    if (!end.isEmpty() && endHeard < end.size())
        v.problems.append(QStringLiteral("the last run's end stopped after %1 of its %2 codes")
                              .arg(endHeard)
                              .arg(end.size()));
    else if (owedOnLeaving && !endDone)
        v.problems.append(QStringLiteral("leaving cut a run and the device never heard its end"));
    if (kindOf(light, newFirmware) == Kind::RunLight)
        v.problems.append(QStringLiteral("the session ends with the device in the run's light ") +
                          QString::fromLatin1(light));
    return v;
}

// Complete protocol entries after the history: "KXT Virir:  " and the time, the program's
// line, the closing line. Anything else is told in `problems`.
int protocolEntries(const QByteArray &file, QStringList &problems) {
    if (!file.startsWith(history)) {
        problems.append(QStringLiteral("the protocol lost its history"));
        return 0;
    }
    QList<QByteArray> lines = file.mid(history.size()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    static const QRegularExpression programLine(QStringLiteral("^\\d+:\\d+:\\d+ .*\\S"));
    int entries = 0;
    for (qsizetype k = 0; k < lines.size(); k += 3) {
        const auto line = [&](qsizetype n) {
            return k + n < lines.size() ? QString::fromLatin1(lines[k + n]).chopped(1) : QString();
        };
        if (!line(0).startsWith(QLatin1String("KXT Virir:  ")) ||
            !programLine.match(line(1)).hasMatch() || line(2) != QString(43, QLatin1Char('_'))) {
            problems.append(QStringLiteral("protocol entry %1 is not whole: %2 | %3 | %4")
                                .arg(entries + 1)
                                .arg(line(0), line(1), line(2)));
            return entries;
        }
        ++entries;
    }
    return entries;
}

// ---- The user ----

// Where a user can click `widget` at `at`: it is shown, enabled and on top there.
bool reachable(QWidget *widget, QPoint at) {
    if (!widget || !widget->isVisible() || !widget->isEnabled()) return false;
    QWidget *window = widget->window();
    QWidget *hit = window->childAt(widget->mapTo(window, at));
    return hit == widget || (hit && widget->isAncestorOf(hit));
}

// The middle of a radio button's indicator: a button without caption takes clicks only there.
QPoint radioCentre(QRadioButton *button) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()
        ->subElementRect(QStyle::SE_RadioButtonClickRect, &option, button)
        .center();
}

class QuickHands {
public:
    QuickHands(TForm19 &form, QRandomGenerator &random, QList<Event> &log, const Rig &rig)
        : m_form(form), m_random(random), m_log(log), m_rig(rig) {}

    // Random clicks for `ms`, then Stop whenever it can be clicked until the window is idle.
    void clickThenSettle(int ms) { begin(ms, Settle); }
    // Random clicks for `ms`, then the window is closed, whatever it is doing.
    void clickThenClose(int ms) { begin(ms, Close); }
    bool busy() const { return m_mode != Off; }
    bool gaveUpSettling() const { return m_gaveUp; }
    int clicks() const { return m_clicks; }

    // A click as a user makes it; false when the control cannot be clicked now.
    bool click(QWidget *widget, const QString &name, QPoint at = {-1, -1}) {
        if (at.x() < 0) at = widget->rect().center();
        if (!reachable(widget, at)) return false;
        note(QStringLiteral("click ") + name);
        ++m_clicks;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    void note(const QString &what) {
        m_log.append(Event::clicked(m_rig.clock.nsecsElapsed() / 1e6, what));
    }

private:
    enum Mode { Off, Clicking, Settle, Close };

    void begin(int ms, Mode after) {
        m_after = after;
        m_mode = Clicking;
        m_clock.start();
        m_until = ms;
        schedule(0);
    }
    void schedule(int ms) {
        QTimer::singleShot(ms, &m_context, [this] { step(); });
    }
    // Schedules the next step before it clicks: the click may run a whole run, nested, and
    // the next clicks must land inside it.
    void step() {
        if (m_mode == Off) return;
        if (platform::isLeaving()) {
            m_mode = Off;
            return;
        }
        if (m_mode == Clicking && m_clock.elapsed() >= m_until) {
            m_mode = m_after;
            m_clock.start();
        }
        switch (m_mode) {
        case Clicking:
            schedule(m_random.bounded(3, 101));
            clickSomething();
            break;
        case Settle:
            if (m_form.runState().idle()) {
                m_mode = Off;
                break;
            }
            if (m_clock.elapsed() > 120000) {
                // A window that never comes back to idle is the finding; leaving ends it.
                m_gaveUp = true;
                m_mode = Off;
                note(QStringLiteral("gave up settling; close"));
                m_form.close();
                break;
            }
            schedule(20);
            click(m_form.Stop, QStringLiteral("Stop")) ||
                click(m_form.StopVse, QStringLiteral("StopVse"));
            break;
        case Close:
            m_mode = Off;
            note(QStringLiteral("close the window"));
            m_form.close();
            break;
        case Off:
            break;
        }
    }
    void clickSomething() {
        TForm19 &f = m_form;
        struct Target {
            QWidget *widget;
            QString name;
            QPoint at;
        };
        QList<Target> targets;
        const auto add = [&](QWidget *widget, const QString &name, QPoint at = {-1, -1}) {
            if (at.x() < 0) at = widget->rect().center();
            if (reachable(widget, at)) targets.append({widget, name, at});
        };
        add(f.Play, QStringLiteral("Play"));
        add(f.PlayVse, QStringLiteral("PlayVse"));
        add(f.Pause, QStringLiteral("Pause ") + f.Pause->text());
        add(f.Stop, QStringLiteral("Stop"));
        add(f.StopVse, QStringLiteral("StopVse"));
        add(f.JasLED, QStringLiteral("JasLED"));
        add(f.VykonIR, QStringLiteral("VykonIR"));
        add(f.ZpomalLED, QStringLiteral("ZpomalLED"));
        add(f.JasLED_Pom, QStringLiteral("JasLED_Pom"));
        add(f.VykonIR_Pom, QStringLiteral("VykonIR_Pom"));
        add(f.ZpomalLED_Pom, QStringLiteral("ZpomalLED_Pom"));
        for (int choice = 0; choice < f.Colortype->count(); ++choice)
            if (QRadioButton *button = f.Colortype->button(choice))
                add(button, QStringLiteral("Colortype %1").arg(choice), radioCentre(button));
        if (f.Zakladmemo->count() > 0) {
            const int row = static_cast<int>(m_random.bounded(f.Zakladmemo->count()));
            add(f.Zakladmemo->viewport(), QStringLiteral("Zakladmemo %1").arg(row),
                entryCentre(f, row));
        }
        if (targets.isEmpty()) return;
        const Target &t = targets[static_cast<qsizetype>(m_random.bounded(targets.size()))];
        click(t.widget, t.name, t.at);
    }

    TForm19 &m_form;
    QRandomGenerator &m_random;
    QList<Event> &m_log;
    const Rig &m_rig;
    QObject m_context;
    QElapsedTimer m_clock;
    qint64 m_until = 0;
    Mode m_mode = Off;
    Mode m_after = Off;
    bool m_gaveUp = false;
    int m_clicks = 0;
};

// The resting state of the window once its run is over, and nothing waiting.
QStringList restingProblems(const TForm19 &f) {
    QStringList problems;
    const std::pair<bool, const char *> checks[] = {
        {f.runState().idle(), "the run is idle"},
        {f.Konec->isEnabled(), "Konec is enabled"},
        {f.Open->isEnabled() && f.Colortype->isEnabled(), "Open and Colortype are enabled"},
        {!f.Stop->isEnabled() && !f.StopVse->isEnabled(), "Stop and StopVse are disabled"},
        {!f.Pause->isEnabled() && f.Pause->text() == QLatin1String("||"),
         "Pause is disabled and shows ||"},
        {f.Play->isEnabled() == f.PlayVse->isEnabled(), "Play and PlayVse agree"},
        {f.JasLED->isVisible() && f.VykonIR->isVisible() && f.ZpomalLED->isVisible(),
         "the light switches are shown"},
        {!f.JasLED_Pom->isVisible() && !f.VykonIR_Pom->isVisible() && !f.ZpomalLED_Pom->isVisible(),
         "their run-time counterparts are hidden"},
        {!f.StopPrekryv->isVisible() && !f.PausePrekryv->isVisible(), "no overlay is shown"},
        {!f.PortOpen->isChecked() && f.waitingSenders().isEmpty(), "nobody holds the port"},
        {!f.TimerStrtVse.isActive(), "no next program is due"},
        {!f.MemoPlayShow->toPlainText().contains(QStringLiteral("• ")), "no row is marked"},
    };
    for (const auto &[holds, what] : checks)
        if (!holds) problems.append(QStringLiteral("settled, but not: ") + QLatin1String(what));
    return problems;
}

bool resting(const TForm19 &f) {
    return f.runState().idle() && !f.PortOpen->isChecked() && f.waitingSenders().isEmpty() &&
           f.JasLED->isVisible();
}

QString describe(const Event &e, qsizetype index) {
    const QString at = QStringLiteral("%1 %2 ms  ").arg(index, 5).arg(e.atMs, 9, 'f', 1);
    switch (e.type) {
    case Event::Command:
        return at + QString::fromLatin1(e.command);
    case Event::Phase:
        return at + QStringLiteral("                [%1]")
                        .arg(QLatin1String(playback::phaseName(e.phase)));
    case Event::Click:
        break;
    }
    return at + QStringLiteral("        ") + e.click;
}

struct Figures {
    int sessions = 0, clicks = 0, commands = 0, runs = 0, completedRuns = 0, leavings = 0,
        leavingsDuringRun = 0, failedSessions = 0, failures = 0;
};
Figures figures;

} // namespace

class QuickHandsTest : public QObject {
    Q_OBJECT
private slots:
    void session_data();
    void session();
    void cleanupTestCase();
};

void QuickHandsTest::session_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("repeatAll");
    const int first = qRound(envNumber("KXT_SOAK_FIRST_SEED", 1));
    const int seeds = qRound(envNumber("KXT_SOAK_SEEDS", 2));
    for (int seed = first; seed < first + seeds; ++seed)
        for (const bool newFirmware : {false, true}) {
            const bool repeatAll = seed % 2 == 0;
            QTest::addRow("seed %d, %s firmware%s", seed, newFirmware ? "new" : "old",
                          repeatAll ? ", play-all repeats" : "")
                << quint32(seed) << newFirmware << repeatAll;
        }
}

void QuickHandsTest::session() {
    QFETCH(quint32, seed);
    QFETCH(bool, newFirmware);
    QFETCH(bool, repeatAll);
    const int clickingMs = qRound(envNumber("KXT_SOAK_SECONDS", 3) * 1000);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    if (repeatAll) rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
    rig.put(protocol, history);
    auto form = startedWindow();
    form->PRSAdresaProt = protocol;
    openProgram(rig, *form, programs);
    QRandomGenerator random(seed);
    if (repeatAll) form->Kikratebar->setValue(static_cast<int>(random.bounded(2, 4)));
    const qsizetype dialogsBefore = rig.dialogs.shown().size();

    QList<Event> log;
    for (const Rig::Written &write : std::as_const(rig.written))
        log.append(Event::sent(write));
    const qsizetype sessionFrom = log.size();
    rig.onWrite = [&](const QByteArray &) { log.append(Event::sent(rig.written.last())); };
    QObject::connect(form.get(), &TForm19::runPhaseChanged, form.get(), [&](RunPhase phase) {
        log.append(Event::entered(rig.clock.nsecsElapsed() / 1e6, phase));
    });
    QuickHands hands(*form, random, log, rig);
    QStringList problems;

    // Clicks, then Stop until the window is idle again.
    hands.clickThenSettle(clickingMs);
    QVERIFY(QTest::qWaitFor([&] { return !hands.busy(); }, clickingMs + 300000));
    if (hands.gaveUpSettling()) {
        problems.append(QStringLiteral("the window never came back to idle"));
    } else {
        // What waited for the run to settle goes on now.
        QTest::qWait(platform::scaled(300));
        if (!QTest::qWaitFor([&] { return resting(*form); }, 30000))
            problems.append(QStringLiteral("the window does not come to rest"));
        problems += restingProblems(*form);
        // Answering: a program can be chosen, and a switch reaches the device.
        const int row = static_cast<int>(random.bounded(form->Zakladmemo->count()));
        if (!hands.click(form->Zakladmemo->viewport(), QStringLiteral("Zakladmemo %1").arg(row),
                         entryCentre(*form, row)) ||
            !form->Play->isEnabled() || !form->PlayVse->isEnabled())
            problems.append(QStringLiteral("settled, a program cannot be chosen and played"));
        const auto before = rig.written.size();
        if (!hands.click(form->VykonIR, QStringLiteral("VykonIR")) ||
            !QTest::qWaitFor([&] { return rig.written.size() > before; }, 10000)) {
            problems.append(QStringLiteral("settled, the lighting switch sends nothing"));
        } else {
            const Kind kind = kindOf(rig.written[before].bytes, newFirmware);
            if (kind != (newFirmware ? (form->VykonIR_Pc_Swich ? Kind::Standby : Kind::Night)
                                     : Kind::Switch))
                problems.append(QStringLiteral("settled, the lighting switch sends ") +
                                QString::fromLatin1(rig.written[before].bytes));
        }
        if (!QTest::qWaitFor([&] { return resting(*form); }, 30000))
            problems.append(QStringLiteral("the window does not come to rest after the switch"));
    }

    // More clicks, and the window closed at any moment.
    if (!platform::isLeaving())
        hands.clickThenClose(static_cast<int>(random.bounded(qMax(1500, clickingMs / 4))));
    QVERIFY(QTest::qWaitFor([&] { return !hands.busy() && platform::isLeaving(); }, 300000));
    form->finishLeaving();
    rig.onWrite = nullptr;
    const QByteArrayList sent = rig.sent();
    // Otherwise the rig tells what the device read instead, marked at the end.
    if (sent.size() != rig.written.size() || (!sent.isEmpty() && sent.last().startsWith('<')))
        problems.append(QStringLiteral("the device did not read what the program wrote"));

    const Verdict verdict = judge(log, newFirmware, sessionFrom);
    problems += verdict.problems;
    for (qsizetype k = dialogsBefore; k < rig.dialogs.shown().size(); ++k)
        problems.append(QStringLiteral("a dialog nobody asked for: ") +
                        rig.dialogs.shown()[k].text);
    const int entries = protocolEntries(platform::readBytes(protocol), problems);
    if (entries != verdict.completedRuns)
        problems.append(QStringLiteral("%1 protocol entries for %2 completed plays")
                            .arg(entries)
                            .arg(verdict.completedRuns));

    ++figures.sessions;
    figures.clicks += hands.clicks();
    figures.commands += verdict.commands;
    figures.runs += verdict.runs;
    figures.completedRuns += verdict.completedRuns;
    ++figures.leavings;
    if (verdict.leftDuringRun) ++figures.leavingsDuringRun;
    if (problems.isEmpty()) return;
    ++figures.failedSessions;
    figures.failures += static_cast<int>(problems.size());
    // A seed draws the same numbers again, but what they click depends on where the clicks
    // land in the window's waits, which depends on the machine: a session run again comes
    // close, not exact.
    QString report = QStringLiteral("seed %1, %2 firmware%3, %4 s of clicks; %5 clicks "
                                    "(again: KXT_SOAK_FIRST_SEED=%1 KXT_SOAK_SEEDS=1 "
                                    "KXT_SOAK_SECONDS=%4)\n")
                         .arg(seed)
                         .arg(newFirmware ? QStringLiteral("new") : QStringLiteral("old"))
                         .arg(repeatAll ? QStringLiteral(", play-all repeats") : QString())
                         .arg(clickingMs / 1000.0)
                         .arg(hands.clicks());
    for (const QString &p : std::as_const(problems))
        report += QStringLiteral("  ") + p + QLatin1Char('\n');
    report += QStringLiteral("what happened (index, ms, command / [phase] / click):\n");
    for (qsizetype k = 0; k < log.size(); ++k)
        report += describe(log[k], k) + QLatin1Char('\n');
    std::fputs(qPrintable(report), stdout);
    std::fflush(stdout);
    QFAIL(qPrintable(
        QStringLiteral("%1 invariant failures; the stream is above").arg(problems.size())));
}

void QuickHandsTest::cleanupTestCase() {
    std::printf("quick hands: %d sessions, %d clicks, %d commands, %d runs (%d ended), "
                "%d leavings (%d during a run), %d sessions failed with %d invariant failures\n",
                figures.sessions, figures.clicks, figures.commands, figures.runs,
                figures.completedRuns, figures.leavings, figures.leavingsDuringRun,
                figures.failedSessions, figures.failures);
    std::fflush(stdout);
}

QTEST_MAIN(QuickHandsTest)
#include "test_quick_hands.moc"

// A run: the selected program plays on the device line by line, one tick a second, inside the
// pacing waits, so that pause, stop, the light switches and the timers work during it.
#include "shell/Unit19.h"

#include "clients/ClientFields.h"
#include "device/Commands.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Texts.h"
#include "platform/Waits.h"
#include "playback/Run.h"
#include "playback/Timing.h"
#include "shell/Controls.h"
#include "shell/Settings.h"
#include "wishes/Wish.h"

#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

const QString stripInstalled = QStringLiteral("TherapyL0.png");
const QString bullet = QStringLiteral("• ");

bool flagExists(const QString &name) {
    return platform::fileExists(shell::settingsFile(name));
}

// The wish is played whether or not its text can be kept: the device plays the same either way.
// Told before the first command, so a box waiting for an answer holds up no pacing.
void savePlayedWish(const QString &wish) {
    try {
        platform::writeLines(wishes::playedWishFile(), wish.split(QLatin1Char('\n')));
    } catch (const platform::IoError &error) {
        // An earlier wish's file would stand in for this one while the run shows it.
        try {
            platform::removeFile(wishes::playedWishFile());
        } catch (const platform::IoError &) {
            // A folder that refuses the save refuses this too; the message says why.
        }
        platform::dialogs().message(wishes::playedWishNotSavedText(error));
    }
}

} // namespace

QString TForm19::tableRowText(int row) const {
    return MemoPlayShow->document()->findBlockByNumber(row).text();
}

void TForm19::setTableRowText(int row, const QString &text) {
    const QTextBlock block = MemoPlayShow->document()->findBlockByNumber(row);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void TForm19::markListEntry() {
    QListWidgetItem *entry = Zakladmemo->item(Pozadplay);
    if (!entry) return;
    const QString text = entry->text();
    if (text.contains(QLatin1Char('='))) {
        // A program made for one client brings the client's data along.
        showClientFields(*this, playback::clientFromEntry(text));
    } else {
        entry->setText(QLatin1Char('#') + text);
    }
}

// The run's light mode: new firmware sends the run code in its own bracket between two waits,
// old firmware its blending or constant code.
void TForm19::sendRunLightMode() {
    claimPort();
    if (VerzeSwKXT->isChecked()) {
        TimenZapsat();
        runLightMode(&TForm19::LightByRun);
        TimenZapsat();
    } else {
        const QString code =
            device::oldRunCode(device::isBlending(Colortype->itemIndex(), ZrtrinPower));
        sendCommand(code);
        WritedCom->setText(QLatin1Char('I') + code);
        TimenZapsat();
    }
    releasePort();
}

void TForm19::sendInTransaction(const QString &command, void (TForm19::*wait)()) {
    claimPort();
    sendCommand(command);
    (this->*wait)();
    releasePort();
}

void TForm19::PlayClick() {
    if (m_run.meaning(playback::RunInput::Play, playopakTl) != playback::RunMeaning::Start) return;
    beginRun(playback::RunInput::Play);
}

// Play, or play-all's next program. Asked again here: loading the next program of play-all
// serves the window, and a Stop served there has already ended play-all.
void TForm19::beginRun(playback::RunInput input) {
    if (m_run.meaning(input, playopakTl) != playback::RunMeaning::Start) return;
    markListEntry();
    // Not while the start-up's light timers still talk to the device.
    if (Timer3.isActive() || Timer5.isActive()) {
        if (input == playback::RunInput::NextProgram) {
            playopakTl = false;
            m_stayAwake.release();
            takeRun(playback::RunInput::Ended);
        }
        return;
    }
    if (!claimDeviceForRun()) {
        if (input == playback::RunInput::NextProgram) {
            playopakTl = false;
            m_stayAwake.release();
            takeRun(playback::RunInput::Ended);
        }
        return;
    }
    // After the run a program is chosen again before Play answers.
    m_programChosen = false;
    takeRun(input);
    whenPortFree("Play", [this] { playSelectedProgram(); });
}

void TForm19::playSelectedProgram() {
    // Hours of therapy must not be cut short by the desktop suspending or blanking. Held
    // while play-all goes on to the next program; released on every other way out.
    m_stayAwake.acquire(platform::text(platform::TextId::ProgramPlaying));
    const auto awake = qScopeGuard([this] {
        if (!TimerStrtVse.isActive()) m_stayAwake.release();
    });
    // A wish being written is kept as played and locked for the run.
    if (MemoWish->isVisible()) {
        setVisibleAll(false, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel,
                      Panelprani, Wishes1, Wishes1dole);
        savePlayedWish(MemoWish->toPlainText());
        setEnabledAll(false, Wishes1, Wishes1dole, KlientOpen, Novy, DeleteJm, MemoWish);
    }
    if (platform::fileExists(shell::picture(stripInstalled))) {
        timercas = 0;
        CasovLista.start();
    }
    showPicture(PlayUkaz, QStringLiteral("1RED.jpg"));
    setVisibleAll(ZrtrinPower, ZrtrinPowerPc, ZrtrinPowerPcPanel);
    sendRunLightMode();
    CasCelkSUMClick();
    CasCelkp = CasCelkFIX = CasCelk;
    openProtocolEntry();
    // The new firmware hears the run's light mode a second time, once the protocol is open;
    // a run stopped meanwhile goes straight to its end.
    if (VerzeSwKXT->isChecked() && !m_run.stopping()) sendRunLightMode();
    takeRun(playback::RunInput::LinesBegin);
    m_runTick = -1;
    const auto over = qScopeGuard([this] { emit runTick(-1); });
    try {
        for (i = 0; i < PocetRadkfr && !m_run.stopping();) {
            ++i;
            playLine();
        }
    } catch (const platform::Leaving &) {
        throw;
    } catch (const platform::PortError &) {
        throw;
    } catch (const std::exception &error) {
        // A line that cannot be read ends the run as Stop does: the device must not be left
        // in the run, nor the window locked in it.
        std::fprintf(stderr, "the run stopped at line %d: %s\n", i, error.what());
        StopClick();
    }
    takeRun(playback::RunInput::LinesOver);
    endRun();
}

void TForm19::playLine() {
    // A pause holds at the end of a tick; a line of no length has none, so the next line's
    // first send waits here for the pause to end, and plays nothing once the run is stopped.
    platform::waitUntil([this] { return !paused(); });
    if (m_run.stopping()) {
        i = PocetRadkfr;
        return;
    }
    // The playing line is marked in the table until it is over.
    const int row = i;
    PomString1 = tableRowText(row);
    setTableRowText(row, bullet + PomString1);
    const auto unmarked = qScopeGuard([this, row] { setTableRowText(row, PomString1); });
    PomStringPrenos = MemoPlay.value(i);
    NactiradekdataClick();
    CasStop = playback::durationMs(Radek);
    // The generator may pick the line's frequency itself.
    qint64 generated = 0;
    if (ZRTGener->isChecked()) {
        GenerrkxClick();
        generated = FrqCOMHM;
    }
    m_plan = playback::planLine(Radek, m_plan, generated);
    FrqCOMHM = m_plan.FrqCOMHM;
    FrqCOM = QString::number(FrqCOMHM);
    sendInTransaction(FrqCOM, &TForm19::TimenZapsat1);
    qint64 FrqCOMInt = FrqCOMHM;
    CasCelk = CasCelkp;
    qint64 CasPLAY = 0;
    // One tick a second: the countdown, and on some ticks the frequency again or the sweep's
    // next step.
    while (CasPLAY < CasStop) {
        // Stopped during the line's first send: no tick of it plays.
        if (m_run.stopping()) {
            i = PocetRadkfr;
            break;
        }
        emit runTick(++m_runTick);
        // The countdown wraps like the 32-bit counter it is, even for absurdly long lines.
        CasCelkp = static_cast<qint32>(quint32(CasCelk) - quint32(CasPLAY / 1000 + 1));
        CasWrite->setText(playback::countdownText(CasCelkFIX, CasCelkp));
        // The tick's own command, as the run plan has it: the frequency again, the sweep's
        // next step, or nothing.
        switch (playback::tickAction(m_plan, CasPLAY / 1000)) {
        case playback::TickAction::Refresh:
            sendInTransaction(FrqCOM, &TForm19::TimenZapsat);
            platform::processPendingEvents();
            break;
        case playback::TickAction::SweepStep:
            FrqCOM = QString::number(
                playback::sweepStep(FrqCOMInt, m_plan.SunCOM, m_plan.FrqCOMHM, m_plan.FrqCOMDM));
            sendInTransaction(FrqCOM, &TForm19::TimenZapsat);
            platform::processPendingEvents();
            break;
        case playback::TickAction::Wait:
            TimenZapsat1();
            break;
        }
        platform::waitUntil([this] { return !paused(); });
        if (m_run.stopping()) {
            CasPLAY = CasStop;
            i = PocetRadkfr;
            Timer1.stop();
            platform::processPendingEvents();
        }
        CasPLAY += 1000;
    }
}

void TForm19::endRun() {
    CasWrite->setText(QStringLiteral("          STOP"));
    sendEndOfRun();
    takeRun(playback::RunInput::EndHeard);
    closeProtocolEntry();
    restoreWindowAfterRun();
    // Play-all goes on with the next program, or the list again, after a short pause.
    if (playopakTl && (Pozadplay < Zakladmemo->count() - 1 || repeatsLeft())) {
        TimerStrtVse.start();
        takeRun(playback::RunInput::Continue);
    } else {
        playopakTl = false;
        m_stayAwake.release();
        takeRun(playback::RunInput::Ended);
        if (!m_run.stoppedByUser() && flagExists(shell::closeAfterRunFlag)) KonecClick();
    }
}

// The device hears the end of the run and goes back to its stand-by light, each command twice.
void TForm19::sendEndOfRun() {
    m_run.endGoesOut();
    TimenZapsatSTOP();
    if (VerzeSwKXT->isChecked()) {
        sendInTransaction(device::endOfRunCode(), &TForm19::TimenZapsatSTOP);
        TimenZapsatPul();
        sendInTransaction(device::endOfRunCode(), &TForm19::TimenZapsatSTOP);
        for (int twice = 0; twice < 2; ++twice) {
            if (twice) TimenZapsatPul();
            claimPort();
            runLightMode(&TForm19::LightByPause);
            TimenZapsatSTOP();
            releasePort();
        }
    } else {
        claimPort();
        sendCommand(device::oldStandbyCode());
        WritedCom->setText(QLatin1Char('I') + device::oldStandbyCode());
        TimenZapsatSTOP();
        releasePort();
        TimenZapsatPul();
        sendInTransaction(device::oldStandbyCode(), &TForm19::TimenZapsatSTOP);
    }
}

// The lamps green and a wish being written open again; which controls answer follows from
// the run's state.
void TForm19::restoreWindowAfterRun() {
    CasWrite->clear();
    // The strip's timer first: a tick of it among the events served below would turn the lamp
    // red again, a run shown playing after it has ended.
    CasovLista.stop();
    showPicture(PlayUkaz, QStringLiteral("4GREEN.jpg"));
    setVisibleAll(false, ZrtrinPowerPc, ZrtrinPowerPcPanel);
    platform::processPendingEvents();
    if (platform::fileExists(shell::picture(stripInstalled)))
        showPicture(TherapyL1, QStringLiteral("TherapyLA.png"));
    if (MemoWish->isVisible()) {
        setVisibleAll(true, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel,
                      Panelprani);
        setEnabledAll(true, Wishes1, Wishes1dole);
        MemoWish->clear();
        setEnabledAll(true, KlientOpen, Novy, DeleteJm, MemoWish);
    }
}

// Play-all repeats the whole list while the repeat counter stands above 1.
bool TForm19::repeatsLeft() const {
    return flagExists(shell::repeatAllFlag) && Kikratebar->value() > 1;
}

void TForm19::PlayVseClick() {
    if (m_run.meaning(playback::RunInput::Play, playopakTl) != playback::RunMeaning::Start) return;
    playopakTl = true;
    beginRun(playback::RunInput::Play);
}

void TForm19::PauseClick() {
    switch (takeRun(playback::RunInput::Pause)) {
    case playback::RunMeaning::PauseRun:
        showPicture(PlayUkaz, QStringLiteral("3YELLOW.jpg"));
        break;
    case playback::RunMeaning::Resume:
        showPicture(PlayUkaz, QStringLiteral("1RED.jpg"));
        break;
    default:
        break;
    }
}

void TForm19::StopClick() {
    const playback::RunMeaning meaning = takeRun(playback::RunInput::Stop);
    if (meaning != playback::RunMeaning::StopRun && meaning != playback::RunMeaning::StopPlayAll)
        return;
    playopakTl = false;
    Kikratebar->setValue(1);
    // Between two programs of play-all nothing else is under way: the window is idle now.
    if (TimerStrtVse.isActive()) {
        TimerStrtVse.stop();
        m_stayAwake.release();
    }
    showRunState();
}

void TForm19::StopVseClick() {
    Stop->setVisible(true);
    StopClick();
}

void TForm19::TimerStrtVseTimer() {
    TimerStrtVse.stop();
    if (m_run.phase() != playback::RunPhase::Next) return;
    if (playopakTl && Pozadplay < Zakladmemo->count() - 1) {
        selectProgram(Zakladmemo->currentRow() + 1);
        beginRun(playback::RunInput::NextProgram);
    } else if (playopakTl && repeatsLeft()) {
        selectProgram(0);
        Kikratebar->setValue(Kikratebar->value() - 1);
        beginRun(playback::RunInput::NextProgram);
    } else {
        playopakTl = false;
        m_stayAwake.release();
        takeRun(playback::RunInput::Ended);
        if (!m_run.stoppedByUser() && flagExists(shell::closeAfterRunFlag)) KonecClick();
    }
}

void TForm19::selectProgram(int row) {
    {
        const QSignalBlocker quiet(Zakladmemo);
        Zakladmemo->setCurrentRow(row);
    }
    loadChosenProgram();
}

playback::RunMeaning TForm19::takeRun(playback::RunInput input) {
    const playback::RunPhase before = m_run.phase();
    const playback::RunMeaning meaning = m_run.take(input, playopakTl);
    if (m_run.phase() == before) return meaning;
    showRunState();
    emit runPhaseChanged(m_run.phase());
    // The clicks that waited for the run to settle are asked again.
    const playback::RunPhase now = m_run.phase();
    if (!m_waitingForRun.isEmpty() &&
        (now == playback::RunPhase::Idle || now == playback::RunPhase::Playing ||
         now == playback::RunPhase::Paused))
        QTimer::singleShot(0, this, [this] {
            platform::guarded([this] {
                const QList<WaitingSender> waiting = std::exchange(m_waitingForRun, {});
                for (const WaitingSender &next : waiting)
                    platform::guarded(next.send);
            });
        });
    return meaning;
}

bool TForm19::claimDeviceForRun() {
    if (m_runClaim) return true;
    platform::ClaimHolder me;
    me.program = QCoreApplication::applicationName();
    me.port = VaComm1.portName();
    me.what = Zakladmemo->currentItem() ? Zakladmemo->currentItem()->text().trimmed() : QString();
    const QString device = VaComm1.devicePath();
    // No device at all is the port's own error, told by the run's first transaction.
    if (device.isEmpty()) return true;
    platform::ClaimHolder holder;
    m_runClaim = platform::DeviceClaim::take(device, me, &holder);
    if (m_runClaim) return true;
    const QString told = platform::text(platform::TextId::DeviceInUse)
                             .arg(VaComm1.portName(), platform::DeviceClaim::holderText(holder));
    std::fprintf(stderr, "%s\n", qPrintable(told));
    platform::dialogs().message(told);
    return false;
}

void TForm19::showRunState() {
    // The device is free again once the run (or play-all) is over.
    if (m_run.phase() == playback::RunPhase::Idle) m_runClaim.reset();
    const playback::RunControls c =
        playback::runControls(m_run.phase(), playopakTl, m_programChosen);
    setEnabledAll(c.play, Play, PlayVse);
    Pause->setEnabled(c.pause);
    Pause->setText(c.pauseShowsResume ? QStringLiteral(">") : QStringLiteral("||"));
    describePause();
    setEnabledAll(c.stop, Stop, StopVse);
    setEnabledAll(c.idle, Open, KXToolEdit, OpenKX, OpenSBZ, Konec, Colortype, ZR_Tlac, Wishes,
                  KlientOpen, Novy, DeleteJm);
    // A switch being changed keeps its buttons hidden until it is done.
    const bool changing = m_lightChanging > 0;
    setVisibleAll(!changing && !c.runSwitches, JasLED, VykonIR, ZpomalLED);
    setVisibleAll(!changing && c.runSwitches, JasLED_Pom, VykonIR_Pom, ZpomalLED_Pom);
    showSwitchesWaiting();
}

void TForm19::whenRunSettled(const char *name, std::function<void()> ask) {
    for (const WaitingSender &waiting : std::as_const(m_waitingForRun))
        if (qstrcmp(waiting.name, name) == 0) return;
    m_waitingForRun.append({name, std::move(ask)});
}

void TForm19::CasovListaTimer() {
    if (paused()) return;
    if (++timercas == 29) timercas = 1;
    if (platform::fileExists(wishes::playedWishFile()))
        MemoWish->setPlainText(
            platform::readLines(wishes::playedWishFile()).join(QLatin1Char('\n')));
    VyplnListaClick();
    showPicture(PlayUkaz,
                timercas % 2 ? QStringLiteral("1RED.jpg") : QStringLiteral("2ORANGE.jpg"));
}

void TForm19::KikratebarChange() {
    Kolikrate->setText(QString::number(Kikratebar->value()));
}

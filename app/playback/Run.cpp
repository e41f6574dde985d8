#include "playback/Run.h"

#include "device/Commands.h"
#include "platform/Pacing.h"

#include <QStringList>

#include <algorithm>

namespace playback {

qint64 durationMs(const playback::ParsedLine &line) {
    return qint64(line.CasH) * 3600000 + qint64(line.CasM) * 60000 + qint64(line.CasS) * 1000;
}

LinePlan planLine(const playback::ParsedLine &line, const LinePlan &previous, qint64 generated) {
    LinePlan plan = previous;
    plan.InfoMEZ = line.InfoMEZ;
    plan.FrqCOMHM = device::encodeFrequency(line.FrUpF, qint64(line.HzkHz));
    if (generated != 0) {
        plan.InfoMEZ = 1;
        plan.FrqCOMHM = generated;
    }
    const qint64 duration = durationMs(line);
    if (plan.InfoMEZ == 2) {
        plan.FrqCOMDM = device::encodeFrequency(line.FrDwF, qint64(line.HzkHz));
        plan.SunCOM = device::encodeStep(line.SunF, qint64(line.HzkHz));
        if (duration < 10000) plan.InfoMEZ = 1; // too short to sweep
    }
    // A range narrower than one step plays as a single frequency.
    if (plan.FrqCOMHM - plan.FrqCOMDM <= plan.SunCOM) plan.InfoMEZ = 1;
    if (plan.InfoMEZ == 2) {
        // When the line's steps do not cover the range, they are widened so that one pass
        // from the upper to the lower bound takes the whole line.
        const qint64 steps = duration / 3000;
        const qint64 range = plan.FrqCOMHM - plan.FrqCOMDM;
        // Compared in long double: a long line's step count times a wide step leaves 64 bits.
        if (static_cast<long double>(range) >= static_cast<long double>(plan.SunCOM) * steps)
            plan.SunCOM = device::roundHalfEven(static_cast<long double>(range) /
                                                static_cast<long double>(steps - 1));
    }
    plan.FrqCOMHM = device::mainValue(plan.FrqCOMHM);
    return plan;
}

qint64 sweepStep(qint64 &current, qint64 &step, qint64 high, qint64 low) {
    current = device::clampSweep(current - step, low, high);
    // A lower bound below 1.00 Hz is never reached on the wire; turning only there would hold
    // the sweep at 1.00 Hz for the rest of the line.
    if (current >= high || current <= device::lowestSweepValue(low)) step = -step;
    return current;
}

TickAction tickAction(const LinePlan &plan, qint64 tick) {
    if (plan.InfoMEZ == 2) return (tick + 1) % 3 == 0 ? TickAction::SweepStep : TickAction::Wait;
    return (tick + 1) % 23 == 0 ? TickAction::Refresh : TickAction::Wait;
}

RunPlan planRun(const QStringList &program, const RunSettings &settings) {
    RunPlan plan;
    const auto send = [&](qint64 tick, int line, const QString &code) {
        const QByteArray command = code.toLatin1();
        plan.commands.append(
            {tick, line, command, device::codeMeaning(command, settings.newFirmware)});
    };
    // The run's light mode: the new firmware's code only while the lighting is on.
    const auto runLight = [&] {
        if (!settings.newFirmware || (settings.lightingOn && !settings.runLight.isEmpty()))
            send(0, 0, settings.runLight);
    };
    runLight();
    if (settings.newFirmware) runLight();
    plan.startCommands = plan.commands.size();

    ParsedLine record;
    LinePlan current;
    qint64 tick = 0;
    for (int line = 1; line < program.size(); ++line) {
        parseLine(program.at(line), record);
        const qint64 generated = settings.generated ? settings.generated(line) : 0;
        current = planLine(record, current, generated);
        send(tick, line, QString::number(current.FrqCOMHM));
        qint64 sweeping = current.FrqCOMHM;
        const qint64 ticks = durationMs(record) / 1000;
        for (qint64 t = 0; t < ticks; ++t) {
            switch (tickAction(current, t)) {
            case TickAction::Refresh:
                send(tick + t, line, QString::number(current.FrqCOMHM));
                break;
            case TickAction::SweepStep:
                send(tick + t, line,
                     QString::number(
                         sweepStep(sweeping, current.SunCOM, current.FrqCOMHM, current.FrqCOMDM)));
                break;
            case TickAction::Wait:
                break;
            }
        }
        tick += ticks;
    }
    plan.ticks = tick;
    for (const QString &code :
         device::endOfRunCodes(settings.newFirmware, settings.standby, settings.lightingOn))
        send(tick, 0, code);
    return plan;
}

qint64 RunTimes::tickAtMs(qint64 tick) const {
    // The last anchor at or before the tick: several lines of no time share one tick, and the
    // tick begins after all their sends.
    const auto after = std::upper_bound(m_anchors.cbegin(), m_anchors.cend(), tick,
                                        [](qint64 t, const Anchor &a) { return t < a.tick; });
    if (after == m_anchors.cbegin()) return m_anchors.isEmpty() ? linesOverMs : linesBeginMs;
    const Anchor &from = *(after - 1);
    return std::min(from.ms + (tick - from.tick) * platform::commandWaitMs, linesOverMs);
}

RunTimes runTimes(const RunPlan &plan, const RunSettings &settings) {
    using namespace platform;
    constexpr qint64 O = commandWaitMs, T = 2 * halfWaitMs, W = 2 * halfWaitMs, S = stopWaitMs,
                     settle = settlePauseMs;
    RunTimes times;
    times.sentAtMs.reserve(plan.commands.size());
    qint64 clock = 0;
    // The run's light mode: the new firmware's bracket [T code T T], twice (before and after
    // the protocol entry opens), whether or not night mode lets the code out; the old
    // firmware's [code T].
    const int brackets = settings.newFirmware ? 2 : 1;
    qsizetype k = 0;
    for (int bracket = 0; bracket < brackets; ++bracket) {
        if (settings.newFirmware) clock += T;
        if (k < plan.startCommands) times.sentAtMs.append(clock), ++k;
        clock += (settings.newFirmware ? 2 * T : T) + settle;
    }
    times.linesBeginMs = clock;

    // The lines: a line's first send [frequency O] before its first tick; then a second a
    // tick, except a tick that sends [frequency T], which adds the settle pause.
    qint64 tick = 0;
    int line = 0;
    for (; k < plan.commands.size() && plan.commands.at(k).line > 0; ++k) {
        const PlannedCommand &command = plan.commands.at(k);
        clock += (command.tick - tick) * O;
        tick = command.tick;
        times.sentAtMs.append(clock);
        const bool first = command.line != line;
        line = command.line;
        clock += (first ? O : T) + settle;
        if (!first) ++tick;
        times.m_anchors.append({tick, clock});
    }
    clock += (plan.ticks - tick) * O;
    times.linesOverMs = clock;

    // The end: S, then the end code's pair [code S] W [code S]; the new firmware's stand-by
    // pair [code S] W [code S] after it, whether or not a code goes out in it.
    clock += S;
    for (int slot = 0; slot < (settings.newFirmware ? 4 : 2); ++slot) {
        if (slot % 2 == 1) clock += W;
        if (k < plan.commands.size()) times.sentAtMs.append(clock), ++k;
        clock += S + settle;
    }
    if (settings.protocolEntry) clock += O;
    times.totalMs = clock;
    return times;
}

qint64 playLengthMs(const QList<qint64> &runsMs) {
    qint64 total = 0;
    for (const qint64 run : runsMs)
        total += run;
    if (runsMs.size() > 1) total += (runsMs.size() - 1) * qint64(platform::nextProgramPauseMs);
    return total;
}

qint64 wholeSeconds(qint64 ms) {
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

playback::ProtocolClient clientFromEntry(const QString &entry) {
    const QStringList fields = entry.section(QLatin1Char('='), 1).split(QLatin1Char(';'));
    const QStringList date = fields.value(3).split(QLatin1Char('.'));
    playback::ProtocolClient client;
    client.Prijmeni = fields.value(0);
    client.Jmeno = fields.value(1);
    client.JmenoFix = fields.value(2);
    client.Datum_naroz_den = date.value(0);
    client.Datum_naroz_mesic = date.value(1);
    client.Datum_naroz_rok = date.value(2);
    client.Bydliste1 = fields.value(4);
    client.Bydliste2 = fields.value(5);
    client.Poznamka1 = fields.value(6);
    client.Poznamka2 = fields.value(7);
    client.Telefon = fields.value(8);
    client.Email = fields.value(9);
    return client;
}

QString countdownText(qint32 total, qint32 remaining) {
    return QLatin1Char(' ') + playback::CasPrevod(total) + QStringLiteral(" / ") +
           playback::CasPrevod(remaining);
}

} // namespace playback

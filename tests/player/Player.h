#pragma once
// Running the built kxt-play against a device on a pseudo-terminal.
#include "playback/Run.h"
#include "sim/PtyDevice.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace player_test {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts kxt-play with `arguments`; the environment is this test's (drive C, time scale).
inline void start(QProcess &process, const QStringList &arguments) {
    process.setProgram(QStringLiteral(KXT_PLAY));
    process.setArguments(arguments);
    process.start();
}

inline Result finish(QProcess &process, int timeoutMs = 120000) {
    Result result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode =
        process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

inline Result run(const QStringList &arguments, int timeoutMs = 120000) {
    QProcess process;
    start(process, arguments);
    return finish(process, timeoutMs);
}

// The same with variables of its own beside this test's environment.
inline Result run(const QStringList &arguments, const QMap<QString, QString> &variables,
                  int timeoutMs = 120000) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.begin(); it != variables.end(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    start(process, arguments);
    return finish(process, timeoutMs);
}

// What the device hears of a run plan, every command's bytes in order.
inline QByteArray bytesOf(const playback::RunPlan &plan) {
    QByteArray bytes;
    for (const playback::PlannedCommand &command : plan.commands)
        bytes += command.command;
    return bytes;
}

} // namespace player_test

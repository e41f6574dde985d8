#pragma once
// Helpers for tests that play programs: the main window after its start-up with a program
// file open, and reading the device's commands as ticks of the run.
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Rig.h"

#include <QTest>

#include <memory>

// The main window once start-up and its pacing timers are over.
inline std::unique_ptr<TForm19> startedWindow() {
    auto form = std::make_unique<TForm19>();
    if (!QTest::qWaitFor([&form] { return !form->Staruji && !form->Timer4.isActive(); }, 10000))
        qWarning("the start-up did not end");
    return form;
}

// Opens `text` as the program file C:\ZRTherapy\test.txt and selects entry `entry`.
inline void openProgram(Rig &rig, TForm19 &form, const QByteArray &text, int entry = 0) {
    rig.put(QStringLiteral("C:\\ZRTherapy\\test.txt"), text);
    rig.dialogs.chooseFile(QStringLiteral("C:\\ZRTherapy\\test.txt"));
    form.OpenClick();
    form.Zakladmemo->setCurrentRow(entry);
}

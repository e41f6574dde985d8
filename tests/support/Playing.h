#pragma once
// Helpers for tests that play programs: the main window after its start-up with a program
// file open, and reading the device's commands as ticks of the run.
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Rig.h"

#include <QTest>

#include <memory>

// Two programs, a Zrtrin one and the closing heading, as the editor writes them.
inline const QByteArray twoProgramsOneZrtrin = "[Regenerace]\r\n"
                                               "Alfa\t\t728.000\t\tHz\t0\t2\t0\t\r\n"
                                               "Sweep\t100.000\t200.000\t10.000\tHz\t0\t1\t30\t\r\n"
                                               "[QQKXT W]\r\n"
                                               "Krok\t\t2.500\t\tkHz\t0\t10\t0\t\r\n"
                                               "[STOP]\r\n";

// Where a user clicks entry `row` of the program list, in the list's viewport.
inline QPoint entryCentre(const TForm19 &form, int row) {
    return form.Zakladmemo->visualItemRect(form.Zakladmemo->item(row)).center();
}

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

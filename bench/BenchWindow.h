#pragma once
// The main window as a benchmark uses it: once the start-up has greeted the device and its
// pacing timers are over, with a program of the given lines in the list.
#include "shell/Unit19.h"

#include <QCoreApplication>
#include <QStringList>

inline void waitForStartUp(TForm19 &form) {
    // The list refuses selections while the start-up's pacing timers run.
    while (form.Staruji || form.Timer4.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

inline void loadProgram(TForm19 &form, const QStringList &lines) {
    form.NacistMemo = lines;
    form.VyplnZaklMemoClick();
    form.Zakladmemo->setCurrentRow(0);
}

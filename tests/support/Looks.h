#pragma once
// What a person sees of a window, checked on its widgets: whether every text stands out from
// what is behind it, and whether every control is whole, apart from its neighbours and big
// enough for its caption. Each returns the faults found, one line per control, empty when none.
#include <QStringList>

class QWidget;

// Visible texts whose contrast with what is behind them is below 4.5:1.
QStringList hardToRead(const QWidget *window);

// Visible controls that leave their parent or the screen, overlap a sibling, or whose caption
// or check mark does not fit them. `overlays` names panels meant to lie over others.
QStringList layoutFaults(const QWidget *window, const QStringList &overlays = {});

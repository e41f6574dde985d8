// The main window follows its size: the layout rules are computed on values, then copied
// onto the controls.
#include "shell/Unit19.h"

#include "platform/Guard.h"
#include "shell/Layout.h"

#include <array>
#include <utility>

#include <QResizeEvent>

namespace {

using Member = QRect shell::Geometry::*;

// Which control each value of the layout belongs to.
std::array<std::pair<Member, QWidget *>, 17> controlsOf(TForm19 &f) {
    using G = shell::Geometry;
    return {{{&G::Open, f.Open},
             {&G::OpenKX, f.OpenKX},
             {&G::OpenSBZ, f.OpenSBZ},
             {&G::Zakladmemo, f.Zakladmemo},
             {&G::CasWriteSUMA, f.CasWriteSUMA},
             {&G::KXToolEdit, f.KXToolEdit},
             {&G::MemoPlayShow, f.MemoPlayShow},
             {&G::MemoWish, f.MemoWish},
             {&G::KXTWisch, f.KXTWisch},
             {&G::TherapyL1Pan, f.TherapyL1Pan},
             {&G::Wishes1dole, f.Wishes1dole},
             {&G::PanelPlay, f.PanelPlay},
             {&G::ZrtrinPowerPcPanel, f.ZrtrinPowerPcPanel},
             {&G::Panelprani, f.Panelprani},
             {&G::Setting, f.Setting},
             {&G::Konec, f.Konec},
             {&G::PanelJmeno, f.PanelJmeno}}};
}

} // namespace

void TForm19::FormResize() {
    // The rules are stated on the outer size, frame and title bar included, in design units: a
    // design shrunk to fit the screen (fitToScreen) follows its size as the full one would.
    const QSize size = shell::outerSize(
        shell::toDesign(QRect(QPoint(), this->size()), m_fit).size(), shell::designFrame);

    shell::Geometry shown;
    const auto controls = controlsOf(*this);
    for (const auto &[member, control] : controls)
        shown.*member = control->geometry();
    const shell::Geometry next =
        shell::toWindow(shell::resized(shell::toDesign(shown, m_fit), size.width(), size.height(),
                                       MemoWish->isVisibleTo(this)),
                        m_fit);
    for (const auto &[member, control] : controls)
        if (next.*member != shown.*member) control->setGeometry(next.*member);
}

void TForm19::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    platform::guarded([this] { FormResize(); });
}

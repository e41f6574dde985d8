#pragma once
// Switching several controls at once, as the handlers do step by step.

template <class... Controls> void setEnabledAll(bool enabled, Controls *...controls) {
    (controls->setEnabled(enabled), ...);
}

template <class... Controls> void setVisibleAll(bool visible, Controls *...controls) {
    (controls->setVisible(visible), ...);
}

#pragma once
#include <exception>
#include <functional>
#include <utility>

// No exception may cross Qt's event dispatch: every entry point Qt calls (a click, a
// timer tick, a window event) runs its handler through guarded().
namespace platform {

using ExceptionHook = std::function<void(const std::exception &)>;

// The application-wide hook. Until one is installed, an error is shown in the general
// error box with its text; platform::Leaving is never reported.
void setExceptionHook(ExceptionHook hook);
bool hasExceptionHook();

// Dispatches the exception being handled (call only inside a catch block).
void handleCurrentException();

template <class F> void guarded(F &&handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        try {
            handleCurrentException();
        } catch (...) {
            // The report itself failed; nothing sensible is left to do in this handler.
        }
    }
}

} // namespace platform

/*
 * Sorts a caught exception by type: standard ones go to the installed hook, or without one to
 * stderr and the error box; unknown ones reach only stderr.
 */
#include "platform/Guard.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

#include <QString>
#include <cstdio>

namespace platform {

namespace {
ExceptionHook &hookSlot() {
    static ExceptionHook hook;
    return hook;
}
} // namespace

void setExceptionHook(ExceptionHook hook) {
    hookSlot() = std::move(hook);
}
bool hasExceptionHook() {
    return static_cast<bool>(hookSlot());
}

void handleCurrentException() {
    try {
        // Leaving derives from std::exception, so its handler must come first; with no exception
        // in flight this rethrow terminates the program.
        throw;
    } catch (const Leaving &) {
        // Unwinding on purpose.
    } catch (const std::exception &error) {
        if (hookSlot()) {
            hookSlot()(error);
        } else {
            std::fprintf(stderr, "error: %s\n", error.what());
            dialogs().error(QString::fromUtf8(error.what()));
        }
    } catch (...) {
        std::fprintf(stderr, "error: unknown exception\n");
    }
}

} // namespace platform

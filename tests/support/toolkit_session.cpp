/*
 * Starts the toolkit for tests, runs its event loop until a condition holds, and turns its errors
 * into text.
 */
#include "toolkit_session.h"

#include "app.h"
#include "app_impl.h"
#include "program.h"
#include "system_functions.h"

namespace orvo::test {

void startToolkit() {
    // A default parent window shows that the toolkit is already started.
    if (pDefaultParentWindow) return;
    bindSystemFunctions();
    initToolkitGlobals();
    app.init();
}

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        app.processEvents();
        // Tested after dispatching and before the deadline, so even a zero timeout handles queued
        // events once.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Sleeps until a message arrives or 10 ms pass: no busy loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Exception& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace orvo::test

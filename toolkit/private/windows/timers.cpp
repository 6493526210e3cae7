// Timers are system timers of the hidden default parent window, each with
// the toolkit's identifier as its own. The system calls the timer procedure
// from whichever loop dispatches the tick: the toolkit's, or a system modal
// loop (a message box, a window drag).
#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "platform.h"
#include "system_errors.h"
#include "system_functions.h"

namespace orvo {

namespace {

void CALLBACK timerTick(HWND, UINT, UINT_PTR id, DWORD) {
    pGuard(0, [id] {
        fireTimer(static_cast<int64_t>(id));
        return 0;
    });
}

}  // namespace

void startNativeTimer(int64_t id, int64_t intervalMs) {
    if (!pDefaultParentWindow) raiseError("'app.init()' needs to be called before starting a timer.");
    if (!sys::SetTimer(pDefaultParentWindow, static_cast<UINT_PTR>(id), static_cast<UINT>(intervalMs), timerTick))
        pRaiseLastOSError();
}

// The system refuses only identifiers it does not know, which have nothing to stop.
void stopNativeTimer(int64_t id) { sys::KillTimer(pDefaultParentWindow, static_cast<UINT_PTR>(id)); }

}  // namespace orvo

#include "native_progress_bar.h"

#include "common_control_classes.h"
#include "gui_thread_owned.h"
#include "native_peer.h"
#include "native_subclass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "error_bridge.h"
#include "system_functions.h"

namespace orvo {

namespace {

constexpr int32_t fullPosition = 10000;

// The fraction dropped; beyond the 32-bit range the position saturates
// instead of being undefined.
int32_t positionOf(double value) {
    double position = std::trunc(value * fullPosition);
    if (std::isnan(position)) return 0;
    return static_cast<int32_t>(std::clamp(position, double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace

std::shared_ptr<ProgressBar> newProgressBar() {
    auto progressBar = makeGuiThreadOwned<ProgressBar>();
    progressBar->fPeer = std::make_shared<ProgressBarWindowPeer>(*progressBar);
    progressBar->init();
    return progressBar;
}

ProgressBarWindowPeer::ProgressBarWindowPeer(ProgressBar& bar) : NativePeer(bar, &pCallSystemProcedure) {
    pRegisterCommonControlClasses(ICC_PROGRESS_CLASS);
    makeWindow(PROGRESS_CLASSA, WS_CHILD, 0);
    sys::SendMessageA(fHandle, PBM_SETRANGE32, 0, fullPosition);
}

// The bar's own paint is the system's: painting it now, rather than
// handling the waiting messages, runs none of the program's handlers, so a
// handler cannot run inside the setter, nor a queued call of the setter
// inside the one before. Wine's control paints inside PBM_SETPOS already;
// Microsoft documents only that it redraws, so the paint is asked for.
void ProgressBarWindowPeer::showValue() {
    HWND handle = liveHandle();
    PCallErrors errors;
    sys::SendMessageA(handle, PBM_SETPOS, static_cast<WPARAM>(positionOf(bar().fValue)), 0);
    sys::RedrawWindow(handle, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
    errors.rethrow();
}

}  // namespace orvo

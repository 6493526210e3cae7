#include "native_progress_bar.h"

#include "native_peer.h"
#include "native_subclass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app.h"
#include "app_impl.h"
#include "native_window.h"
#include "system_functions.h"

namespace orvo {

namespace {

constexpr int32_t fullPosition = 10000;

// The class belongs to the common controls, which register it on request.
// Should that fail, creating the window reports it.
void registerProgressBarClass() {
    static bool registered = false;
    if (registered) return;
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    registered = sys::InitCommonControlsEx(&classes) != FALSE;
}

// The fraction dropped; beyond the 32-bit range the position saturates
// instead of being undefined.
int32_t positionOf(double value) {
    double position = std::trunc(value * fullPosition);
    if (std::isnan(position)) return 0;
    return static_cast<int32_t>(std::clamp(position, double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace

std::shared_ptr<ProgressBar> newProgressBar() {
    auto progressBar = std::make_shared<NativeProgressBar>();
    progressBar->init();
    return progressBar;
}

void NativeProgressBar::init() {
    registerProgressBarClass();
    auto peer = std::make_shared<NativePeer>(*this, &pCallSystemProcedure);
    peer->makeWindow(PROGRESS_CLASSA, WS_CHILD, 0);
    fPeer = peer;
    sys::SendMessageA(peer->fHandle, PBM_SETRANGE32, 0, fullPosition);
    ProgressBar::init();
}

void NativeProgressBar::value(double value) {
    HWND handle = pPeer(*this).liveHandle();
    ProgressBar::value(value);
    sys::SendMessageA(handle, PBM_SETPOS, static_cast<WPARAM>(positionOf(value)), 0);
    app.processEvents();
}

}  // namespace orvo

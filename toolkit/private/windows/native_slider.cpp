#include "native_slider.h"

#include "native_peer.h"

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "window_procedures.h"

namespace orvo {


namespace {

// The class belongs to the common controls, which register it on request.
// Should that fail, creating the window reports it.
void registerTrackbarClass() {
    static bool registered = false;
    if (registered) return;
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    registered = sys::InitCommonControlsEx(&classes) != FALSE;
}

// TBM_SETRANGEMIN, TBM_SETRANGEMAX and TBM_SETPOS; the values were checked
// against the 32-bit range before.
void showRange(HWND handle, int64_t minimum, int64_t maximum, int64_t value) {
    sys::SendMessageW(handle, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(minimum));
    sys::SendMessageW(handle, TBM_SETRANGEMAX, FALSE, static_cast<LPARAM>(maximum));
    sys::SendMessageW(handle, TBM_SETPOS, TRUE, static_cast<LPARAM>(value));
}

}  // namespace

std::shared_ptr<Slider> newSlider() {
    auto slider = std::make_shared<NativeSlider>();
    slider->init();
    return slider;
}

void NativeSlider::init() {
    registerTrackbarClass();
    auto peer = std::make_shared<ReflectingPeer<NativeSlider>>(*this, &pSliderWndProc);
    peer->makeWindow(TRACKBAR_CLASSA, WS_CHILD | WS_TABSTOP | TBS_HORZ, 0);
    fPeer = peer;
    showRange(peer->fHandle, fMinimum, fMaximum, fValue);
    Slider::init();
}

int64_t NativeSlider::value() { return sys::SendMessageW(pPeer(*this).liveHandle(), TBM_GETPOS, 0, 0); }

void NativeSlider::value(int64_t value) {
    HWND handle = pPeer(*this).liveHandle();
    Slider::value(value);
    sys::SendMessageW(handle, TBM_SETPOS, TRUE, static_cast<LPARAM>(fValue));
}

void NativeSlider::minimum(int64_t value) {
    HWND handle = pPeer(*this).liveHandle();
    Slider::minimum(value);
    showRange(handle, fMinimum, fMaximum, fValue);
}

void NativeSlider::maximum(int64_t value) {
    HWND handle = pPeer(*this).liveHandle();
    Slider::maximum(value);
    showRange(handle, fMinimum, fMaximum, fValue);
}

void NativeSlider::vertical(bool value) {
    HWND handle = pPeer(*this).liveHandle();
    bool nativeVertical = (pGetWindowLongPtr(handle, GWL_STYLE) & TBS_VERT) != 0;
    if (nativeVertical != value) pRecreateNativeControl();
    Slider::vertical(value);
}

std::optional<int64_t> NativeSlider::pHandleReflected(unsigned message, uint64_t, int64_t) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) return {};
    int64_t position = value();
    if (position == fValue) return 0;
    fValue = position;
    ValueChangeEvent event{shared_from_this()};
    handleValueChangeEvent(event);
    return 0;
}

void NativeSlider::pRecreateNativeControl() {
    auto style = static_cast<DWORD>(pGetWindowLongPtr(pPeer(*this).liveHandle(), GWL_STYLE)) ^ TBS_VERT;
    pPeer(*this).recreateNativeWindow(
        TRACKBAR_CLASSA, style, pPeer(*this).fNativeHeight, [&](HWND created) { showRange(created, fMinimum, fMaximum, fValue); });
}

LRESULT CALLBACK pSliderWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

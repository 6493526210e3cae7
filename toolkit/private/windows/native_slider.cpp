#include "native_slider.h"

#include "common_control_classes.h"
#include "gui_thread_owned.h"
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

// TBM_SETRANGEMIN, TBM_SETRANGEMAX and TBM_SETPOS; the values were checked
// against the 32-bit range before.
void showRangeIn(HWND handle, Slider& slider) {
    sys::SendMessageW(handle, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(slider.fMinimum));
    sys::SendMessageW(handle, TBM_SETRANGEMAX, FALSE, static_cast<LPARAM>(slider.fMaximum));
    sys::SendMessageW(handle, TBM_SETPOS, TRUE, static_cast<LPARAM>(slider.fValue));
}

// The position the trackbar shows.
int64_t shownPosition(HWND handle) { return sys::SendMessageW(handle, TBM_GETPOS, 0, 0); }

}  // namespace

std::shared_ptr<Slider> newSlider() {
    auto slider = makeGuiThreadOwned<Slider>();
    slider->fPeer = std::make_shared<SliderWindowPeer>(*slider);
    slider->init();
    return slider;
}

SliderWindowPeer::SliderWindowPeer(Slider& slider) : NativePeer(slider, &pSliderWndProc) {
    pRegisterCommonControlClasses(ICC_BAR_CLASSES);
    makeWindow(TRACKBAR_CLASSA, WS_CHILD | WS_TABSTOP | TBS_HORZ, 0);
    showRange();
}

void SliderWindowPeer::showRange() {
    showRangeIn(liveHandle(), slider());
}

void SliderWindowPeer::showValue() {
    sys::SendMessageW(liveHandle(), TBM_SETPOS, TRUE, static_cast<LPARAM>(slider().fValue));
}

void SliderWindowPeer::showOrientation() {
    auto style = static_cast<DWORD>(pGetWindowLongPtr(liveHandle(), GWL_STYLE));
    DWORD wanted = slider().fVertical ? style | TBS_VERT : style & ~DWORD{TBS_VERT};
    if (wanted == style) return;
    recreateNativeWindow(TRACKBAR_CLASSA, wanted, fNativeHeight, [&](HWND created) { showRangeIn(created, slider()); });
}

std::optional<int64_t> SliderWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) return NativePeer::handleReflected(message, wParam, lParam);
    // The trackbar's page and line steps are 32-bit sums, which wrap at the
    // ends of that range instead of stopping there: a step down past the
    // lowest value comes back far above the range, a step up past the
    // highest far below it. Every other position the trackbar keeps within
    // its range.
    HWND handle = liveHandle();
    Slider& s = slider();
    int64_t position = shownPosition(handle);
    bool wrapped = position > s.fMaximum || position < s.fMinimum;
    if (wrapped) position = position > s.fMaximum ? s.fMinimum : s.fMaximum;
    s.valueChangedByUser(position);
    // The thumb follows, unless the handler has set another value.
    if (wrapped && s.fValue == position) sys::SendMessageW(handle, TBM_SETPOS, TRUE, static_cast<LPARAM>(position));
    return 0;
}

LRESULT CALLBACK pSliderWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        LRESULT result = pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle,
                                 message, wParam, lParam);
        // A position set by a program calling the system itself, or an
        // accessibility tool, is taken over without an event, as the
        // program's own changes are.
        if (message == TBM_SETPOS)
            if (auto* peer = dynamic_cast<SliderWindowPeer*>(pWindowPeer(handle)))
                peer->slider().fValue = shownPosition(handle);
        return result;
    });
}

}  // namespace orvo

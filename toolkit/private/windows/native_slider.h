// The native side of a slider: the system's trackbar control (a tab stop),
// subclassed so that it takes part in the toolkit's input handling. The
// trackbar reports the user's moves to its parent with WM_HSCROLL or
// WM_VSCROLL, which the parent reflects back to this peer.
#pragma once

#include <cstdint>
#include <optional>

#include "native_peer.h"
#include "slider.h"

namespace orvo {

class SliderWindowPeer : public NativePeer, public SliderPeer {
public:
    explicit SliderWindowPeer(Slider& slider);

    void showRange() override;
    void showValue() override;
    // The trackbar's orientation is fixed when it is made: a change makes
    // it again, keeping range, value, place, focus and Tab order.
    void showOrientation() override;
    // The trackbar's scroll notification: the position it shows now
    // becomes the slider's value.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

    Slider& slider() const { return static_cast<Slider&>(control()); }
};

// The toolkit's input handling for the trackbar, then the system's; a
// position set from elsewhere (TBM_SETPOS) becomes the slider's value.
LRESULT CALLBACK pSliderWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

// A slider shown by the system's trackbar control, whose window procedure is
// replaced so that it takes part in the toolkit's input handling. The
// position is read from the system control; the trackbar reports the user's
// changes to its parent with WM_HSCROLL or WM_VSCROLL.
#pragma once

#include <cstdint>

#include "slider.h"
#include "win32.h"

namespace orvo {

class NativeSlider : public Slider {
public:
    // Creates and subclasses the system trackbar (a tab stop), then runs the
    // slider's init.
    void init();

    // The system draws the trackbar.
    const char* systemDrawnKind() override { return "NativeSlider"; }
    using Slider::value;
    int64_t value() override;
    void value(int64_t value) override;
    using Slider::minimum;
    void minimum(int64_t value) override;
    using Slider::maximum;
    void maximum(int64_t value) override;
    using Slider::vertical;
    // The trackbar's orientation is fixed when it is made: a change makes
    // it again, keeping range, value, place, focus and Tab order.
    void vertical(bool value) override;

    // The trackbar's scroll notification raises onValueChange when the
    // position differs from the one last known.
    std::optional<int64_t> pHandleReflected(unsigned message, uint64_t wParam, int64_t lParam);
    void pRecreateNativeControl();
};

// The toolkit's input handling for the trackbar, then the system's.
LRESULT CALLBACK pSliderWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

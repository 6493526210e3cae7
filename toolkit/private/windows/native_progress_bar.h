// A progress bar shown by the system's progress bar control, with the
// range 0 to 10000.
#pragma once

#include "progress_bar.h"

namespace orvo {

class NativeProgressBar : public ProgressBar {
public:
    // Creates the system control, then runs the progress bar's init.
    void init();

    // The system draws the bar.
    const char* systemDrawnKind() override { return "NativeProgressBar"; }
    using ProgressBar::value;
    // Shows value x 10000 (the fraction dropped), then dispatches the waiting
    // messages so that the bar repaints while the program is busy.
    void value(double value) override;
};

}  // namespace orvo

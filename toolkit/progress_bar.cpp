#include "progress_bar.h"

#include "app.h"

namespace orvo {

void ProgressBar::init() {
    Control::init();
    // Fields, not setters: the first layout sizes the bar anyway.
    fWidthMode = WidthMode_Expand;
    fHeight = scaleToDpi(int64_t{20});
    minWidth(scaleToDpi(int64_t{10}));
    minHeight(scaleToDpi(int64_t{10}));
}

double ProgressBar::value() { return fValue; }

void ProgressBar::value(double value) {
    peer().requireNative();
    fValue = value;
    dynamic_cast<ProgressBarPeer&>(peer()).showValue();
}

}  // namespace orvo

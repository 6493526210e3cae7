// A bar that shows how much of a task is done.
#pragma once

#include <memory>

#include "control.h"

namespace orvo {

// What a progress bar asks of its native side beyond what any control's
// peer does.
class ProgressBarPeer {
public:
    virtual ~ProgressBarPeer() = default;
    // The value changed: the bar shows it, painted at once. Nothing else
    // runs meanwhile: no waiting message is handled, no handler called.
    virtual void showValue() = 0;
};

class ProgressBar : public Control {
public:
    // Takes the free width (Expand) at a fixed height of 20 (scaled), at
    // least 10 x 10 (scaled), empty. It has no natural size of its own.
    void init();

    virtual double value();
    // The fraction done, 0.0 (empty) to 1.0 (full); not clamped.
    virtual void value(double value);
    const char* systemDrawnKind() override { return "ProgressBar"; }

    double fValue = 0.0;
};

std::shared_ptr<ProgressBar> newProgressBar();

}  // namespace orvo

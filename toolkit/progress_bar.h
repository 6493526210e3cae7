// A bar that shows how much of a task is done.
#pragma once

#include <memory>

#include "control.h"

namespace orvo {

class ProgressBar : public Control {
public:
    // Takes the free width (Expand) at a fixed height of 20 (scaled), at
    // least 10 x 10 (scaled), empty. It has no natural size of its own.
    void init();

    virtual double value();
    // The fraction done, 0.0 (empty) to 1.0 (full); not clamped.
    virtual void value(double value);

    double fValue = 0.0;
};

std::shared_ptr<ProgressBar> newProgressBar();

}  // namespace orvo

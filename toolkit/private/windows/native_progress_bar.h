// The native side of a progress bar: the system's progress bar control,
// with the range 0 to 10000.
#pragma once

#include "native_peer.h"
#include "progress_bar.h"

namespace orvo {

class ProgressBarWindowPeer : public NativePeer, public ProgressBarPeer {
public:
    explicit ProgressBarWindowPeer(ProgressBar& bar);

    // Shows value x 10000 (the fraction dropped) and paints the bar before
    // it returns, so that a busy program's bar moves on screen.
    void showValue() override;

private:
    ProgressBar& bar() const { return static_cast<ProgressBar&>(control()); }
};

}  // namespace orvo

// Changes batched: a change asks for a layout pass, and one pass lays out
// everything changed since the last one.
//
// A setter that affects the layout marks the control it changed and asks
// the platform for a pass, which runs before the waiting messages are
// handled: so before the next paint and the next input, also inside the
// system's modal loops. Many changes in one handler then cost one pass,
// which costs what changed. Reading a value the layout decides (a place,
// a size, a scroll position or range, a native handle) runs the pass
// first, so a program never sees a stale value. Changes made while a pass
// runs are laid out at once, inside it.
#pragma once

#include "platform.h"

namespace orvo {

class Control;

// The control changed something its layout reads: it, its ancestors and
// its window are laid out in the next pass.
void requestLayout(Control& control);

// The control's children move within it, its size and what it wants
// unchanged (a new alignment): it alone is realigned in the next pass.
void requestRealignment(Control& control);

// Runs the pass now if one is waiting; nothing otherwise, and nothing while
// a pass is running.
void runPendingLayout();

// Whether a pass is waiting.
bool layoutPending();

// For the getters of what the layout decides: runs a waiting pass first.
inline void settleLayout() {
    if (layoutPending()) runPendingLayout();
}

// Runs layout with the native moves it makes held until it ends
// (platform.h). When layout raises, the moves are still made, and the
// layout's error is the one raised.
template <class Layout>
void withNativeMovesHeld(Layout layout) {
    holdNativeMoves();
    try {
        layout();
    } catch (...) {
        try {
            releaseNativeMoves();
        } catch (...) {
        }
        throw;
    }
    releaseNativeMoves();
}

// On for programs; tests turn it off to lay out at every change and compare.
extern bool layoutBatchingEnabled;

}  // namespace orvo

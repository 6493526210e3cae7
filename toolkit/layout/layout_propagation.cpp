// How a change reaches the layout: it asks for a pass (layout_batch.h), in
// which the window is laid out again, then every ancestor realigned from
// the top down, the passes that would change nothing left out
// (layout_settling.h).
#include "control.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "layout_batch.h"
#include "layout_settling.h"
#include "window.h"

namespace orvo {

namespace {

// The full propagation: each ancestor level lays the window out again, then
// every ancestor is realigned from the top down, the changed control last.
void triggerEveryPass(Control& control) {
    if (auto window = control.parentWindow()) triggerRelayout(*window);
    if (auto parent = control.parentControl()) triggerEveryPass(*parent);
    control.realignChildControls();
}

// The same passes in the same order as the full propagation, less those
// that would change nothing (layout_settling.h). The change was noted when
// it was made.
void triggerNeededPasses(Control& control) {
    std::vector<std::shared_ptr<Control>> ancestors;
    for (auto parent = control.parentControl(); parent; parent = parent->parentControl())
        ancestors.push_back(parent);
    std::reverse(ancestors.begin(), ancestors.end());
    // The window is laid out once per level, until a run changes nothing.
    if (auto window = control.parentWindow())
        for (size_t level = 0; level <= ancestors.size() && !isSettled(*window); ++level) relayoutAndStamp(*window);
    for (const auto& ancestor : ancestors)
        if (!isSettled(*ancestor)) realignAndStamp(*ancestor);
    if (!isSettled(control)) realignAndStamp(control);
}

}  // namespace

void triggerRelayout(Control& control) { requestLayout(control); }

void layOutNow(Control& control) {
    // The last realignments may bring scroll bars on or take them away,
    // which the levels above have measured: then everything runs again.
    runUntilScrollBarsSettle([&](bool) {
        if (layoutCachesEnabled)
            triggerNeededPasses(control);
        else
            triggerEveryPass(control);
    });
}

void triggerRelayoutIfModeIsAuto(Control& control) {
    WidthMode x = control.widthMode();
    HeightMode y = control.heightMode();
    if (x == WidthMode_Auto || x == WidthMode_Fill || y == HeightMode_Auto || y == HeightMode_Fill)
        triggerRelayout(control);
}

// The window sizes its content to the client area again, at once: the
// changes waiting are laid out first.
void triggerRelayout(Window& window) {
    settleLayout();
    noteLayoutInputChange();
    withNativeMovesHeld([&] { relayoutAndStamp(window); });
}

}  // namespace orvo

#include "layout_batch.h"

#include <memory>
#include <vector>

#include "control.h"
#include "layout_settling.h"
#include "platform.h"
#include "window.h"
#include "teardown.h"

namespace orvo {

bool layoutBatchingEnabled = true;

namespace {

// The controls changed since the last pass, each once, in the order of
// their first change.
std::vector<std::weak_ptr<Control>> changedControls;
bool passRunning = false;

// A control still to lay out: neither it nor a container it is in has been
// disposed, nor the window it is in, meanwhile.
bool isLive(Control& control) {
    for (auto ancestor = control.shared_from_this(); ancestor; ancestor = ancestor->parentControl()) {
        if (ancestor->fDisposed) return false;
        if (auto window = ancestor->fParentWindow.lock(); window && (window->fDisposed || window->fDisposing))
            return false;
    }
    return true;
}

}  // namespace

bool layoutPending() { return !changedControls.empty() && !passRunning; }

void requestLayout(Control& control) {
    // Noted now, so that no pass leaves out what this change affects.
    noteLayoutInputChange();
    if (passRunning || !layoutBatchingEnabled) {
        layOutNow(control);
        return;
    }
    if (control.fLayoutRequested) return;
    control.fLayoutRequested = true;
    changedControls.push_back(control.weak_from_this());
    // The first change since the last pass asks for the next one.
    if (changedControls.size() == 1) requestLayoutPass();
}

void runPendingLayout() {
    if (passRunning) return;
    passRunning = true;
    // Each control is laid out even when one before it failed; the first
    // error is raised at the end.
    // Changes made during the pass are laid out at once, so the batch taken
    // here is the whole of it.
    std::vector<std::weak_ptr<Control>> batch;
    batch.swap(changedControls);
    Teardown teardown;
    for (const auto& changed : batch) {
        auto control = changed.lock();
        if (!control) continue;
        control->fLayoutRequested = false;
        if (!isLive(*control)) continue;
        teardown.run([&] { layOutNow(*control); });
    }
    passRunning = false;
    teardown.finish();
}

}  // namespace orvo

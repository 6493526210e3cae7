#include "layout_batch.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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
// their first change; and those to realign alone.
std::vector<std::weak_ptr<Control>> changedControls;
std::vector<std::weak_ptr<Control>> realignedControls;
bool passRunning = false;

// A control still to lay out: neither it nor a container it is in has been
// disposed, nor the window it is in, meanwhile, and its native window is
// still there. A control's window goes with the container's it was in; the
// container may since have been dropped, and the control, with no container
// left, is listed for the pass still (its own change, or a removal from the
// disposed container). Laying it out would reach for the window that went.
bool isLive(Control& control) {
    for (auto ancestor = control.shared_from_this(); ancestor; ancestor = ancestor->parentControl()) {
        if (ancestor->fDisposed) return false;
        if (ancestor->fPeer && ancestor->fPeer->nativeGone()) return false;
        if (auto window = ancestor->fParentWindow.lock(); window && (window->fDisposed || window->fDisposing))
            return false;
    }
    return true;
}

// Realigns the control, unless that would change nothing, then the marked
// among its children, each with its marked children after it.
void realignMarked(Control& control, const std::unordered_set<Control*>& marked) {
    if (!isSettled(control)) realignAndStamp(control);
    for (const auto& child : control.childControls())
        if (marked.contains(child.get())) realignMarked(*child, marked);
}

// Lays the changed controls out together: each window they are in is laid
// out again, then every container on the way from the window's content down
// to a changed control is realigned once, from the top down, parents before
// their children, the passes that would change nothing left out. Each
// control alone would get the same passes (layOutNow); together, a
// container shared by many changed controls is realigned once, not once
// for each of them. Each tree is laid out even when one before it failed.
void layOutTogether(const std::vector<std::shared_ptr<Control>>& changed, Teardown& teardown) {
    // The changed controls and their ancestors, and the top of each tree
    // with how deep the changes in it go.
    std::unordered_set<Control*> marked;
    std::vector<std::pair<std::shared_ptr<Control>, size_t>> trees;
    std::unordered_map<Control*, size_t> treeIndex;
    for (const auto& control : changed) {
        auto top = control;
        size_t depth = 0;
        for (auto parent = control->parentControl(); parent; parent = parent->parentControl()) {
            marked.insert(top.get());
            top = parent;
            ++depth;
        }
        marked.insert(top.get());
        auto [known, added] = treeIndex.try_emplace(top.get(), trees.size());
        if (added)
            trees.emplace_back(top, depth);
        else
            trees[known->second].second = std::max(trees[known->second].second, depth);
    }
    for (const auto& [top, depth] : trees) {
        teardown.run([&] {
            runUntilScrollBarsSettle([&](bool) {
                // The window is laid out once per level, until a run changes
                // nothing, as for one change.
                if (auto window = top->parentWindow())
                    for (size_t level = 0; level <= depth && !isSettled(*window); ++level) relayoutAndStamp(*window);
                realignMarked(*top, marked);
            });
        });
    }
}

}  // namespace

bool layoutPending() { return (!changedControls.empty() || !realignedControls.empty()) && !passRunning; }

namespace {

// Lists the control for the next pass; the first change since the last
// pass asks for it.
void listForPass(std::vector<std::weak_ptr<Control>>& list, Control& control) {
    bool passAsked = !changedControls.empty() || !realignedControls.empty();
    list.push_back(control.weak_from_this());
    if (!passAsked) requestLayoutPass();
}

// The live controls of a list taken for a pass, marked as no longer listed.
std::vector<std::shared_ptr<Control>> takeLive(std::vector<std::weak_ptr<Control>>& list, bool Control::*listed) {
    std::vector<std::shared_ptr<Control>> live;
    for (const auto& weak : list) {
        auto control = weak.lock();
        if (!control) continue;
        (*control).*listed = false;
        if (isLive(*control)) live.push_back(control);
    }
    list.clear();
    return live;
}

}  // namespace

void requestLayout(Control& control) {
    // Noted now, so that no pass leaves out what this change affects.
    noteLayoutInputChange();
    if (passRunning || !layoutBatchingEnabled) {
        withNativeMovesHeld([&] { layOutNow(control); });
        return;
    }
    if (control.fLayoutRequested) return;
    control.fLayoutRequested = true;
    listForPass(changedControls, control);
}

void requestRealignment(Control& control) {
    if (passRunning || !layoutBatchingEnabled) {
        withNativeMovesHeld([&] { realignAndStamp(control); });
        return;
    }
    if (control.fRealignmentRequested) return;
    control.fRealignmentRequested = true;
    listForPass(realignedControls, control);
}

void runPendingLayout() {
    if (passRunning) return;
    passRunning = true;
    // Changes made during the pass are laid out at once, so the batch taken
    // here is the whole of it.
    std::vector<std::shared_ptr<Control>> changed = takeLive(changedControls, &Control::fLayoutRequested);
    std::vector<std::shared_ptr<Control>> realigned = takeLive(realignedControls, &Control::fRealignmentRequested);
    // A failed native move, made when the hold ends, must not leave the
    // pass marked as running: no pass would ever run again.
    Teardown teardown;
    teardown.run([&] {
        withNativeMovesHeld([&] {
            if (layoutCachesEnabled) {
                layOutTogether(changed, teardown);
            } else {
                // The reference the batched pass is tested against: every
                // change laid out on its own, in order.
                for (const auto& control : changed) teardown.run([&] { layOutNow(*control); });
            }
            // After the changes, which may have resized them.
            for (const auto& control : realigned) teardown.run([&] { realignAndStamp(*control); });
        });
    });
    passRunning = false;
    teardown.finish();
}

}  // namespace orvo

#include "layout_settling.h"

#include "control.h"
#include "window.h"

namespace orvo {

bool layoutCachesEnabled = true;

namespace {

// 0 is never current: it stamps nothing.
uint64_t epoch = 1;
uint64_t barChanges = 0;

// Runs a pass and returns the stamp it earns: the epoch if the pass changed
// no input, else 0.
template <class Pass>
uint64_t stampOf(Pass pass) {
    uint64_t before = epoch;
    pass();
    return epoch == before ? epoch : 0;
}

}  // namespace

void noteLayoutInputChange() { ++epoch; }

void noteScrollBarChange() {
    ++barChanges;
    noteLayoutInputChange();
}

void noteWidthDependentHeightChange() { noteScrollBarChange(); }

uint64_t scrollBarChanges() { return barChanges; }

void realignAndStamp(Control& control) {
    control.fSettledEpoch = stampOf([&] { control.realignChildControls(); });
}

bool isSettled(const Control& control) { return layoutCachesEnabled && control.fSettledEpoch == epoch; }

void relayoutAndStamp(Window& window) {
    window.fSettledEpoch = stampOf([&] { window.layOutClientArea(); });
}

bool isSettled(const Window& window) { return layoutCachesEnabled && window.fSettledEpoch == epoch; }

}  // namespace orvo

// Layout passes that would change nothing are left out.
//
// A realignment is a function of the layout's inputs (sizes and modes,
// limits, texts and fonts, scroll bars shown, the children). Every change
// of an input bumps one counter, the layout epoch; a pass that ran without
// bumping it found the layout settled, and running it again before the next
// bump would repeat exactly what it did, which is nothing. So a realignment
// or a window relayout is skipped when its last run left its stamp at the
// current epoch.
//
// A child's new size is not an input change when the child's wanted size
// does not depend on it: a Static or Auto child sized by its container
// wants the size it has just been given. A Fill or Expand child's natural
// size may be its current size, so resizing one along such an axis counts.
#pragma once

#include <cstdint>

namespace orvo {

class Control;
class Window;

// On for programs; tests turn it off to compare every pass, and every text
// measurement, against the layout computed without shortcuts.
extern bool layoutCachesEnabled;

// Something a realignment or a natural size reads has changed.
void noteLayoutInputChange();

// A scroll bar was shown or hidden: an input change, and one that a control
// given a new size makes itself. Its wanted size counts its bars, so a pass
// that has sized a control measures it again when bars changed meanwhile.
void noteScrollBarChange();
// A control given a new width now wants another height (a wrapping label):
// the same as a scroll bar for the passes, whose sizing measured it at the
// width it had before, so they measure and place again.
void noteWidthDependentHeightChange();
// Counts the scroll bars shown or hidden, and the heights that followed a
// new width, so far.
uint64_t scrollBarChanges();

// How often one pass measures and places again while bars keep changing;
// bars that would keep turning each other on and off are left as the last
// run sets them.
constexpr int maxSettlingRuns = 4;

// Runs the pass, and again while it shows or hides scroll bars or changes a
// height that follows the width, at most maxSettlingRuns times; the pass is
// told whether it is the first run.
template <class Pass>
void runUntilScrollBarsSettle(Pass pass) {
    for (int run = 0; run < maxSettlingRuns; ++run) {
        uint64_t bars = scrollBarChanges();
        pass(run == 0);
        if (scrollBarChanges() == bars) return;
    }
}

// Realigns the control's children and stamps it settled when nothing the
// layout reads changed meanwhile.
void realignAndStamp(Control& control);
// Whether realigning the control again would change nothing.
bool isSettled(const Control& control);

// Lays the window's content control out to the client area and stamps the
// window the same way.
void relayoutAndStamp(Window& window);
bool isSettled(const Window& window);

}  // namespace orvo

// Scroll bars are painted once per burst of updates, not at each update: a
// layout pass may set a bar's range and page many times, and painting the bar
// each time costs more than the pass itself.
#pragma once

#include "win32.h"

namespace orvo {

// Posted to the hidden parent window when the first bar of a burst changes.
// Posted messages are handled before paints, also in the system's modal
// loops (a message box, a window drag), so the bars are ready for the
// window's next paint.
constexpr UINT pPaintScrollBarsMessage = WM_APP + 1;

// The bars of this window changed: its frame is to be painted again.
void pPaintScrollBarsSoon(HWND handle);
// Invalidates the frames of every window whose bars changed since the last call.
void pPaintChangedScrollBars();

}  // namespace orvo

#include "scroll_bar_painting.h"

#include <algorithm>
#include <vector>

#include "app_impl.h"
#include "system_functions.h"

namespace orvo {

namespace {

// Windows whose bars changed since the last paint request was handled. A
// window destroyed meanwhile is skipped by the system.
std::vector<HWND> changedWindows;

void invalidateFrame(HWND handle) { sys::RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME); }

}  // namespace

void pPaintScrollBarsSoon(HWND handle) {
    if (std::find(changedWindows.begin(), changedWindows.end(), handle) != changedWindows.end()) return;
    bool first = changedWindows.empty();
    changedWindows.push_back(handle);
    if (!first) return;
    // Without the message (a full queue) the frames are invalidated now.
    if (!sys::PostMessageW(pDefaultParentWindow, pPaintScrollBarsMessage, 0, 0)) pPaintChangedScrollBars();
}

void pPaintChangedScrollBars() {
    std::vector<HWND> windows;
    windows.swap(changedWindows);
    for (HWND handle : windows) invalidateFrame(handle);
}

}  // namespace orvo

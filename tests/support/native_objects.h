// Counting the process's live native objects, to show that nothing leaks.
#pragma once

#include <cstddef>

#include <windows.h>

namespace orvo::test {

// Live GDI objects of this process. GetGuiResources is a stub under Wine, so
// the process's GDI handle table is read directly.
size_t liveGdiObjects();

// Native windows of this thread, top-level windows and all their descendants.
size_t liveWindows();

// Wine keeps as many window device contexts as were ever out at once, about
// three GDI objects each, and never lets them go: a count taken before the
// deepest nesting of paints and measurements so far grows later without a
// leak. Holding count device contexts of the window at once, then letting
// them go, fills that cache before a count is taken.
void fillDeviceContextCache(HWND window, int count = 32);

}  // namespace orvo::test

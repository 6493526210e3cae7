// Counting the process's live native objects, to show that nothing leaks.
#pragma once

#include <cstddef>

namespace orvo::test {

// Live GDI objects of this process. GetGuiResources is a stub under Wine, so
// the process's GDI handle table is read directly.
size_t liveGdiObjects();

// Native windows of this thread, top-level windows and all their descendants.
size_t liveWindows();

}  // namespace orvo::test

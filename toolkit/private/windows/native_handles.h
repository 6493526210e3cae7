// Owners of native objects: each releases its object when it goes away or
// is replaced, so no release path can be forgotten.
#pragma once

#include <memory>
#include <type_traits>

#include "native_handle_types.h"
#include "system_functions.h"

namespace orvo {

struct IconRelease {
    void operator()(HICON icon) const { sys::DestroyIcon(icon); }
};

using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconRelease>;

// A window's device context from GetDC, released with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) : fWindow(window), fDC(sys::GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (fDC) sys::ReleaseDC(fWindow, fDC);
    }
    HDC get() const { return fDC; }

private:
    HWND fWindow;
    HDC fDC;
};

}  // namespace orvo

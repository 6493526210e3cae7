// The native side of a toolkit window.
#pragma once

#include "win32.h"
#include "window.h"

namespace orvo {

class WindowImpl : public Window {
public:
    HWND fHandle = nullptr;  // the native top-level window; unset after destroy
};

}  // namespace orvo

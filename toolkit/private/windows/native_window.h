// Creating native windows; failures become toolkit errors.
#pragma once

#include <string>

#include "win32.h"

namespace orvo {

// CreateWindowExW without window text; a null result raises the system error.
HWND pCreateWindowEx(DWORD extendedStyle, const std::string& className, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);

}  // namespace orvo

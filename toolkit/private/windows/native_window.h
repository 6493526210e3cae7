// Thin wrappers of the native window calls the backend makes. Failures the
// system reports become toolkit errors, and an error a window procedure kept
// while the call dispatched messages is rethrown once the call returns.
#pragma once

#include <cstdint>
#include <string>

#include "win32.h"

namespace orvo {

// CreateWindowExW without window text; a null result raises the system error.
HWND pCreateWindowEx(DWORD extendedStyle, const std::string& className, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);

// A hidden 0 x 0 window at 0,0 whose user-data slot points at its toolkit
// object. Note the argument order.
HWND pCreateWindowExWithUserdata(const std::string& className, DWORD style, DWORD extendedStyle, HWND parent,
                                 void* userdata);

// Clears the handle once the window is gone, before an error raised by the
// messages sent on the way is rethrown.
void pDestroyWindow(HWND& handle);
void pShowWindow(HWND handle, int command);
// SendMessageW; an error a procedure kept while the message was handled is
// rethrown once it returns.
LRESULT pSendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR pSetWindowLongPtr(HWND handle, int index, LONG_PTR value);
void pSetWindowLong(HWND handle, int index, LONG value);
LONG_PTR pGetWindowLongPtr(HWND handle, int index);
// Each of x, y, width and height must fit in 32 bits; the range error comes
// before the system is called.
void pSetWindowPos(HWND handle, int64_t x, int64_t y, int64_t width, int64_t height, UINT flags,
                   HWND insertAfter);
// The same for a window kept in handle, which its destruction clears: the
// move sends messages whose handler may dispose the window, and a window
// gone that way is no failure of the move's.
void pSetWindowPosUnlessGone(HWND& handle, int64_t x, int64_t y, int64_t width, int64_t height, UINT flags,
                             HWND insertAfter);
void pSetWindowText(HWND handle, const std::string& text);
void pSetParent(HWND child, HWND newParent);
RECT pGetWindowRect(HWND handle);
RECT pGetClientRect(HWND handle);

// For the destructor of an object whose native window outlives it: the
// window is unlinked first, so that the messages of its destruction find no
// object, then destroyed.
void pDestroyOrphanedWindow(HWND handle) noexcept;

}  // namespace orvo

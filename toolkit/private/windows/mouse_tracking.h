// The pointer's moves turned into move, enter and leave events, and the
// control's cursor shape shown while the pointer is over it.
#pragma once

#include <memory>

#include "types.h"
#include "win32.h"

namespace orvo {

class Control;
class Window;

// For WM_MOUSEMOVE and WM_MOUSELEAVE at handle, one of the control's own
// native windows or the top-level window's. Only one object has the
// pointer at a time: a move over another one raises the leave of the
// previous one (its late leave message is then ignored), and a leave while
// the pointer is over another native window of the same control is none.
void pHandleMouseMove(Control& control, HWND handle, LPARAM lParam);
void pHandleMouseMove(Window& window, LPARAM lParam);
void pHandleMouseLeave(HWND handle);

// For WM_SETCURSOR: true when the control's cursor was shown, false when
// the control leaves the shape to the system (Cursor_Default), or the
// pointer is not over the control's own client area.
bool pHandleSetCursor(Control& control, WPARAM wParam, LPARAM lParam);
// Shows the control's cursor at once when the pointer is over it, rather
// than at the next move.
void pRefreshCursor(Control& control);

}  // namespace orvo

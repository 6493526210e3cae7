// The mouse wheel scrolls what is under the pointer.
#pragma once

#include "win32.h"

namespace orvo {

class Control;
class Window;

// For WM_MOUSEWHEEL and WM_MOUSEHWHEEL, whichever toolkit window gets them
// (the one with the focus): scrolls the innermost scrollable control under
// the pointer that can still move that way, else the nearest of its
// ancestors that can, by the system's wheel setting in lines; Shift turns
// the wheel sideways. A text area under the pointer scrolls itself.
// Before any of that, the control under the pointer (or the window, over its
// client area outside the controls) gets the wheel event, whose handler can
// take the wheel and stop the scrolling.
//
// For a control's window (handle): false when the message is the receiving
// text area's own to handle.
bool pHandleMouseWheel(Control& receiver, HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// For a top-level window.
void pHandleMouseWheel(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

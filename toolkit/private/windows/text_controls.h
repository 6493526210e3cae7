// What the system's edit controls behind text boxes and text areas share:
// reading their text, and the input rules of their replaced procedures.
#pragma once

#include <string>

#include "win32.h"
#include "window_procedures.h"

namespace orvo {

// The whole window text as UTF-8; a short read raises the system error.
std::string pGetWindowText(HWND window);

// The toolkit's input handling, then Ctrl+A/C/X/V/Z as select all, copy,
// cut, paste and undo (not with Alt too: Ctrl+Alt is AltGr, which types);
// control characters typed with Ctrl are dropped, and Alt alone does not
// open the window menu.
PWndProcResult pTextControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK pTextBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK pTextAreaWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

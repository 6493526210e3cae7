// Every system control the toolkit makes is subclassed one way: a window
// subclass of the common controls (SetWindowSubclass) puts the toolkit's
// procedure for the control before the system's. The system keeps the
// procedure it stands before per window, so nothing global remembers it.
#pragma once

#include "win32.h"

namespace orvo {

// Puts the procedure before the window's own until the window is destroyed.
// Raises when the system refuses.
void pSubclass(HWND handle, WNDPROC procedure);

// Hands a message on to the window's own procedure, behind the toolkit's.
LRESULT CALLBACK pCallSystemProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// The subclass every control gets, by which the system knows it: its
// reference data is the toolkit's procedure for the control.
constexpr UINT_PTR pSubclassId = 1;
LRESULT CALLBACK pSubclassProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR procedure);

}  // namespace orvo

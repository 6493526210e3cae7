// The application's native resources: GDI+, the window classes, the hidden
// default parent window and DPI awareness.
#pragma once

#include <string>

#include "system_functions.h"

namespace orvo {

// Hidden top-level window, never shown or destroyed: its existence marks the
// toolkit as initialised, it parents controls that are in no window, and its
// DPI is the system DPI.
extern HWND pDefaultParentWindow;

// A quit was asked for and the event loop has not ended on it yet. The system
// hands out the quit after posted messages: the call queue then posts no
// wake-up that would come before it.
extern bool pQuitPending;

void pInitGdiplus();
void pRegisterWindowClass(const std::string& className, WNDPROC windowProcedure, UINT classStyle);

// Switches to system-DPI awareness and reads the system DPI when the system
// offers both functions; otherwise everything stays unscaled at 96 DPI.
void pEnableHighDpiSupport(const SystemLoader& loader = systemDirectoryLoader());

}  // namespace orvo

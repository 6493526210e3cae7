// A push button is the system's button control (native_button_peer.h); its
// procedure draws the focused and the default button as such.
#pragma once

#include "button.h"
#include "win32.h"

namespace orvo {

// The thick border of the default button on (BS_DEFPUSHBUTTON) or off,
// redrawn at once.
void pShowAsDefaultButton(Button& button, bool value);

// Draws the focused button as the default button, and the window's default
// button as such while no other button has the focus; then the toolkit's
// input handling, then the system's.
LRESULT CALLBACK pButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

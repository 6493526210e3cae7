// Hints shown by the system while the pointer rests on a control. One
// tooltip window, owned by the hidden default parent window, serves every
// control; each control with a hint is one of its tools.
#pragma once

#include <string>

#include "win32.h"

namespace orvo {

// Gives the control's window the hint, replacing the one it had; an empty
// text takes it away.
void pSetTooltip(HWND control, const std::string& text);

// The control's window is going: its hint goes first.
void pRemoveTooltip(HWND control);

// The tooltip window; null until a hint was first set.
HWND pTooltipWindow();

}  // namespace orvo

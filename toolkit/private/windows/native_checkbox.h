// A check box is the system's button control in its check-box style
// (native_button_peer.h); the toolkit alone checks and unchecks it.
#pragma once

#include "checkbox.h"
#include "win32.h"

namespace orvo {

// A mouse click (the toolkit's press and release rule) inverts the state
// and raises one toggle event, before the release's own events; then the
// toolkit's input handling, then the system's.
LRESULT CALLBACK pCheckboxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

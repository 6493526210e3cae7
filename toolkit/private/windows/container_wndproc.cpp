#include "window_procedures.h"

#include "system_functions.h"

namespace orvo {

// Containers do default processing until they have native content.
LRESULT CALLBACK pContainerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return sys::DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace orvo

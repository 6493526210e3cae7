#include "window_procedures.h"

#include "system_functions.h"

namespace orvo {

// No toolkit object answers messages yet: each class does default processing.

LRESULT CALLBACK pWindowWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return sys::DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT CALLBACK pCustomControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return sys::DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT CALLBACK pContainerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return sys::DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace orvo

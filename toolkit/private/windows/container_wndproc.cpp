#include "container_impl.h"
#include "error_bridge.h"
#include "native_window.h"
#include "system_functions.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// Each of the three windows is filled with the container's background over
// its own client area: the inner window is as large as the content, and
// scrolling shows any part of it. The frame fills the padding itself.
bool eraseBackground(HWND handle, HDC deviceContext) {
    auto container = pObjectOf<ContainerImpl>(handle);
    if (!container) return false;
    RECT area = pGetClientRect(handle);
    sys::FillRect(deviceContext, &area, container->pBackgroundBrush());
    return true;
}

}  // namespace

LRESULT CALLBACK pContainerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        bool erased = pGuard<bool>(true, [&] { return eraseBackground(handle, reinterpret_cast<HDC>(wParam)); });
        if (erased) return 0;
    }
    return pCustomControlWndProc(handle, message, wParam, lParam);
}

}  // namespace orvo

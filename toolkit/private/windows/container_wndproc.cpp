#include "native_container.h"
#include "error_bridge.h"
#include "native_window.h"
#include "system_functions.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// The scroll and inner windows do not clip their children out of their
// painting: every move of a child of theirs would then cost the system new
// clipping regions for all the children. Their backgrounds leave out the
// children instead, as the clipping would, so that a child is not painted
// over and then again.
void excludeRect(HDC deviceContext, int64_t x, int64_t y, int64_t width, int64_t height) {
    sys::ExcludeClipRect(deviceContext, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                         static_cast<int>(y + height));
}

// Where the children's windows are on screen: a layout pass that is due has
// not moved them yet, and must not run inside a paint. Only the children
// over the area being erased (the clip box of the paint's device context)
// are left out: each exclusion makes the system's clip region more complex,
// and a long list would pay for thousands of rows out of sight at every
// erase.
void excludeShownChildren(ContainerWindows& container, HDC deviceContext) {
    RECT erased{};
    int clip = sys::GetClipBox(deviceContext, &erased);
    if (clip == NULLREGION) return;
    bool bounded = clip != ERROR;
    for (const auto& child : container.control().childControls()) {
        NativePeer* peer = pNativePeerOf(*child);
        if (!peer || !peer->fNativelyVisible) continue;
        bool over = !bounded || (peer->fNativeX < erased.right && peer->fNativeX + peer->fNativeWidth > erased.left &&
                                 peer->fNativeY < erased.bottom && peer->fNativeY + peer->fNativeHeight > erased.top);
        if (over) excludeRect(deviceContext, peer->fNativeX, peer->fNativeY, peer->fNativeWidth, peer->fNativeHeight);
    }
}

// The inner window where it is now, scrolled or not.
void excludeInnerWindow(const ContainerWindows& container, HDC deviceContext) {
    RECT inner = pGetWindowRect(container.fInnerHandle);
    sys::MapWindowPoints(nullptr, container.fScrollWndHandle, reinterpret_cast<POINT*>(&inner), 2);
    sys::ExcludeClipRect(deviceContext, inner.left, inner.top, inner.right, inner.bottom);
}

// The clip region of a device context the container was lent, put back as
// it was: the same context goes on to paint whatever asked for the erase.
class SavedClip {
public:
    explicit SavedClip(HDC deviceContext) : fDeviceContext(deviceContext), fSaved(sys::SaveDC(deviceContext)) {}
    ~SavedClip() {
        if (fSaved) sys::RestoreDC(fDeviceContext, fSaved);
    }
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    HDC fDeviceContext;
    int fSaved;
};

// Each of the three windows is filled with the container's background over
// its own client area: the inner window is as large as the content, and
// scrolling shows any part of it. The frame fills the padding itself.
//
// A themed control (common controls 6) asks its parent for the background
// under it by sending the erase with the control's own device context,
// offset to the parent's coordinates. That erase must cover the control:
// only an erase of the container's own window leaves the children out.
bool eraseBackground(HWND handle, HDC deviceContext) {
    auto container = pPeerOf<ContainerWindows>(handle);
    if (!container) return false;
    SavedClip clip(deviceContext);
    if (sys::WindowFromDC(deviceContext) == handle) {
        if (handle == container->fInnerHandle) excludeShownChildren(*container, deviceContext);
        if (handle == container->fScrollWndHandle) excludeInnerWindow(*container, deviceContext);
    }
    RECT area = pGetClientRect(handle);
    sys::FillRect(deviceContext, &area, container->backgroundBrush());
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

#include "native_container.h"

#include "app.h"
#include "app_impl.h"
#include "frame.h"
#include "native_window.h"
#include "system_functions.h"
#include "window_procedures.h"

namespace orvo {

namespace {

constexpr int64_t unchanged = -1;  // ignored by SetWindowPos with SWP_NOSIZE or SWP_NOMOVE

}  // namespace

std::shared_ptr<ControlPeer> newContainerPeer(Container& container) {
    return std::make_shared<ContainerWindows>(container);
}

ContainerWindows::ContainerWindows(Container& container) : NativePeer(container, nullptr) {
    // Each window paints around its children, never over them: a
    // background erased over a child that is not repainted stays on screen.
    // The outer window clips out the frame and the scroll window, which clip
    // each other. The scroll and inner windows leave their children out of
    // their backgrounds themselves (see the container's procedure).
    HWND outer = makeWindow("2", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
    fScrollWndHandle = makeWindow("2", WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, outer);
    pShowWindow(fScrollWndHandle, SW_SHOW);
    fInnerHandle = makeWindow("2", WS_CHILD, WS_EX_CONTROLPARENT, fScrollWndHandle);
    pShowWindow(fInnerHandle, SW_SHOW);
}

void ContainerWindows::forgetWindow(HWND handle) {
    NativePeer::forgetWindow(handle);
    if (handle == fScrollWndHandle) fScrollWndHandle = nullptr;
    if (handle == fInnerHandle) fInnerHandle = nullptr;
}

void ContainerWindows::showSize() {
    NativePeer::showSize();
    placeScrollWindow();
}

void ContainerWindows::showScrollPosition() {
    NativePeer::showScrollPosition();
    // Nothing is copied on screen: the scroll window does not clip the inner
    // window, nor the inner window its children, so the old pixels are no
    // picture of the content. The redraw above draws it all again.
    pSetWindowPos(fInnerHandle, -control().fXScrollPos, -control().fYScrollPos, unchanged, unchanged,
                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOCOPYBITS, HWND_TOP);
}

void ContainerWindows::redraw() {
    sys::RedrawWindow(liveHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ContainerWindows::showFrame(Frame* previous) {
    // A released frame leaves the container's window with the container.
    if (previous) {
        if (pHandleOf(*previous)) pPeer(*previous).park();
    }
    // Below the scroll window, which it surrounds.
    if (auto frame = container().fFrame) {
        if (pHandleOf(*frame)) pPeer(*frame).joinParent(liveHandle(), true);
    }
    placeScrollWindow();
}

void ContainerWindows::adopt(Control& child) {
    if (pHandleOf(child)) pPeer(child).joinParent(fInnerHandle, true);
}

void ContainerWindows::release(Control& child) {
    // A disposed control has no window left to park.
    if (pHandleOf(child)) pPeer(child).park();
}

// The inner window is the scroll window's only child, so sizing it to the
// size it has would change nothing, not even the stacking order.
void ContainerWindows::showInnerSize(int64_t width, int64_t height) {
    // The frame's padding may have changed with the container's size kept.
    placeScrollWindow();
    if (width == fInnerWidth && height == fInnerHeight) return;
    pSetWindowPos(fInnerHandle, unchanged, unchanged, width, height, SWP_NOMOVE | SWP_NOZORDER, HWND_TOP);
    fInnerWidth = width;
    fInnerHeight = height;
}

HWND ContainerWindows::scrollBarWindow() { return fScrollWndHandle; }

int64_t ContainerWindows::scrollViewWidth() {
    Spacing p = container().getPadding();
    return control().fWidth - p.left - p.right;
}

int64_t ContainerWindows::scrollViewHeight() {
    Spacing p = container().getPadding();
    return control().fHeight - p.top - p.bottom;
}

// The scroll window lies inside the frame's padding; it is moved only when
// that place changes.
void ContainerWindows::placeScrollWindow() {
    if (!fScrollWndHandle) return;
    Spacing p = container().getPadding();
    Control& c = control();
    NativePlace place{p.left, p.top, c.fWidth - p.left - p.right, c.fHeight - p.top - p.bottom};
    if (place == fScrollWndPlace) return;
    pSetWindowPos(fScrollWndHandle, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOCOPYBITS,
                  HWND_TOP);
    fScrollWndPlace = place;
}

}  // namespace orvo

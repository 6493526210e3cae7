#include "native_container.h"

#include <algorithm>

#include "app.h"
#include "app_impl.h"
#include "frame.h"
#include "layout_batch.h"
#include "native_moves.h"
#include "native_window.h"
#include "system_functions.h"
#include "teardown.h"
#include "window_procedures.h"

namespace orvo {

std::shared_ptr<ControlPeer> newContainerPeer(Container& container) {
    return std::make_shared<ContainerWindows>(container);
}

// The three windows are made when the container first joins a parent,
// under it: a container built before it is placed, with its children,
// costs one window each and no move between parents.
ContainerWindows::ContainerWindows(Container& container) : NativePeer(container, nullptr) {
    // Each window paints around its children, never over them: a
    // background erased over a child that is not repainted stays on screen.
    // The outer window clips out the frame and the scroll window, which clip
    // each other. The scroll and inner windows leave their children out of
    // their backgrounds themselves (see the container's procedure).
    makeWindowWhenPlaced("2", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

// The scroll and inner windows are made before the base shows the state:
// the hint goes to every window, and the bars are the scroll window's.
void ContainerWindows::showState() {
    fScrollWndHandle = makeWindow("2", fScrollWindowStyle, WS_EX_CONTROLPARENT, fHandle);
    pShowWindow(fScrollWndHandle, SW_SHOW);
    fInnerHandle = makeWindow("2", WS_CHILD, WS_EX_CONTROLPARENT, fScrollWndHandle);
    pShowWindow(fInnerHandle, SW_SHOW);
    NativePeer::showState();
    placeNativeWindow();
}

// Each joins even when one before it is refused; the first refusal is
// raised.
void ContainerWindows::joinWaitingChildren() {
    Teardown teardown;
    if (auto frame = container().fFrame)
        if (!pPeer(*frame).gone()) teardown.run([&] { pPeer(*frame).joinParent(fHandle, true); });
    for (const auto& child : container().fChildControls)
        if (!pPeer(*child).gone()) teardown.run([&] { pPeer(*child).joinParent(fInnerHandle, true); });
    teardown.finish();
}

void ContainerWindows::forgetWindow(HWND handle) {
    NativePeer::forgetWindow(handle);
    if (handle == fScrollWndHandle) fScrollWndHandle = nullptr;
    if (handle == fInnerHandle) fInnerHandle = nullptr;
}

void ContainerWindows::showSize() {
    NativePeer::showSize();
    updateShownArea();
}

// The scroll and inner windows move with the outer one, once the place is
// final (placeNativeWindow).
void ContainerWindows::applyPlace() {
    NativePeer::applyPlace();
    placeScrollWindow();
    placeInnerWindow();
}

void ContainerWindows::showScrollPosition() {
    NativePeer::showScrollPosition();
    updateShownArea();
    placeNativeWindow();
}

void ContainerWindows::redraw() {
    if (HWND handle = madeHandle())
        sys::RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ContainerWindows::showFrame(Frame* previous) {
    // A released frame leaves the container's window with the container.
    if (previous) {
        if (pHandleOf(*previous)) pPeer(*previous).park();
    }
    // Below the scroll window, which it surrounds; a container still to be
    // made takes it when made.
    HWND handle = madeHandle();
    if (auto frame = container().fFrame; frame && handle) {
        if (!pPeer(*frame).gone()) pPeer(*frame).joinParent(handle, true);
    }
    updateShownArea();
    placeNativeWindow();
}

// A child added while the container waits to be made joins it when made.
void ContainerWindows::adopt(Control& child) {
    if (fInnerHandle && !pPeer(child).gone()) pPeer(child).joinParent(fInnerHandle, true);
}

void ContainerWindows::release(Control& child) {
    // A disposed control has no window left to park, and one still to be
    // made none yet.
    if (pHandleOf(child)) pPeer(child).park();
}

void ContainerWindows::showInnerSize(int64_t width, int64_t height) {
    // The frame's padding may have changed with the container's size kept.
    fContentWidth = width;
    fContentHeight = height;
    updateShownArea();
    placeNativeWindow();
}

NativeArea ContainerWindows::childArea(const Control& child) {
    if (container().fFrame.get() == &child) return {};
    return fShownArea;
}

// The part shown follows the view at once, before the children's windows
// are placed relative to it; the inner window moves with the others.
void ContainerWindows::updateShownArea() {
    Control& c = control();
    NativeArea area{pSpanForView(fShownArea.x, c.fXScrollPos, scrollViewWidth(), fContentWidth),
                    pSpanForView(fShownArea.y, c.fYScrollPos, scrollViewHeight(), fContentHeight)};
    if (area == fShownArea) return;
    // Every child's window is placed again relative to the part shown.
    fShownArea = area;
    withNativeMovesHeld([this] {
        for (const auto& child : container().fChildControls)
            if (NativePeer* peer = pNativePeerOf(*child)) pMoveLater(*peer);
    });
}

// The inner window is the scroll window's only child, so placing it where
// it is would change nothing, not even the stacking order.
void ContainerWindows::placeInnerWindow() {
    if (!fInnerHandle) return;
    Control& c = control();
    NativePlace place{fShownArea.x.from - c.fXScrollPos, fShownArea.y.from - c.fYScrollPos,
                      std::min(fContentWidth - fShownArea.x.from, nativeExtent),
                      std::min(fContentHeight - fShownArea.y.from, nativeExtent)};
    if (place == fInnerPlace) return;
    UINT flags = SWP_NOZORDER;
    // Nothing is copied on screen when it moves: the scroll window does not
    // clip the inner window, nor the inner window its children, so the old
    // pixels are no picture of the content. A scroll draws it all again
    // (showScrollPosition).
    if (place.x != fInnerPlace.x || place.y != fInnerPlace.y) flags |= SWP_NOCOPYBITS;
    else flags |= SWP_NOMOVE;
    if (place.width == fInnerPlace.width && place.height == fInnerPlace.height) flags |= SWP_NOSIZE;
    pSetWindowPos(fInnerHandle, place.x, place.y, place.width, place.height, flags, HWND_TOP);
    fInnerPlace = place;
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

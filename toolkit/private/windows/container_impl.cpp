#include "container_impl.h"

#include "app.h"
#include "app_impl.h"
#include "frame.h"
#include "native_window.h"
#include "system_functions.h"
#include "tooltips.h"

namespace orvo {

namespace {

constexpr int64_t unchanged = -1;  // ignored by SetWindowPos with SWP_NOSIZE or SWP_NOMOVE

void forgetNativeWindowsInside(Container& container);

// The object lets go of its windows, and they of it: they may be destroyed
// after the object is gone.
void forgetNativeWindow(Control& control) {
    if (auto container = dynamic_cast<Container*>(&control)) forgetNativeWindowsInside(*container);
    auto native = dynamic_cast<ControlImpl*>(&control);
    if (!native || !native->fHandle) return;
    if (!native->fTooltip.empty()) pRemoveTooltip(native->fHandle);
    sys::SetWindowLongPtrW(native->fHandle, GWLP_USERDATA, 0);
    native->fHandle = nullptr;
    if (auto nested = dynamic_cast<ContainerImpl*>(&control)) {
        for (HWND* handle : {&nested->fScrollWndHandle, &nested->fInnerHandle}) {
            if (*handle) sys::SetWindowLongPtrW(*handle, GWLP_USERDATA, 0);
            *handle = nullptr;
        }
    }
}

// The windows of the children and the frame go with the container's outer
// window. Subclassed controls would notice that themselves; the static
// label and the group box would not, and would go on using a dead handle.
void forgetNativeWindowsInside(Container& container) {
    for (const auto& child : container.fChildControls) forgetNativeWindow(*child);
    if (container.fFrame) forgetNativeWindow(*container.fFrame);
}

}  // namespace

ContainerImpl::~ContainerImpl() {
    // Still linked to this object, the scroll and inner windows would see
    // their own destruction, which follows the outer window's, through it.
    if (!fHandle) return;
    for (HWND handle : {fInnerHandle, fScrollWndHandle})
        if (handle) sys::SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    forgetNativeWindowsInside(*this);
}

void ContainerImpl::init() {
    auto* self = static_cast<ControlImpl*>(this);
    // Each window paints around its children, never over them: a
    // background erased over a child that is not repainted stays on screen.
    // The outer window clips out the frame and the scroll window, which clip
    // each other. The scroll and inner windows leave their children out of
    // their backgrounds themselves (see the container's procedure).
    fHandle = pCreateWindowExWithUserdata("2", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                                          pDefaultParentWindow, self);
    fScrollWndHandle =
        pCreateWindowExWithUserdata("2", WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, fHandle, self);
    pShowWindow(fScrollWndHandle, SW_SHOW);
    fInnerHandle = pCreateWindowExWithUserdata("2", WS_CHILD, WS_EX_CONTROLPARENT, fScrollWndHandle, self);
    pShowWindow(fInnerHandle, SW_SHOW);
    Container::init();
}


void ContainerImpl::destroy() {
    forgetNativeWindowsInside(*this);
    Container::destroy();
}

void ContainerImpl::setSize(int64_t width, int64_t height) {
    Container::setSize(width, height);
    pUpdateScrollWnd();
}

void ContainerImpl::xScrollPos(int64_t value) {
    ControlImpl::xScrollPos(value);
    pSetInnerPos();
}

void ContainerImpl::yScrollPos(int64_t value) {
    ControlImpl::yScrollPos(value);
    pSetInnerPos();
}

// Each of the three windows paints only around its children, and none of
// them clips its children out: a scroll moves the children on screen, and
// themed children draw the container's background under them. Everything
// inside is drawn again.
void ContainerImpl::forceRedraw() {
    sys::RedrawWindow(pLiveHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ContainerImpl::onDraw(DrawHandler) { raiseError("ContainerImpl does not allow onDraw."); }

void ContainerImpl::frame(const std::shared_ptr<Frame>& frame) {
    pLiveHandle();
    auto previous = fFrame;
    Container::frame(frame);
    // A released frame leaves the container's window with the container.
    if (previous && previous != frame) pSetParent(previous->fHandle, pDefaultParentWindow);
    // Below the scroll window, which it surrounds.
    if (frame) pSetParentAtEnd(frame->fHandle, fHandle);
    pUpdateScrollWnd();
}

void ContainerImpl::add(const std::shared_ptr<Control>& control) {
    // Both windows are checked before the model changes: the control's may
    // have gone with a container it was in before, disposed or dropped.
    pLiveHandle();
    auto native = std::dynamic_pointer_cast<ControlImpl>(control);
    if (native) native->pLiveHandle();
    Container::add(control);
    // Last among its siblings: the stacking order, which Tab follows, is the
    // order of the children. When the system refuses, the add is undone.
    if (!native) return;
    try {
        pSetParentAtEnd(native->fHandle, fInnerHandle);
    } catch (...) {
        Container::remove(control);
        throw;
    }
}

void ContainerImpl::remove(const std::shared_ptr<Control>& control) {
    Container::remove(control);
    // A disposed control has no window left to park.
    auto native = std::dynamic_pointer_cast<ControlImpl>(control);
    if (native && native->fHandle) pSetParent(native->fHandle, pDefaultParentWindow);
}

// The inner window is the scroll window's only child, so sizing it to the
// size it has would change nothing, not even the stacking order.
void ContainerImpl::setInnerSize(int64_t width, int64_t height) {
    Container::setInnerSize(width, height);
    // The frame's padding may have changed with the container's size kept.
    pUpdateScrollWnd();
    if (width == fInnerWidth && height == fInnerHeight) return;
    pSetWindowPos(fInnerHandle, unchanged, unchanged, width, height, SWP_NOMOVE | SWP_NOZORDER, HWND_TOP);
    fInnerWidth = width;
    fInnerHeight = height;
}

HWND ContainerImpl::pScrollBarWindow() { return fScrollWndHandle; }

int64_t ContainerImpl::pScrollViewWidth() {
    Spacing p = getPadding();
    return width() - p.left - p.right;
}

int64_t ContainerImpl::pScrollViewHeight() {
    Spacing p = getPadding();
    return height() - p.top - p.bottom;
}

// The scroll window lies inside the frame's padding; it is moved only when
// that place changes.
void ContainerImpl::pUpdateScrollWnd() {
    Spacing p = getPadding();
    NativePlace place{p.left, p.top, width() - p.left - p.right, height() - p.top - p.bottom};
    if (place == fScrollWndPlace) return;
    pSetWindowPos(fScrollWndHandle, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOCOPYBITS,
                  HWND_TOP);
    fScrollWndPlace = place;
}

// Nothing is copied on screen: the scroll window does not clip the inner
// window, nor the inner window its children, so the old pixels are no
// picture of the content. The scroll position's setter draws it all again.
void ContainerImpl::pSetInnerPos() {
    pSetWindowPos(fInnerHandle, -xScrollPos(), -yScrollPos(), unchanged, unchanged,
                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOCOPYBITS, HWND_TOP);
}

}  // namespace orvo

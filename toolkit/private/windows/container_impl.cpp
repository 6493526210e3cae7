#include "container_impl.h"

#include "app.h"
#include "app_impl.h"
#include "frame.h"
#include "native_window.h"
#include "system_functions.h"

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
    fHandle = pCreateWindowExWithUserdata("2", WS_CHILD, WS_EX_CONTROLPARENT, pDefaultParentWindow, self);
    fScrollWndHandle = pCreateWindowExWithUserdata("2", WS_CHILD, WS_EX_CONTROLPARENT, fHandle, self);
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

void ContainerImpl::onDraw(DrawHandler) { raiseError("ContainerImpl does not allow onDraw."); }

void ContainerImpl::frame(const std::shared_ptr<Frame>& frame) {
    auto previous = fFrame;
    Container::frame(frame);
    // A released frame leaves the container's window with the container.
    if (previous && previous != frame) pSetParent(previous->fHandle, pDefaultParentWindow);
    if (frame) pSetParent(frame->fHandle, fHandle);
    pUpdateScrollWnd();
}

void ContainerImpl::add(const std::shared_ptr<Control>& control) {
    Container::add(control);
    if (auto native = std::dynamic_pointer_cast<ControlImpl>(control)) pSetParent(native->fHandle, fInnerHandle);
}

void ContainerImpl::remove(const std::shared_ptr<Control>& control) {
    Container::remove(control);
    if (auto native = std::dynamic_pointer_cast<ControlImpl>(control)) pSetParent(native->fHandle, pDefaultParentWindow);
}

// The inner window is the scroll window's only child, so sizing it to the
// size it has would change nothing, not even the stacking order.
void ContainerImpl::setInnerSize(int64_t width, int64_t height) {
    Container::setInnerSize(width, height);
    if (width == fInnerWidth && height == fInnerHeight) return;
    pSetWindowPos(fInnerHandle, unchanged, unchanged, width, height, SWP_NOMOVE, HWND_TOP);
    fInnerWidth = width;
    fInnerHeight = height;
}

// Without a frame the scroll window is the outer window's only child: the
// same place again would change nothing. A frame beside it has just been
// raised above it by its own sizing, so the scroll window is raised again.
void ContainerImpl::pUpdateScrollWnd() {
    Spacing p = getPadding();
    NativePlace place{p.left, p.top, width() - p.left - p.right, height() - p.top - p.bottom};
    if (!fFrame && place == fScrollWndPlace) return;
    pSetWindowPos(fScrollWndHandle, place.x, place.y, place.width, place.height, 0, HWND_TOP);
    fScrollWndPlace = place;
}

void ContainerImpl::pSetInnerPos() {
    pSetWindowPos(fInnerHandle, -xScrollPos(), -yScrollPos(), unchanged, unchanged, SWP_NOSIZE, HWND_TOP);
}

}  // namespace orvo

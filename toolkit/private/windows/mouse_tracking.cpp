#include "mouse_tracking.h"

#include <cstdint>
#include <type_traits>

#include "native_peer.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"

namespace orvo {

namespace {

// Who has the pointer, and the native window asked to report its leave.
// Both kinds of owner are held weakly: a disposed one raises nothing.
struct PointerOwner {
    std::weak_ptr<Control> control;
    std::weak_ptr<Window> window;
    HWND tracked = nullptr;
    int64_t x = 0;
    int64_t y = 0;
};

PointerOwner owner;

bool owns(const PointerOwner& current, const Control* control, const Window* window) {
    if (control) return current.control.lock().get() == control;
    return current.window.lock().get() == window;
}

void raiseLeave(PointerOwner& previous) {
    MouseMoveEvent event;
    event.x = previous.x;
    event.y = previous.y;
    auto control = previous.control.lock();
    auto window = previous.window.lock();
    previous = PointerOwner{};
    if (control) {
        event.control = control;
        control->handleMouseLeaveEvent(event);
    } else if (window) {
        event.window = window;
        window->handleMouseLeaveEvent(event);
    }
}

void trackLeave(HWND handle) {
    if (owner.tracked == handle) return;
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof request;
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = handle;
    if (sys::TrackMouseEvent(&request)) owner.tracked = handle;
}

// Enter (after the previous owner's leave) on the first move, then the move.
template <class Target>
void handleMove(const std::shared_ptr<Target>& target, Control* control, Window* window, HWND handle,
                LPARAM lParam) {
    MouseMoveEvent event;
    if constexpr (std::is_base_of_v<Control, Target>)
        event.control = target;
    else
        event.window = target;
    event.x = pointX(lParam);
    event.y = pointY(lParam);
    bool entering = !owns(owner, control, window);
    if (entering) {
        raiseLeave(owner);
        owner.control = event.control;
        owner.window = event.window;
    }
    trackLeave(handle);
    owner.x = event.x;
    owner.y = event.y;
    if (entering) {
        MouseMoveEvent enter = event;
        target->handleMouseEnterEvent(enter);
    }
    target->handleMouseMoveEvent(event);
}

// The IDC_ names are the narrow kind in this build; their values are plain
// resource numbers, the same for the wide function.
LPCSTR systemCursorName(Cursor cursor) {
    switch (cursor) {
        case Cursor_Hand:
            return IDC_HAND;
        case Cursor_IBeam:
            return IDC_IBEAM;
        case Cursor_Wait:
            return IDC_WAIT;
        case Cursor_Cross:
            return IDC_CROSS;
        case Cursor_ResizeHorizontal:
            return IDC_SIZEWE;
        case Cursor_ResizeVertical:
            return IDC_SIZENS;
        case Cursor_ResizeAll:
            return IDC_SIZEALL;
        case Cursor_NotAllowed:
            return IDC_NO;
        default:
            return IDC_ARROW;
    }
}

// System cursors are shared by every program: loaded, never destroyed.
void showCursor(Cursor cursor) {
    sys::SetCursor(sys::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(systemCursorName(cursor))));
}

}  // namespace

void pHandleMouseMove(Control& control, HWND handle, LPARAM lParam) {
    auto self = std::static_pointer_cast<Control>(control.shared_from_this());
    handleMove(self, &control, nullptr, handle, lParam);
}

void pHandleMouseMove(Window& window, LPARAM lParam) {
    auto self = window.shared_from_this();
    handleMove(self, nullptr, &window, pHandleOf(window), lParam);
}

void pHandleMouseLeave(HWND handle) {
    // A leave from a window no longer tracked is late news: the move that
    // replaced it has already raised it.
    if (handle != owner.tracked) return;
    owner.tracked = nullptr;
    POINT pointer{};
    if (sys::GetCursorPos(&pointer)) {
        HWND under = sys::WindowFromPoint(pointer);
        auto control = owner.control.lock();
        // Into another of the control's own windows (a container's
        // content, a combo box's field): the move there goes on tracking.
        if (control && under && pControlOf(under) == control) return;
    }
    raiseLeave(owner);
}

bool pHandleSetCursor(Control& control, WPARAM wParam, LPARAM lParam) {
    if (loWord(lParam) != HTCLIENT || control.cursor() == Cursor_Default) return false;
    // The message climbs to the parents of the window under the pointer; a
    // child control's shape is its own.
    if (pControlOf(reinterpret_cast<HWND>(wParam)).get() != &control) return false;
    showCursor(control.cursor());
    return true;
}

void pRefreshCursor(Control& control) {
    POINT pointer{};
    if (!pHandleOf(control) || !sys::GetCursorPos(&pointer)) return;
    HWND under = sys::WindowFromPoint(pointer);
    if (!under || pControlOf(under).get() != &control) return;
    // As the system itself asks when the pointer moves.
    sys::SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace orvo

#include "mouse_wheel.h"

#include <algorithm>
#include <memory>

#include "app.h"
#include "list_box.h"
#include "table_view.h"
#include "tree_view.h"
#include "native_container.h"
#include "native_peer.h"
#include "text_area.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "value_range.h"
#include "top_level_window_peer.h"

namespace orvo {

namespace {

bool contains(const RECT& area, POINT point) {
    return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

// The innermost visible control at the screen point, from control down; null
// when the point is outside it. A container's children count only inside
// its visible area, not where they are scrolled out of sight.
std::shared_ptr<Control> controlAt(const std::shared_ptr<Control>& control, POINT point) {
    HWND handle = pHandleOf(*control);
    if (!handle || !control->visible() || !contains(pGetWindowRect(handle), point)) return nullptr;
    auto* windows = dynamic_cast<ContainerWindows*>(pNativePeerOf(*control));
    if (!windows || !windows->fScrollWndHandle || !contains(pGetWindowRect(windows->fScrollWndHandle), point))
        return control;
    for (const auto& child : control->childControls())
        if (auto found = controlAt(child, point)) return found;
    return control;
}

// The furthest a control can scroll on one axis; 0 when it does not.
int64_t furthest(Control& control, bool horizontal) {
    NativePeer& peer = pPeer(control);
    if (horizontal) {
        if (!control.fXScrollEnabled) return 0;
        int64_t maximum = control.scrollableWidth() + (control.fYScrollEnabled ? fScrollbarSize : 0);
        return maximum - peer.scrollViewWidth();
    }
    if (!control.fYScrollEnabled) return 0;
    int64_t maximum = control.scrollableHeight() + (control.fXScrollEnabled ? fScrollbarSize : 0);
    return maximum - peer.scrollViewHeight();
}

// One turn or tilt of the wheel: the axis it scrolls, and how far towards
// the end, in WHEEL_DELTA units of 120 a notch (negative: towards the start).
struct WheelTurn {
    bool horizontal;
    int64_t towardsEnd;
};

// Tilting, or turning with Shift held, scrolls sideways. Turning the wheel
// away scrolls up or left; tilting it right scrolls right.
WheelTurn turnOf(UINT message, WPARAM wParam) {
    bool tilt = message == WM_MOUSEHWHEEL;
    int64_t delta = hiWord(static_cast<int64_t>(wParam));
    return WheelTurn{tilt || (loWord(wParam) & MK_SHIFT) != 0, tilt ? delta : -delta};
}

// The wheel's distance in pixels: its notches times the system's lines per
// notch (a page when it is set to scroll pages), a line being a scroll-bar
// arrow's step. Positive scrolls towards the end.
int64_t distance(Control& control, const WheelTurn& turn) {
    UINT lines = 3;
    sys::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int64_t page = turn.horizontal ? pPeer(control).scrollViewWidth() : pPeer(control).scrollViewHeight();
    int64_t line = lines == WHEEL_PAGESCROLL ? page : lines * scrollLineStep;
    return turn.towardsEnd * line / WHEEL_DELTA;
}

// The control under the pointer in the window's content, if any.
std::shared_ptr<Control> pointedControl(Window* window, LPARAM lParam) {
    POINT point{static_cast<LONG>(pointX(lParam)), static_cast<LONG>(pointY(lParam))};
    auto content = window ? window->control() : nullptr;
    return content ? controlAt(content, point) : nullptr;
}

// The control the wheel is turned over: under the pointer in the window's
// content, or the receiving control when the pointer is elsewhere.
std::shared_ptr<Control> wheelTarget(Window* window, Control* receiver, LPARAM lParam) {
    if (auto found = pointedControl(window, lParam)) return found;
    if (receiver) return receiver->shared_from_this();
    return nullptr;
}

// Scrolls the target, or the nearest ancestor that can still move the way
// the wheel turns.
void scrollFrom(Control& target, UINT message, WPARAM wParam) {
    WheelTurn turn = turnOf(message, wParam);
    bool horizontal = turn.horizontal;
    for (auto control = target.shared_from_this(); control; control = control->parentControl()) {
        int64_t position = horizontal ? control->xScrollPos() : control->yScrollPos();
        int64_t step = distance(*control, turn);
        bool canMove = step < 0 ? position > 0 : step > 0 && position < furthest(*control, horizontal);
        if (!canMove) continue;
        // The setter clamps to the bar's range, redraws and moves a
        // container's content.
        int64_t wanted = limitToInt32Range(position + step);
        if (horizontal)
            control->xScrollPos(wanted);
        else
            control->yScrollPos(wanted);
        return;
    }
}

// Set while the wheel message is handed on to a control that scrolls
// itself, which then receives it a second time: the event is raised once.
bool forwardingToControl = false;

// A text area, a list box, a table and a tree scroll their own content with
// their own bars.
bool scrollsItself(Control& control) {
    return dynamic_cast<TextArea*>(&control) || dynamic_cast<ListBox*>(&control) ||
           dynamic_cast<TableView*>(&control) || dynamic_cast<TreeView*>(&control);
}

// Whether the native window's own bar can still move the way the wheel
// turns; false without a bar or with nothing to scroll.
bool canScrollItself(HWND handle, UINT message, WPARAM wParam) {
    WheelTurn turn = turnOf(message, wParam);
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    if (!sys::GetScrollInfo(handle, turn.horizontal ? SB_HORZ : SB_VERT, &info)) return false;
    int lastTop = info.nMax - std::max<int>(static_cast<int>(info.nPage), 1) + 1;
    if (lastTop <= info.nMin) return false;
    return turn.towardsEnd > 0 ? info.nPos < lastTop : turn.towardsEnd < 0 && info.nPos > info.nMin;
}

MouseWheelEvent wheelEvent(UINT message, WPARAM wParam, HWND area, POINT point) {
    sys::MapWindowPoints(nullptr, area, &point, 1);
    MouseWheelEvent event;
    event.x = point.x;
    event.y = point.y;
    event.delta = hiWord(wParam);
    event.horizontal = turnOf(message, wParam).horizontal;
    return event;
}

// The wheel event, for the control under the pointer or else the window
// when the pointer is over its client area; true when a handler took it.
bool raiseWheelEvent(Window* window, Control* underPointer, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT point{static_cast<LONG>(pointX(lParam)), static_cast<LONG>(pointY(lParam))};
    if (underPointer) {
        auto event = wheelEvent(message, wParam, pHandleOf(*underPointer), point);
        event.control = underPointer->shared_from_this();
        underPointer->handleMouseWheelEvent(event);
        return event.handled;
    }
    HWND handle = window ? pHandleOf(*window) : nullptr;
    if (!handle) return false;
    auto event = wheelEvent(message, wParam, handle, point);
    RECT client = pGetClientRect(handle);
    if (!contains(client, POINT{static_cast<LONG>(event.x), static_cast<LONG>(event.y)})) return false;
    event.window = window->shared_from_this();
    window->handleMouseWheelEvent(event);
    return event.handled;
}

// Scrolls for the wheel; false when handle is the control under the
// pointer and scrolls itself, which its system procedure then does.
//
// A control that scrolls itself gets the wheel first; once it is at its
// end that way, its container scrolls.
bool turnWheel(Window* window, Control* receiver, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto underPointer = pointedControl(window, lParam);
    if (!forwardingToControl && raiseWheelEvent(window, underPointer.get(), message, wParam, lParam)) return true;
    auto target = wheelTarget(window, receiver, lParam);
    if (!target) return true;
    if (scrollsItself(*target)) {
        HWND own = pHandleOf(*target);
        if (own && canScrollItself(own, message, wParam)) {
            if (own == handle) return false;
            forwardingToControl = true;
            sys::SendMessageA(own, message, wParam, lParam);
            forwardingToControl = false;
            return true;
        }
        if (auto container = target->parentControl()) scrollFrom(*container, message, wParam);
        return true;
    }
    scrollFrom(*target, message, wParam);
    return true;
}

}  // namespace

bool pHandleMouseWheel(Control& receiver, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto window = receiver.parentWindow();
    return turnWheel(window.get(), &receiver, handle, message, wParam, lParam);
}

void pHandleMouseWheel(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    turnWheel(&window, nullptr, nullptr, message, wParam, lParam);
}

}  // namespace orvo

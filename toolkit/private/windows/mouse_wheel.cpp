#include "mouse_wheel.h"

#include <memory>

#include "app.h"
#include "container_impl.h"
#include "control_impl.h"
#include "native_text_area.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "value_range.h"
#include "window_impl.h"

namespace orvo {

namespace {

bool contains(const RECT& area, POINT point) {
    return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

// The innermost visible control at the screen point, from control down; null
// when the point is outside it. A container's children count only inside
// its visible area, not where they are scrolled out of sight.
std::shared_ptr<ControlImpl> controlAt(const std::shared_ptr<ControlImpl>& control, POINT point) {
    if (!control->fHandle || !control->visible() || !contains(pGetWindowRect(control->fHandle), point)) return nullptr;
    auto container = std::dynamic_pointer_cast<ContainerImpl>(control);
    if (!container || !container->fScrollWndHandle || !contains(pGetWindowRect(container->fScrollWndHandle), point))
        return control;
    for (const auto& child : container->childControls())
        if (auto native = std::dynamic_pointer_cast<ControlImpl>(child))
            if (auto found = controlAt(native, point)) return found;
    return control;
}

// The furthest a control can scroll on one axis; 0 when it does not.
int64_t furthest(ControlImpl& control, bool horizontal) {
    if (horizontal) {
        if (!control.fXScrollEnabled) return 0;
        int64_t maximum = control.scrollableWidth() + (control.fYScrollEnabled ? fScrollbarSize : 0);
        return maximum - control.pScrollViewWidth();
    }
    if (!control.fYScrollEnabled) return 0;
    int64_t maximum = control.scrollableHeight() + (control.fXScrollEnabled ? fScrollbarSize : 0);
    return maximum - control.pScrollViewHeight();
}

// The wheel's distance in pixels: its notches times the system's lines per
// notch (a page when it is set to scroll pages), a line being a scroll-bar
// arrow's step. Positive scrolls towards the end.
int64_t distance(ControlImpl& control, bool horizontal, int delta, bool tilt) {
    UINT lines = 3;
    sys::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int64_t page = horizontal ? control.pScrollViewWidth() : control.pScrollViewHeight();
    int64_t line = lines == WHEEL_PAGESCROLL ? page : lines * scrollLineStep;
    // Turning the wheel away scrolls up or left; tilting it right scrolls right.
    int64_t towardsEnd = tilt ? delta : -delta;
    return towardsEnd * line / WHEEL_DELTA;
}

// The control the wheel is turned over: under the pointer in the window's
// content, or the receiving control when the pointer is elsewhere.
std::shared_ptr<ControlImpl> wheelTarget(Window* window, ControlImpl* receiver, LPARAM lParam) {
    POINT point{static_cast<short>(loWord(lParam)), static_cast<LONG>(hiWord(lParam))};
    if (window)
        if (auto content = std::dynamic_pointer_cast<ControlImpl>(window->control()))
            if (auto found = controlAt(content, point)) return found;
    if (receiver) return std::static_pointer_cast<ControlImpl>(receiver->shared_from_this());
    return nullptr;
}

// Scrolls the target, or the nearest ancestor that can still move the way
// the wheel turns.
void scrollFrom(ControlImpl& target, UINT message, WPARAM wParam) {
    bool tilt = message == WM_MOUSEHWHEEL;
    bool horizontal = tilt || (loWord(wParam) & MK_SHIFT);
    int delta = static_cast<int>(hiWord(wParam));
    for (std::shared_ptr<Control> ancestor = target.shared_from_this(); ancestor; ancestor = ancestor->parentControl()) {
        auto control = std::dynamic_pointer_cast<ControlImpl>(ancestor);
        if (!control) continue;
        int64_t position = horizontal ? control->xScrollPos() : control->yScrollPos();
        int64_t step = distance(*control, horizontal, delta, tilt);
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

// Scrolls for the wheel; false when handle is the text area under the
// pointer, which scrolls itself.
bool turnWheel(Window* window, ControlImpl* receiver, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto target = wheelTarget(window, receiver, lParam);
    if (!target) return true;
    if (auto textArea = std::dynamic_pointer_cast<NativeTextArea>(target)) {
        if (textArea->fHandle == handle) return false;
        sys::SendMessageA(textArea->fHandle, message, wParam, lParam);
        return true;
    }
    scrollFrom(*target, message, wParam);
    return true;
}

}  // namespace

bool pHandleMouseWheel(ControlImpl& receiver, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto window = receiver.parentWindow();
    return turnWheel(window.get(), &receiver, handle, message, wParam, lParam);
}

void pHandleMouseWheel(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    turnWheel(&window, nullptr, nullptr, message, wParam, lParam);
}

}  // namespace orvo

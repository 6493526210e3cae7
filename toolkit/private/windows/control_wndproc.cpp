#include <cstdlib>
#include <limits>

#include "canvas_impl.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "keyboard.h"
#include "keyboard_input.h"
#include "mouse_tracking.h"
#include "mouse_wheel.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_errors.h"
#include "text_conversion.h"
#include "value_range.h"
#include "top_level_window_peer.h"
#include "window_procedures.h"

namespace orvo {

std::weak_ptr<Control> pLastMouseButtonDownControl;
int64_t pLastMouseButtonDownControlX = 0;
int64_t pLastMouseButtonDownControlY = 0;
const int64_t clickMaxXYMove = 20;

namespace {

MouseButton pressedButton(UINT message) {
    switch (message) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return MouseButton_Right;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return MouseButton_Middle;
        default:
            return MouseButton_Left;
    }
}

std::shared_ptr<Window> windowOf(Control& control) { return control.parentWindow(); }

// Whether the keyboard focus is in the window: on it or on a window inside.
bool focusIsIn(HWND window) {
    for (HWND focused = sys::GetFocus(); focused; focused = sys::GetParent(focused))
        if (focused == window) return true;
    return false;
}

void handlePress(Control& control, UINT message, LPARAM lParam) {
    // The focus moves at most once, to where the press sends it: a system
    // control takes it in its own procedure, which runs later, and a press
    // elsewhere leaves it where it is. Only when the focus is outside the
    // window does the window take it, and hand it to its focused control.
    if (auto window = windowOf(control); window && !focusIsIn(pHandleOf(*window))) {
        PCallErrors errors;
        sys::SetFocus(pHandleOf(*window));
        errors.rethrow();
    }
    // The mouse-down event, at the press's place in the window.
    int64_t x = pointX(lParam);
    int64_t y = pointY(lParam);
    MouseEvent event{control.shared_from_this(), pressedButton(message), x, y};
    control.handleMouseButtonDownEvent(event);
    // Every button is remembered; only the left one can make a click.
    pLastMouseButtonDownControl = control.weak_from_this();
    pLastMouseButtonDownControlX = x;
    pLastMouseButtonDownControlY = y;
}

// A release outside the window that received it is neither a mouse-up nor
// a click. The position is relative to that window, which for a
// container's inner window is the whole content, not the visible part.
bool releaseInside(HWND handle, LPARAM lParam) {
    int64_t x = pointX(lParam);
    int64_t y = pointY(lParam);
    RECT area = pGetClientRect(handle);
    return x >= 0 && x < area.right && y >= 0 && y < area.bottom;
}

// The rest of the click rule, for a release inside the window. A control
// disabled since the press (by the handler of the first click of a double
// click, say) clicks no more, though its queued input still reaches it.
bool releaseNearPress(Control& control, HWND handle, UINT message, LPARAM lParam) {
    return message == WM_LBUTTONUP && pLastMouseButtonDownControl.lock().get() == &control &&
           std::abs(pointX(lParam) - pLastMouseButtonDownControlX) <= clickMaxXYMove &&
           std::abs(pointY(lParam) - pLastMouseButtonDownControlY) <= clickMaxXYMove && sys::IsWindowEnabled(handle);
}

// The self-drawn control whose press holds the mouse; null when none does.
HWND capturingWindow = nullptr;

void handleRelease(Control& control, HWND handle, UINT message, LPARAM lParam) {
    // Outside, only a control holding the mouse hears of the release.
    bool inside = releaseInside(handle, lParam);
    if (!inside && handle != capturingWindow) return;
    bool click = inside && releaseNearPress(control, handle, message, lParam);
    auto self = control.shared_from_this();
    MouseEvent event{self, pressedButton(message), pointX(lParam), pointY(lParam)};
    control.handleMouseButtonUpEvent(event);
    if (click) {
        ClickEvent clickEvent{self};
        control.handleClickEvent(clickEvent);
    }
}

// A press on a self-drawn control holds the mouse, as the system's own
// controls do: the moves and the release reach the control wherever the
// pointer goes. The last button up, or the system taking the mouse away
// (another window activated), ends the press; a release after that is no
// click.
void followMouseCapture(HWND handle, UINT message, WPARAM wParam) {
    constexpr WPARAM anyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // A handler may have disposed the control meanwhile.
            if (!pControlOf(handle)) break;
            sys::SetCapture(handle);
            capturingWindow = handle;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (!(wParam & anyButton) && sys::GetCapture() == handle) sys::ReleaseCapture();
            break;
        case WM_CAPTURECHANGED:
            if (handle != capturingWindow) break;
            capturingWindow = nullptr;
            pLastMouseButtonDownControl.reset();
            break;
        default:
            break;
    }
}

// One paint of a self-drawn control: the canvas draws on the paint's device
// context for the duration of the draw event, and the paint is ended even
// when the handler fails, or the window would ask to be painted forever.
class ControlPaint {
public:
    explicit ControlPaint(HWND window) : fWindow(window) {
        fDC = sys::BeginPaint(fWindow, &fPaint);
        if (!fDC) pRaiseLastOSError();
    }
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    // GDI+ wants its graphics object gone before the device context it
    // draws on is given back. Nothing to report from here: it only goes.
    ~ControlPaint() {
        if (fCanvas) {
            fCanvas->fGraphics.discard();
            fCanvas->fDC = nullptr;
        }
        sys::EndPaint(fWindow, &fPaint);
    }

    void draw(Control& control) {
        DrawEvent event{control.shared_from_this()};
        auto canvas = std::dynamic_pointer_cast<CanvasImpl>(control.canvas());
        if (!canvas) canvas = newCanvas(&control);
        canvas->pAttachDeviceContext(fDC);
        fCanvas = canvas;
        sys::SetBkMode(fDC, TRANSPARENT);
        control.handleDrawEvent(event);
    }

private:
    HWND fWindow;
    PAINTSTRUCT fPaint{};
    HDC fDC = nullptr;
    std::shared_ptr<CanvasImpl> fCanvas;
};

// Where the thumb is dragged to. The message carries 16 bits only, which a
// content taller than 32,767 pixels overflows; the bar's own 32-bit
// tracking position is used instead.
int64_t thumbPosition(HWND handle, int bar, WPARAM wParam) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (sys::GetScrollInfo(handle, bar, &info)) return info.nTrackPos;
    return static_cast<int64_t>((wParam >> 16) & 0xFFFF);
}

}  // namespace

bool pReleaseMakesClick(Control& control, HWND handle, UINT message, LPARAM lParam) {
    return releaseNearPress(control, handle, message, lParam) && releaseInside(handle, lParam);
}

LRESULT pAnswer(PWndProcResult result, WNDPROC next, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (result) {
        case PWndProcResult_Return0:
            return 0;
        case PWndProcResult_Return1:
            return 1;
        case PWndProcResult_Continue:
            break;
    }
    return next(handle, message, wParam, lParam);
}

void pCommonControlWndProc_Scroll(HWND handle, UINT message, WPARAM wParam) {
    auto peer = pPeerOf(handle);
    if (!peer) return;
    Control* control = &peer->control();
    bool horizontal = message == WM_HSCROLL;
    int64_t position = horizontal ? control->xScrollPos() : control->yScrollPos();
    int64_t page = horizontal ? peer->scrollViewWidth() : peer->scrollViewHeight();
    switch (loWord(wParam)) {
        case SB_LINEUP:
            position -= scrollLineStep;
            break;
        case SB_LINEDOWN:
            position += scrollLineStep;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            position = thumbPosition(handle, horizontal ? SB_HORZ : SB_VERT, wParam);
            break;
        // From the bar's own context menu ("Top", "Bottom" and the sideways
        // ones); the setter clamps the end to the range.
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = std::numeric_limits<int32_t>::max();
            break;
        default:
            return;
    }
    // The setter clamps, redraws and, for a container, moves the content.
    position = limitToInt32Range(position);
    if (horizontal)
        control->xScrollPos(position);
    else
        control->yScrollPos(position);
}

PWndProcResult pCommonControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYUP || message == WM_SYSKEYUP) internalKeyUp(pWMParamsToKey(wParam, lParam));
    auto control = pControlOf(handle);
    if (!control) return PWndProcResult_Continue;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (pHandleWMKEYDOWN(windowOf(*control), control, handle, wParam, lParam)) return PWndProcResult_Return0;
            break;
        case WM_CHAR:
            if (pHandleWMCHAR(windowOf(*control), control, handle, wParam, lParam)) return PWndProcResult_Return0;
            break;
        case WM_SETFOCUS: {
            if (auto window = windowOf(*control))
                window->focusMovedTo(control);
            // The focus moving between a control's own windows (a combo
            // box and its edit field) is no change for the program.
            if (pControlOf(reinterpret_cast<HWND>(wParam)) == control) break;
            FocusEvent event{control};
            control->handleFocusInEvent(event);
            break;
        }
        case WM_KILLFOCUS: {
            if (pControlOf(reinterpret_cast<HWND>(wParam)) == control) break;
            FocusEvent event{control};
            control->handleFocusOutEvent(event);
            break;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Only the window's own bars: a child trackbar sends these too,
            // with its handle in lParam (pCommonWndProc takes those).
            if (lParam == 0) pCommonControlWndProc_Scroll(handle, message, wParam);
            break;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            return pHandleMouseWheel(*control, handle, message, wParam, lParam) ? PWndProcResult_Return0
                                                                                : PWndProcResult_Continue;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            handlePress(*control, message, lParam);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            handleRelease(*control, handle, message, lParam);
            break;
        case WM_MOUSEMOVE:
            pHandleMouseMove(*control, handle, lParam);
            break;
        case WM_MOUSELEAVE:
            // The native control may track the pointer too (a button's hot
            // look): the message goes on to it.
            pHandleMouseLeave(handle);
            break;
        case WM_SETCURSOR:
            if (pHandleSetCursor(*control, wParam, lParam)) return PWndProcResult_Return1;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (pHandleWMKEYUP(windowOf(*control), control, wParam, lParam)) return PWndProcResult_Return0;
            break;
        default:
            break;
    }
    return PWndProcResult_Continue;
}

LRESULT CALLBACK pCustomControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // Destroyed, also with an ancestor (a disposed container): the control
    // no longer uses the window.
    pHandleWindowGone(handle, message);
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        switch (message) {
            case WM_ERASEBKGND:
                // The draw handler paints the background, if it wants one.
                return 1;
            case WM_PAINT:
                if (auto control = pControlOf(handle)) ControlPaint(handle).draw(*control);
                break;
            default:
                break;
        }
        LRESULT result = pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), pCommonWndProc, handle,
                                 message, wParam, lParam);
        followMouseCapture(handle, message, wParam);
        return result;
    });
}

}  // namespace orvo

#include <algorithm>
#include <string>
#include <vector>

#include "app_impl.h"
#include "call_queue.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "keyboard.h"
#include "keyboard_input.h"
#include "layout_pass.h"
#include "mouse_tracking.h"
#include "mouse_wheel.h"
#include "native_window.h"
#include "scroll_bar_painting.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// The native outer size goes through the setters, which keep it within the
// window's limits: the nested size message a limited size sends ends with
// the model equal to the native window. Both sides are stored first, so
// that setting the width does not give the native window the old height
// back (a second size change, and a second onResize, for one).
void handleSize(Window& window) {
    // Minimised, the window keeps its restored place and sizes, and its
    // content its layout; the handler still hears of the change.
    if (!sys::IsIconic(pHandleOf(window))) {
        dynamic_cast<TopLevelWindowPeer&>(window.peer()).readSizes();
        // Within the limits; each setter reads the sizes back (showSize).
        window.width(window.fWidth);
        window.height(window.fHeight);
        // The handler finds the content laid out to the new size.
        triggerRelayout(window);
    }
    ResizeEvent event{window.shared_from_this()};
    window.handleResizeEvent(event);
}

// The user's drag and a maximised window keep to the window's limits.
void applySizeLimits(Window& window, MINMAXINFO& limits) {
    if (window.minWidth() > 0) limits.ptMinTrackSize.x = static_cast<LONG>(window.minWidth());
    if (window.minHeight() > 0) limits.ptMinTrackSize.y = static_cast<LONG>(window.minHeight());
    if (window.maxWidth() > 0) {
        limits.ptMaxTrackSize.x = static_cast<LONG>(window.maxWidth());
        limits.ptMaxSize.x = std::min(limits.ptMaxSize.x, limits.ptMaxTrackSize.x);
    }
    if (window.maxHeight() > 0) {
        limits.ptMaxTrackSize.y = static_cast<LONG>(window.maxHeight());
        limits.ptMaxSize.y = std::min(limits.ptMaxSize.y, limits.ptMaxTrackSize.y);
    }
}

void handleMove(Window& window) {
    // The icon's place is not the window's.
    if (sys::IsIconic(pHandleOf(window))) return;
    RECT outer = pGetWindowRect(pHandleOf(window));
    window.fX = outer.left;
    window.fY = outer.top;
}

void handleSystemCommand(Window& window, WPARAM command) {
    switch (command & 0xFFF0) {
        case SC_MINIMIZE:
            window.fMinimized = true;
            break;
        case SC_RESTORE:
            window.fMinimized = false;
            break;
        default:
            break;
    }
}

// The drop's memory is released however reading the names ends.
struct DropFinisher {
    HDROP drop;
    ~DropFinisher() { sys::DragFinish(drop); }
};

std::vector<std::string> droppedFiles(HDROP drop) {
    DropFinisher finisher{drop};
    std::vector<std::string> files;
    UINT count = sys::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        UINT length = sys::DragQueryFileW(drop, index, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        sys::DragQueryFileW(drop, index, name.data(), length + 1);
        files.push_back(pUtf16ToUtf8(std::wstring_view(name.data(), length), false));
    }
    return files;
}

void handleDropFiles(Window& window, HDROP drop) {
    DropFilesEvent event{window.shared_from_this(), droppedFiles(drop)};
    window.handleDropFilesEvent(event);
}

// The child window a notification or colour request comes from.
HWND reflectedSender(UINT message, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
            return reinterpret_cast<HWND>(lParam);
        case WM_NOTIFY:
            return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        default:
            return nullptr;
    }
}

}  // namespace

LRESULT CALLBACK pWindowWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        if (message == pPaintScrollBarsMessage && handle == pDefaultParentWindow) {
            pPaintChangedScrollBars();
            return 0;
        }
        if (message == pRunLayoutPassMessage && handle == pDefaultParentWindow) {
            pHandleLayoutPassMessage();
            return 0;
        }
        if ((message == pRunQueuedCallsMessage || (message == WM_TIMER && wParam == pRunQueuedCallsTimer)) &&
            handle == pDefaultParentWindow) {
            pRunQueuedCalls();
            return 0;
        }
        // Held for the whole message: a handler may dispose the window.
        auto window = pWindowObject(handle);
        // The key state follows every window, with or without an object.
        switch (message) {
            case WM_KILLFOCUS:
                internalAllKeysUp();
                break;
            case WM_ACTIVATE:
                // The focus usually leaves from a control, whose window gets
                // the focus-loss message; keys released elsewhere send no
                // key-up here.
                if (loWord(wParam) == WA_INACTIVE) internalAllKeysUp();
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                internalKeyUp(pWMParamsToKey(wParam, lParam));
                break;
            default:
                break;
        }
        if (window) {
            switch (message) {
                case WM_MOVE:
                    handleMove(*window);
                    break;
                case WM_SIZE:
                    handleSize(*window);
                    break;
                case WM_SETFOCUS:
                    // A control that has left the window (replaced, removed,
                    // disposed) would take the focus out of it, perhaps into
                    // the hidden default parent window.
                    if (auto control = window->focusedControl()) control->focus();
                    break;
                case WM_CLOSE:
                    // Never default processing: only dispose destroys the window.
                    window->closeClick();
                    return 1;
                case WM_SYSCOMMAND:
                    handleSystemCommand(*window, wParam);
                    break;
                case WM_DROPFILES:
                    handleDropFiles(*window, reinterpret_cast<HDROP>(wParam));
                    break;
                case WM_GETMINMAXINFO:
                    applySizeLimits(*window, *reinterpret_cast<MINMAXINFO*>(lParam));
                    return 0;
                case pMenuCommandsReadMessage:
                    dynamic_cast<TopLevelWindowPeer&>(window->peer()).handleMenuCommandsRead();
                    return 0;
                case WM_ENTERMENULOOP:
                case WM_EXITMENULOOP:
                    dynamic_cast<TopLevelWindowPeer&>(window->peer()).handleMenuLoop(message == WM_ENTERMENULOOP);
                    break;
                case WM_COMMAND:
                    // A menu command names no control and has no code.
                    if (lParam == 0 && hiWord(wParam) == 0) {
                        dynamic_cast<TopLevelWindowPeer&>(window->peer()).handleMenuCommand(loWord(wParam));
                        return 0;
                    }
                    break;
                case WM_KEYDOWN:
                case WM_SYSKEYDOWN:
                    if (pHandleWMKEYDOWN(window, nullptr, handle, wParam, lParam)) return 0;
                    break;
                case WM_CHAR:
                    if (pHandleWMCHAR(window, nullptr, handle, wParam, lParam)) return 0;
                    break;
                case WM_MOUSEWHEEL:
                case WM_MOUSEHWHEEL:
                    pHandleMouseWheel(*window, message, wParam, lParam);
                    return 0;
                case WM_KEYUP:
                case WM_SYSKEYUP:
                    if (pHandleWMKEYUP(window, nullptr, wParam, lParam)) return 0;
                    break;
                case WM_MOUSEMOVE:
                    pHandleMouseMove(*window, lParam);
                    break;
                case WM_MOUSELEAVE:
                    pHandleMouseLeave(handle);
                    break;
                default:
                    break;
            }
        }
        return pCommonWndProc(handle, message, wParam, lParam);
    });
}

LRESULT CALLBACK pCommonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        // Notifications and colour requests name the child window that sent
        // them; its control handles them. A menu's command and a window's
        // own scroll bars name none, and a child that is no toolkit control
        // gets the system's answer.
        if (HWND sender = reflectedSender(message, lParam)) {
            if (auto peer = pPeerOf(sender)) {
                if (auto answer = peer->handleReflected(message, wParam, lParam)) return *answer;
            }
        }
        return sys::DefWindowProcW(handle, message, wParam, lParam);
    });
}

}  // namespace orvo

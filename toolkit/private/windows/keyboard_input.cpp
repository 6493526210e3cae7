#include "keyboard_input.h"

#include <cstdio>

#include "control_impl.h"
#include "error_bridge.h"
#include "keyboard.h"
#include "native_window.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_impl.h"

namespace orvo {

Key pKeyDownKey = Key_None;
BYTE pKeyState[256] = {};

namespace {

constexpr LPARAM extendedKeyFlag = 1 << 24;

UINT scanCodeOf(LPARAM lParam) { return (lParam >> 16) & 0xFF; }

// Shift, Ctrl or Alt: the scan code tells the left Shift from the right one.
// The right Ctrl and Alt keys share their scan codes with the left ones;
// the extended flag alone marks them.
Key modifierKey(LPARAM lParam) {
    UINT virtualKey = sys::MapVirtualKeyW(scanCodeOf(lParam), MAPVK_VSC_TO_VK_EX);
    if (lParam & extendedKeyFlag) {
        if (virtualKey == VK_LCONTROL) virtualKey = VK_RCONTROL;
        if (virtualKey == VK_LMENU) virtualKey = VK_RMENU;
    }
    switch (virtualKey) {
        case VK_LSHIFT:
            return Key_ShiftL;
        case VK_RSHIFT:
            return Key_ShiftR;
        case VK_LCONTROL:
            return Key_ControlL;
        case VK_RCONTROL:
            return Key_ControlR;
        case VK_LMENU:
            return Key_AltL;
        case VK_RMENU:
            return Key_AltR;
        default:
            return Key_None;
    }
}

// Tab in a control moves the focus to the previous tab stop of the window.
// The character is then consumed: a text area would otherwise type the tab
// after it has lost the focus. With nowhere to move, nothing changes.
bool moveFocusOnTab(WindowImpl& window, ControlImpl& control) {
    if (!window.fHandle || !control.fHandle) return false;
    HWND next = sys::GetNextDlgTabItem(window.fHandle, control.fHandle, TRUE);
    // Without any tab stop the system answers some other window.
    bool tabStop = next && (pGetWindowLongPtr(next, GWL_STYLE) & WS_TABSTOP);
    if (!tabStop || next == control.fHandle) return false;
    sys::SetFocus(next);
    pRethrowPendingError();
    return true;
}

}  // namespace

Key pWMParamsToKey(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case VK_RETURN:
            return (lParam & extendedKeyFlag) ? Key_NumpadEnter : Key_Return;
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
            return modifierKey(lParam);
        case VK_PRIOR:
            return Key_PageUp;
        case VK_NEXT:
            return Key_PageDown;
        case VK_END:
            return Key_End;
        case VK_HOME:
            return Key_Home;
        case VK_LEFT:
            return Key_Left;
        case VK_UP:
            return Key_Up;
        case VK_RIGHT:
            return Key_Right;
        case VK_DOWN:
            return Key_Down;
        case VK_SNAPSHOT:
            return Key_Print;
        case VK_INSERT:
            return Key_Insert;
        case VK_DELETE:
            return Key_Delete;
        case VK_OEM_PLUS:
            return Key_Plus;
        case VK_OEM_COMMA:
            return Key_Comma;
        case VK_OEM_MINUS:
            return Key_Minus;
        case VK_OEM_PERIOD:
            return Key_Point;
        // The legends of these four on the German layout.
        case VK_OEM_2:
            return Key_NumberSign;
        case VK_OEM_4:
            return Key_SharpS;
        case VK_OEM_5:
            return Key_Circumflex;
        case VK_OEM_102:
            return Key_Less;
        default:
            // The ordinals equal the virtual-key codes; a code without a
            // name is carried as it is.
            return static_cast<Key>(wParam & 0xFFFF);
    }
}

std::string pUnicodeCharToUtf8(int64_t unicode) {
    wchar_t unit = static_cast<wchar_t>(unicode & 0xFFFF);
    return pUtf16ToUtf8(std::wstring_view(&unit, 1), false);
}

bool pHandleWMKEYDOWN(const std::shared_ptr<WindowImpl>& window, const std::shared_ptr<ControlImpl>& control,
                      WPARAM wParam, LPARAM lParam) {
    // 1.
    if (!sys::GetKeyboardState(pKeyState)) pRaiseLastOSError();
    // 2.
    pKeyDownKey = pWMParamsToKey(wParam, lParam);
    // 3. A key that types one character is reported with that character,
    //    from the character message the system makes of this one. The
    //    circumflex is a dead key on the German layout: asking would use up
    //    the pending accent.
    if (pKeyDownKey != Key_Circumflex) {
        wchar_t character = 0;
        if (sys::ToUnicode(static_cast<UINT>(wParam), scanCodeOf(lParam), pKeyState, &character, 1, 0) == 1)
            return false;
    }
    // 4.
    return pHandleWMKEYDOWNOrWMCHAR(window, control, 0);
}

bool pHandleWMCHAR(const std::shared_ptr<WindowImpl>& window, const std::shared_ptr<ControlImpl>& control,
                   WPARAM wParam) {
    return pHandleWMKEYDOWNOrWMCHAR(window, control, static_cast<int64_t>(wParam));
}

bool pHandleWMKEYDOWNOrWMCHAR(const std::shared_ptr<WindowImpl>& window, const std::shared_ptr<ControlImpl>& control,
                              int64_t unicode) {
    // 3, before 1: no key is not a key held down.
    if (pKeyDownKey == Key_None) {
        std::printf("WM_CHAR: Unkown key value: %lld\n", static_cast<long long>(unicode));
        std::fflush(stdout);
        return false;
    }
    // 1-2.
    internalKeyDown(pKeyDownKey);
    KeyboardEvent windowEvent;
    windowEvent.window = window;
    windowEvent.key = pKeyDownKey;
    // 4-5.
    windowEvent.unicode = unicode;
    windowEvent.character = pUnicodeCharToUtf8(unicode);
    if (window) {
        window->handleKeyDownEvent(windowEvent);
        if (windowEvent.handled) return true;
    }
    // 6-7.
    if (!control) return false;
    KeyboardEvent controlEvent;
    controlEvent.control = control;
    controlEvent.key = windowEvent.key;
    controlEvent.unicode = windowEvent.unicode;
    controlEvent.character = windowEvent.character;
    control->handleKeyDownEvent(controlEvent);
    if (controlEvent.handled) return true;
    // 8.
    if (windowEvent.unicode == '\t' && window) return moveFocusOnTab(*window, *control);
    // 9.
    return false;
}

}  // namespace orvo

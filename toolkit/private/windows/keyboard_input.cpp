#include "keyboard_input.h"

#include <initializer_list>
#include <utility>

#include "button.h"
#include "text_box.h"
#include "combo_box.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "keyboard.h"
#include "native_window.h"
#include "system_errors.h"
#include "system_functions.h"
#include "tab_view.h"
#include "text_area.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"

namespace orvo {

Key pKeyDownKey = Key_None;

namespace {

// The first half of a surrogate pair, held until the second arrives; 0 when
// none is waiting.
wchar_t heldHighSurrogate = L'\0';
// Set while a held high surrogate passes through the window's procedures.
bool handingOnHighSurrogate = false;
// Whether the last key down was a repeat of a key held down.
bool keyDownRepeats = false;
// Whether the focused control showed its drop-down list when the last key
// went down. The list closes on that key-down, before the character
// message that reports a Return or an Escape arrives.
bool keyDownInDroppedList = false;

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

// A single-line field that Tab brings the focus to has its whole text
// selected, so that what the user types replaces it, as in every dialog:
// the dialog manager selects the text of a control that answers
// DLGC_HASSETSEL (an edit control: a text box's, a spin box's, an editable
// combo box's field, which holds the focus for its combo box). A multi-line
// text area keeps its caret where it was. A date picker's fields are its
// own: it picks the field it shows selected when it takes the focus.
void selectFieldEnteredByTab() {
    HWND field = sys::GetFocus();
    if (!field) return;
    LRESULT code = sys::SendMessageW(field, WM_GETDLGCODE, 0, 0);
    if (!(code & DLGC_HASSETSEL) || (pGetWindowLongPtr(field, GWL_STYLE) & ES_MULTILINE)) return;
    sys::SendMessageW(field, EM_SETSEL, 0, -1);
}

// Tab in a control moves the focus to the next tab stop of the window, in
// the order of the children, and Shift+Tab to the previous one; both wrap
// round. On the window itself (no control has the focus yet) they go to
// the first and the last tab stop, as in a dialog. The character is then
// consumed: a text area would otherwise type the tab after it has lost the
// focus. With nowhere to move, nothing changes.
bool moveFocusOnTab(Window& window, Control* control) {
    HWND from = control ? pHandleOf(*control) : nullptr;
    // A control of several tab stops (a tab view's tabs beside its pages)
    // moves on from the one that has the focus.
    if (HWND focused = sys::GetFocus(); control && focused != from && pControlOf(focused).get() == control &&
                                        (pGetWindowLongPtr(focused, GWL_STYLE) & WS_TABSTOP))
        from = focused;
    HWND handle = pHandleOf(window);
    if (!handle || (control && !from)) return false;
    bool backwards = sys::GetKeyState(VK_SHIFT) < 0;
    HWND next = sys::GetNextDlgTabItem(handle, from, from ? backwards : FALSE);
    // From no control the system gives the first stop; the last is the one
    // before it.
    if (!from && backwards && next) next = sys::GetNextDlgTabItem(handle, next, TRUE);
    // Without any tab stop the system answers some other window.
    bool tabStop = next && (pGetWindowLongPtr(next, GWL_STYLE) & WS_TABSTOP);
    if (!tabStop || next == from) return false;
    PCallErrors errors;
    sys::SetFocus(next);
    selectFieldEnteredByTab();
    errors.rethrow();
    // The control reached shows whole in the containers around it.
    if (auto reached = pControlOf(next)) scrollIntoView(*reached);
    return true;
}

// Whether the loop's translation of the key-down being handled queued a
// character for the window: a character, or a system character for a key
// typed with Alt, which goes to the system's menu keys unreported. A dead
// key queues a dead-character message instead.
bool characterQueued(HWND handle) {
    MSG next{};
    bool queued = false;
    PCallErrors errors;
    for (UINT message : {WM_CHAR, WM_SYSCHAR})
        queued = queued || sys::PeekMessageW(&next, handle, message, message, PM_NOREMOVE | PM_NOYIELD);
    errors.rethrow();
    return queued;
}

// The key-down was a menu shortcut: the character its translation queued
// is not typed anywhere.
void dropQueuedCharacter(HWND handle) {
    MSG next{};
    PCallErrors errors;
    for (UINT message : {WM_CHAR, WM_SYSCHAR})
        while (sys::PeekMessageW(&next, handle, message, message, PM_REMOVE | PM_NOYIELD)) {
        }
    errors.rethrow();
}

// The held half of an unhandled pair goes through the window's whole
// procedure ahead of the second half, so that the same rules apply to it
// and the native control types the character whole.
void handOnHighSurrogate(HWND handle, wchar_t high, LPARAM lParam) {
    auto procedure = reinterpret_cast<WNDPROC>(pGetWindowLongPtr(handle, GWLP_WNDPROC));
    handingOnHighSurrogate = true;
    PCallErrors errors;
    sys::CallWindowProcW(procedure, handle, WM_CHAR, high, lParam);
    handingOnHighSurrogate = false;
    errors.rethrow();
}

// Whether the focused control shows its drop-down list: Return and Escape
// are then the list's, which picks an item or closes.
bool listDropped(Control* focused) {
    auto* comboBox = dynamic_cast<ComboBox*>(focused);
    HWND handle = comboBox ? pHandleOf(*comboBox) : nullptr;
    return handle && sys::SendMessageW(handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Return clicks the window's default button and Escape its cancel button,
// if it is still in the window and enabled, and so is every container
// around it. A focused button clicks itself on Return, a text area types
// the line break, and a dropped-down list keeps both keys.
bool clickWindowButton(Window& window, Control* focused, Key key) {
    if (keyDownInDroppedList) return false;
    std::shared_ptr<Button> button;
    if (key == Key_Return || key == Key_NumpadEnter) {
        if (dynamic_cast<Button*>(focused) || dynamic_cast<TextArea*>(focused)) return false;
        button = window.defaultButton();
    } else if (key == Key_Escape) {
        button = window.cancelButton();
    }
    // A button in a disabled container takes no input, as for a click.
    if (!button || !isInside(*button, window) || !button->enabledInTree()) return false;
    ClickEvent click{button};
    button->handleClickEvent(click);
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
    if (unicode < 0x10000) {
        wchar_t unit = static_cast<wchar_t>(unicode);
        return pUtf16ToUtf8(std::wstring_view(&unit, 1), false);
    }
    int64_t offset = unicode - 0x10000;
    wchar_t pair[2] = {static_cast<wchar_t>(0xD800 + (offset >> 10)), static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
    return pUtf16ToUtf8(std::wstring_view(pair, 2), false);
}

namespace {

// Whether the control types text (a text box or text area, a spin box, an
// editable combo box's field).
bool typesText(const Control* control) {
    if (dynamic_cast<const TextBox*>(control)) return true;
    auto* comboBox = dynamic_cast<const ComboBox*>(control);
    return comboBox && comboBox->fEditable;
}

// The keys a text field edits and moves with, which it keeps from the menu
// bar's shortcuts while it has the focus: copy, cut, paste, select all and
// undo with Ctrl (and their Ctrl+Insert, Shift+Insert, Shift+Delete forms),
// the arrows, Home, End, Delete and Backspace alone or with Ctrl or Shift.
bool isEditingKey(Key key) {
    bool control = sys::GetKeyState(VK_CONTROL) < 0;
    bool alt = sys::GetKeyState(VK_MENU) < 0;
    if (alt) return false;
    switch (key) {
        case Key_C:
        case Key_X:
        case Key_V:
        case Key_A:
        case Key_Z:
        case Key_Y:
            return control;
        case Key_Insert:
        case Key_Delete:
        case Key_Backspace:
        case Key_Left:
        case Key_Right:
        case Key_Up:
        case Key_Down:
        case Key_Home:
        case Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool pHandleWMKEYDOWN(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                      HWND handle, WPARAM wParam, LPARAM lParam) {
    // The key is kept for the character message that may follow, and so is
    // whether it was down already (bit 30): the system repeating it.
    pKeyDownKey = pWMParamsToKey(wParam, lParam);
    keyDownRepeats = (lParam & (LPARAM{1} << 30)) != 0;
    keyDownInDroppedList = listDropped(control.get());
    // A menu shortcut comes before everything else, as it would before
    // the loop's translation; but a text field keeps its editing keys.
    bool editing = typesText(control.get()) && isEditingKey(pKeyDownKey);
    if (window && !editing && pHandleMenuShortcut(*window, pKeyDownKey)) {
        internalKeyDown(pKeyDownKey);
        dropQueuedCharacter(handle);
        return true;
    }
    // A key that types a character is reported with that character, from
    // the character message the loop's translation has already queued.
    // Asking the layout again would use up a pending dead key (an accent
    // then "e" would type "e", not "é"). A dead key queues none: it is
    // reported now, like every key without a character.
    if (characterQueued(handle)) return false;
    return pHandleWMKEYDOWNOrWMCHAR(window, control, 0);
}

bool pHandleWMCHAR(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                   HWND handle, WPARAM wParam, LPARAM lParam) {
    if (handingOnHighSurrogate) return false;
    auto unit = static_cast<wchar_t>(wParam);
    if (IS_HIGH_SURROGATE(unit)) {
        heldHighSurrogate = unit;
        return true;
    }
    // Half a pair without the other half is no character: it is dropped.
    wchar_t high = std::exchange(heldHighSurrogate, L'\0');
    if (!IS_LOW_SURROGATE(unit)) return pHandleWMKEYDOWNOrWMCHAR(window, control, unit);
    if (!high) return true;
    int64_t codePoint = 0x10000 + ((int64_t{high} - 0xD800) << 10) + (int64_t{unit} - 0xDC00);
    if (pHandleWMKEYDOWNOrWMCHAR(window, control, codePoint)) return true;
    handOnHighSurrogate(handle, high, lParam);
    return false;
}

bool pHandleWMKEYDOWNOrWMCHAR(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                              int64_t unicode) {
    // No key is not a key held down: it goes on to the system unseen.
    if (pKeyDownKey == Key_None) return false;
    // The key counts as held down, and the window hears of it first.
    internalKeyDown(pKeyDownKey);
    KeyboardEvent windowEvent;
    windowEvent.window = window;
    windowEvent.key = pKeyDownKey;
    windowEvent.unicode = unicode;
    windowEvent.character = pUnicodeCharToUtf8(unicode);
    windowEvent.repeat = keyDownRepeats;
    if (window) {
        window->handleKeyDownEvent(windowEvent);
        if (windowEvent.handled) return true;
    }
    // Then the focused control, unless the window handled the key.
    if (control) {
        KeyboardEvent controlEvent;
        controlEvent.control = control;
        controlEvent.key = windowEvent.key;
        controlEvent.unicode = windowEvent.unicode;
        controlEvent.character = windowEvent.character;
        controlEvent.repeat = windowEvent.repeat;
        control->handleKeyDownEvent(controlEvent);
        if (controlEvent.handled) return true;
        // Ctrl+Tab and Ctrl+Shift+Tab anywhere in a tab view turn its pages.
        if (windowEvent.key == Key_Tab && sys::GetKeyState(VK_CONTROL) < 0)
            if (auto view = enclosingTabView(control)) {
                view->switchPageByKey(sys::GetKeyState(VK_SHIFT) < 0);
                return true;
            }
        // Unhandled, Tab moves the focus.
        if (windowEvent.unicode == '\t' && window) return moveFocusOnTab(*window, control.get());
    } else if (windowEvent.unicode == '\t' && window && moveFocusOnTab(*window, nullptr)) {
        return true;
    }
    // Return and Escape left unhandled click the window's buttons.
    return window && clickWindowButton(*window, control.get(), windowEvent.key);
}

bool pHandleWMKEYUP(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                    WPARAM wParam, LPARAM lParam) {
    Key key = pWMParamsToKey(wParam, lParam);
    if (key == Key_None) return false;
    if (window) {
        KeyboardEvent windowEvent;
        windowEvent.window = window;
        windowEvent.key = key;
        window->handleKeyUpEvent(windowEvent);
        if (windowEvent.handled) return true;
    }
    if (!control) return false;
    KeyboardEvent controlEvent;
    controlEvent.control = control;
    controlEvent.key = key;
    control->handleKeyUpEvent(controlEvent);
    return controlEvent.handled;
}

}  // namespace orvo

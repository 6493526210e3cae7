#include "text_controls.h"

#include "native_peer.h"
#include "error_bridge.h"
#include "native_handles.h"
#include "native_subclass.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_box.h"
#include "text_conversion.h"
#include "window.h"

namespace orvo {

namespace {

// The high bit of the key's state: held down now.
bool isDown(int virtualKey) { return sys::GetKeyState(virtualKey) < 0; }

// Whether the text control's window shows a menu bar.
bool windowHasMenuBar(HWND handle) {
    auto control = pControlOf(handle);
    auto window = control ? control->parentWindow() : nullptr;
    return window && window->menuBar();
}

// The virtual-key code, in its low byte, is the letter's code.
bool isLetterKey(WPARAM wParam, char letter) { return (wParam & 0xFF) == static_cast<WPARAM>(letter); }

// The text box, when it is empty and has a placeholder to show.
std::shared_ptr<TextBox> boxShowingPlaceholder(HWND handle) {
    auto box = std::dynamic_pointer_cast<TextBox>(pControlOf(handle));
    if (!box || box->fPlaceholder.empty() || sys::GetWindowTextLengthW(handle) != 0) return nullptr;
    return box;
}

// An empty text box shows its placeholder in grey where the text would
// start, over what the edit control painted. The edit control's own hint
// needs the common controls of version 6, which a program without their
// manifest does not get.
void drawPlaceholder(HWND handle) {
    auto box = boxShowingPlaceholder(handle);
    if (!box) return;
    RECT area{};
    sys::SendMessageW(handle, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    std::wstring text = pUtf8ToUtf16(box->fPlaceholder);
    WindowDC deviceContext(handle);
    HGDIOBJ previousFont = sys::SelectObject(deviceContext.get(), pPeer(*box).fFont.get());
    sys::SetTextColor(deviceContext.get(), sys::GetSysColor(COLOR_GRAYTEXT));
    sys::SetBkMode(deviceContext.get(), TRANSPARENT);
    sys::DrawTextW(deviceContext.get(), text.c_str(), static_cast<int>(text.size()), &area,
                   DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    sys::SelectObject(deviceContext.get(), previousFont);
}

}  // namespace

std::string pGetWindowText(HWND window) {
    int length = sys::GetWindowTextLengthW(window);
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    int read = sys::GetWindowTextW(window, buffer.data(), length + 1);
    if (read != length) pRaiseLastOSError();
    return pUtf16ToUtf8(std::wstring_view(buffer.data(), static_cast<size_t>(length)), false);
}

PWndProcResult pTextControlWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // A key a toolkit handler marked handled goes no further.
    PWndProcResult result = pCommonControlWndProc(handle, message, wParam, lParam);
    if (result != PWndProcResult_Continue) return result;
    switch (message) {
        case WM_KEYDOWN:
            // AltGr is Ctrl and Alt together, and types letters on many
            // layouts (Polish, Czech, German): with Alt down the key is no
            // Ctrl shortcut, as for the menu bar's editing keys.
            if (!isDown(VK_CONTROL) || isDown(VK_MENU)) break;
            if (isLetterKey(wParam, 'A')) {
                sys::SendMessageA(handle, EM_SETSEL, 0, -1);
                return PWndProcResult_Return0;
            }
            if (isLetterKey(wParam, 'C')) {
                sys::SendMessageA(handle, WM_COPY, 0, 0);
                return PWndProcResult_Return0;
            }
            if (isLetterKey(wParam, 'X')) {
                sys::SendMessageA(handle, WM_CUT, 0, 0);
                return PWndProcResult_Return0;
            }
            if (isLetterKey(wParam, 'V')) {
                sys::SendMessageA(handle, WM_PASTE, 0, 0);
                return PWndProcResult_Return0;
            }
            if (isLetterKey(wParam, 'Z')) {
                sys::SendMessageA(handle, WM_UNDO, 0, 0);
                return PWndProcResult_Return0;
            }
            break;
        case WM_CHAR:
            // AltGr is Ctrl and Alt together: its characters are typed.
            if (isDown(VK_CONTROL) && !isDown(VK_MENU)) return PWndProcResult_Return0;
            break;
        // Alt alone and Alt+letter reach a window's menu bar from a text
        // control, as in every program with menus (the system asks for the
        // menu, with the letter or none). In a window without one, Alt stays
        // in the text control: alone, it would enter the system menu's
        // keyboard mode.
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU && windowHasMenuBar(handle)) break;
            if (isDown(VK_MENU) && !isDown(VK_CONTROL)) return PWndProcResult_Return0;
            break;
        case WM_SYSKEYDOWN:
            // The system asks for the menu when Alt goes up after it went
            // down alone.
            if (wParam == VK_MENU && !windowHasMenuBar(handle)) return PWndProcResult_Return0;
            break;
        default:
            break;
    }
    return PWndProcResult_Continue;
}

LRESULT CALLBACK pTextBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        LRESULT result = pAnswer(pTextControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle,
                                 message, wParam, lParam);
        if (message == WM_PAINT) drawPlaceholder(handle);
        // The edit control draws itself again when the focus comes and goes,
        // straight onto the screen and over the placeholder; a paint puts it
        // back.
        if ((message == WM_SETFOCUS || message == WM_KILLFOCUS) && boxShowingPlaceholder(handle))
            sys::InvalidateRect(handle, nullptr, TRUE);
        return result;
    });
}

LRESULT CALLBACK pTextAreaWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pTextControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

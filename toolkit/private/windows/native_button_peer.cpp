#include "native_button_peer.h"

#include "error_bridge.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

ButtonWindowPeer::ButtonWindowPeer(ButtonBase& button, WNDPROC procedure, DWORD style)
    : NativePeer(button, procedure) {
    makeWindow("BUTTON", style, 0);
}

void ButtonWindowPeer::showCaption() { pSetWindowText(liveHandle(), pLiteralAmpersands(button().fText)); }

void ButtonWindowPeer::showEnabled() {
    HWND handle = liveHandle();
    PCallErrors errors;
    sys::EnableWindow(handle, button().fEnabled);
    errors.rethrow();
}

void pFollowCheckMessage(HWND handle, UINT message, WPARAM wParam) {
    if (message != BM_SETCHECK) return;
    if (auto button = std::dynamic_pointer_cast<ButtonBase>(pControlOf(handle))) button->fChecked = wParam == BST_CHECKED;
}

void ButtonWindowPeer::showChecked() {
    sys::SendMessageW(liveHandle(), BM_SETCHECK, button().fChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace orvo

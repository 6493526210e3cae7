#include "native_checkbox.h"

#include "native_peer.h"

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {


std::shared_ptr<Checkbox> newCheckbox(const std::string& text) {
    auto checkbox = std::make_shared<NativeCheckbox>();
    checkbox->init();
    checkbox->text(text);
    return checkbox;
}

void NativeCheckbox::init() {
    // Not BS_AUTOCHECKBOX: the system would toggle it a second time when
    // Space goes up, after the toolkit's key handling has toggled it.
    auto peer = std::make_shared<NativePeer>(*this, &pCheckboxWndProc);
    peer->makeWindow("BUTTON", WS_CHILD | WS_TABSTOP | BS_CHECKBOX | BS_MULTILINE, 0);
    fPeer = peer;
    Checkbox::init();
}

void NativeCheckbox::onDraw(DrawHandler) { raiseError("NativeCheckbox does not allow onDraw."); }

void NativeCheckbox::text(const std::string& value) {
    HWND handle = pPeer(*this).liveHandle();
    Checkbox::text(value);
    pSetWindowText(handle, pLiteralAmpersands(value));
}

void NativeCheckbox::enabled(bool value) {
    HWND handle = pPeer(*this).liveHandle();
    fEnabled = value;
    // Disabling the focused check box moves the focus: messages go out.
    PCallErrors errors;
    sys::EnableWindow(handle, value);
    errors.rethrow();
}

bool NativeCheckbox::checked() { return sys::SendMessageA(pPeer(*this).liveHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void NativeCheckbox::checked(bool value) {
    sys::SendMessageA(pPeer(*this).liveHandle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT CALLBACK pCheckboxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        // Toggled first, so that the release's mouse-up and click handlers
        // see the new state.
        if (message == WM_LBUTTONUP) {
            auto checkbox = std::dynamic_pointer_cast<Checkbox>(pControlOf(handle));
            if (checkbox && pReleaseMakesClick(*checkbox, handle, message, lParam)) checkbox->toggle();
        }
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

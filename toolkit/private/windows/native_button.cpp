#include "native_button.h"

#include "gui_thread_owned.h"
#include "native_button_peer.h"

#include "app.h"
#include "app_impl.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// BM_SETSTYLE without redraw: the focus change repaints the button anyway.
void setButtonStyle(HWND handle, UINT style) {
    auto button = pControlOf(handle);
    if (!button || !pHandleOf(*button)) return;
    sys::SendMessageA(pHandleOf(*button), BM_SETSTYLE, style, FALSE);
}

// The default button of the window the button is in, if it is there too.
std::shared_ptr<Button> defaultButtonBeside(HWND handle) {
    auto button = pControlOf(handle);
    if (!button) return nullptr;
    auto window = button->parentWindow();
    if (!window) return nullptr;
    auto defaultButton = window->defaultButton();
    return defaultButton && isInside(*defaultButton, *window) ? defaultButton : nullptr;
}

}  // namespace

void pShowAsDefaultButton(Button& button, bool value) {
    NativePeer* peer = pNativePeerOf(button);
    if (!peer || peer->gone()) return;
    // A window still to be made would be made a plain button; the default
    // one is made now, to take its style.
    HWND handle = value ? peer->liveHandle() : peer->madeHandle();
    if (!handle) return;
    PCallErrors errors;
    sys::SendMessageA(handle, BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    errors.rethrow();
}

std::shared_ptr<Button> newButton(const std::string& text) {
    auto button = makeGuiThreadOwned<Button>();
    button->fPeer = std::make_shared<ButtonWindowPeer>(*button, &pButtonWndProc, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON);
    button->init();
    button->text(text);
    return button;
}

LRESULT CALLBACK pButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        // The focused button shows the thick border of the default
        // button: Return clicks it. The window's default button shows it
        // whenever the focus is elsewhere; a button taking the focus next
        // takes it over again.
        if (message == WM_SETFOCUS) {
            setButtonStyle(handle, BS_DEFPUSHBUTTON);
            if (auto defaultButton = defaultButtonBeside(handle); defaultButton && pHandleOf(*defaultButton) != handle)
                pShowAsDefaultButton(*defaultButton, false);
        } else if (message == WM_KILLFOCUS) {
            setButtonStyle(handle, BS_PUSHBUTTON);
            if (auto defaultButton = defaultButtonBeside(handle)) pShowAsDefaultButton(*defaultButton, true);
        }
        // Clicks are the toolkit's press and release rule; the system's
        // own click notification to the parent goes unused.
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

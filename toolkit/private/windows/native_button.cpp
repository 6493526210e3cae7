#include "native_button.h"

#include "app.h"
#include "app_impl.h"
#include "control_impl.h"
#include "error_bridge.h"
#include "native_window.h"
#include "system_functions.h"
#include "window_procedures.h"

namespace orvo {

WNDPROC pButtonOrigWndProc = nullptr;

namespace {

// BM_SETSTYLE without redraw: the focus change repaints the button anyway.
void setButtonStyle(HWND handle, UINT style) {
    auto button = pControlObject(handle);
    if (!button || !button->fHandle) return;
    sys::SendMessageA(button->fHandle, BM_SETSTYLE, style, FALSE);
}

}  // namespace

std::shared_ptr<Button> newButton(const std::string& text) {
    auto button = std::make_shared<NativeButton>();
    button->init();
    button->text(text);
    return button;
}

void NativeButton::init() {
    fHandle = pCreateWindowExWithUserdata("BUTTON", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, pDefaultParentWindow,
                                          static_cast<ControlImpl*>(this));
    pButtonOrigWndProc = reinterpret_cast<WNDPROC>(
        pSetWindowLongPtr(fHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pButtonWndProc)));
    Button::init();
}

void NativeButton::onDraw(DrawHandler) { raiseError("NativeButton does not allow onDraw."); }

void NativeButton::text(const std::string& value) {
    Button::text(value);
    pSetWindowText(fHandle, value);
}

void NativeButton::enabled(bool value) {
    fEnabled = value;
    // Disabling the focused button moves the focus: messages go out.
    sys::EnableWindow(fHandle, value);
    pRethrowPendingError();
}

LRESULT CALLBACK pButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        // 1-2. The focused button shows the thick border of the default button.
        if (message == WM_SETFOCUS)
            setButtonStyle(handle, BS_DEFPUSHBUTTON);
        else if (message == WM_KILLFOCUS)
            setButtonStyle(handle, BS_PUSHBUTTON);
        // 3. Clicks are the toolkit's press and release rule; the system's
        //    own click notification to the parent goes unused.
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), pButtonOrigWndProc, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

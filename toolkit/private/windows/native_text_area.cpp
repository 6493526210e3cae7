#include "native_text_area.h"

#include "app.h"
#include "app_impl.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_controls.h"

namespace orvo {

std::shared_ptr<TextArea> newTextArea(const std::string& text) {
    auto textArea = std::make_shared<NativeTextArea>();
    textArea->init();
    textArea->text(text);
    return textArea;
}

void NativeTextArea::init() {
    fHandle = pCreateWindowExWithUserdata("EDIT", WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE,
                                          pDefaultParentWindow, static_cast<ControlImpl*>(this));
    pTextAreaOrigWndProc = reinterpret_cast<WNDPROC>(
        pSetWindowLongPtr(fHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pTextAreaWndProc)));
    TextArea::init();
}

void NativeTextArea::onDraw(DrawHandler) { raiseError("NativeTextArea does not allow onDraw."); }

void NativeTextArea::scrollToBottom() {
    sys::SendMessageA(fHandle, EM_SETSEL, 0, -1);
    sys::SendMessageA(fHandle, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    sys::SendMessageA(fHandle, EM_SCROLLCARET, 0, 0);
}

void NativeTextArea::wrap(bool value) { TextArea::wrap(value); }

}  // namespace orvo

#include "native_text_area.h"

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_controls.h"
#include "text_conversion.h"

namespace orvo {

std::shared_ptr<TextArea> newTextArea(const std::string& text) {
    auto textArea = std::make_shared<NativeTextArea>();
    textArea->init();
    textArea->text(text);
    return textArea;
}

namespace {

// Without ES_AUTOHSCROLL a multi-line edit control wraps its lines.
constexpr DWORD sidewaysStyle = WS_HSCROLL | ES_AUTOHSCROLL;

void subclass(HWND handle) {
    pSubclass(handle, &pTextAreaWndProc);
}

}  // namespace

void NativeTextArea::init() {
    fHandle = pCreateWindowExWithUserdata("EDIT", WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE,
                                          pDefaultParentWindow, static_cast<ControlImpl*>(this));
    subclass(fHandle);
    TextArea::init();
}

void NativeTextArea::onDraw(DrawHandler) { raiseError("NativeTextArea does not allow onDraw."); }

void NativeTextArea::scrollToBottom() {
    pLiveHandle();
    sys::SendMessageA(fHandle, EM_SETSEL, 0, -1);
    sys::SendMessageA(fHandle, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    sys::SendMessageA(fHandle, EM_SCROLLCARET, 0, 0);
}

void NativeTextArea::addText(const std::string& value) {
    pLiveHandle();
    std::wstring added = pUtf8ToUtf16(value);
    if (added.empty()) return;
    PCallErrors errors;
    // Appended at the end, which costs what the new text costs: setting the
    // whole text again grew with everything already there.
    auto length = static_cast<size_t>(sys::SendMessageW(fHandle, WM_GETTEXTLENGTH, 0, 0));
    // An appended text counts against the typing limit; setting the whole
    // text never did.
    auto limit = static_cast<size_t>(sys::SendMessageW(fHandle, EM_GETLIMITTEXT, 0, 0));
    if (length + added.size() > limit) sys::SendMessageW(fHandle, EM_SETLIMITTEXT, length + added.size(), 0);
    sys::SendMessageW(fHandle, EM_SETSEL, length, length);
    sys::SendMessageW(fHandle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    // The caret and the view end where setting the whole text leaves them:
    // at the start.
    sys::SendMessageW(fHandle, EM_SETSEL, 0, 0);
    sys::SendMessageW(fHandle, EM_SCROLLCARET, 0, 0);
    errors.rethrow();
}

void NativeTextArea::wrap(bool value) {
    HWND handle = pLiveHandle();
    TextArea::wrap(value);
    bool nativeWraps = (pGetWindowLongPtr(handle, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
    if (nativeWraps != value) pRecreateNativeControl();
}

void NativeTextArea::pRecreateNativeControl() {
    HWND old = pLiveHandle();
    auto style = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_STYLE)) ^ sidewaysStyle;
    DWORD start = 0, end = 0;
    PCallErrors errors;
    sys::SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    LRESULT limit = sys::SendMessageW(old, EM_GETLIMITTEXT, 0, 0);
    errors.rethrow();
    std::string content = pGetWindowText(old);
    pRecreateNativeWindow(
        "EDIT", style, fNativeHeight,
        [&](HWND created) {
            sys::SendMessageW(created, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
            pSetWindowText(created, content);
            sys::SendMessageW(created, EM_SETSEL, start, end);
        },
        subclass);
    sys::SendMessageW(fHandle, EM_SCROLLCARET, 0, 0);
    errors.rethrow();
}

}  // namespace orvo

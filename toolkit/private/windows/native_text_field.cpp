#include "native_text_field.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_area.h"
#include "text_controls.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// What a password box shows for each character: the black circle.
constexpr WPARAM passwordBullet = 0x25CF;

DWORD selectionStartOf(HWND handle) {
    DWORD start = 0;
    sys::SendMessageA(handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return start;
}

DWORD selectionEndOf(HWND handle) {
    DWORD end = 0;
    sys::SendMessageA(handle, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    return end;
}

// The system takes the positions as 32-bit values and clamps those beyond
// the end; -1 keeps its meaning of "no selection" / "the end". Values
// outside that range are held at its limits rather than wrapped round.
int32_t position32(int64_t position) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, -1, std::numeric_limits<int32_t>::max()));
}

// Without ES_AUTOHSCROLL a multi-line edit control wraps its lines.
constexpr DWORD sidewaysStyle = WS_HSCROLL | ES_AUTOHSCROLL;

void selectRange(HWND handle, int64_t start, int64_t end) {
    sys::SendMessageA(handle, EM_SETSEL, static_cast<WPARAM>(position32(start)),
                      static_cast<LPARAM>(position32(end)));
}

}  // namespace

std::shared_ptr<TextBox> newTextBox(const std::string& text) {
    auto textBox = makeGuiThreadOwned<TextBox>();
    textBox->fPeer = std::make_shared<TextFieldPeer>(*textBox, false);
    textBox->init();
    textBox->text(text);
    return textBox;
}

std::shared_ptr<TextArea> newTextArea(const std::string& text) {
    auto textArea = makeGuiThreadOwned<TextArea>();
    textArea->fPeer = std::make_shared<TextFieldPeer>(*textArea, true);
    textArea->init();
    textArea->text(text);
    return textArea;
}

TextFieldPeer::TextFieldPeer(TextBox& box, bool multiline)
    : NativePeer(box, multiline ? &pTextAreaWndProc : &pTextBoxWndProc) {
    if (multiline)
        makeWindow("EDIT", WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE, WS_EX_CLIENTEDGE);
    else
        makeWindow("EDIT", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

TextFieldPeer::TextFieldPeer(TextBox& box, WNDPROC procedure) : NativePeer(box, procedure) {
    makeWindow("EDIT", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

std::string TextFieldPeer::text() { return pGetWindowText(liveHandle()); }

void TextFieldPeer::setText(const std::string& value) { pSetWindowText(liveHandle(), value); }

std::optional<int64_t> TextFieldPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_COMMAND || hiWord(static_cast<int64_t>(wParam)) != EN_CHANGE)
        return NativePeer::handleReflected(message, wParam, lParam);
    // A box that became empty shows its placeholder, drawn after the edit
    // control's paint: the whole box is drawn again, as for the system's
    // cue banner. The edit control redraws what its own text needs, which
    // need not reach the placeholder.
    if (HWND handle = liveHandle(); !box().fPlaceholder.empty() && sys::GetWindowTextLengthW(handle) == 0)
        sys::InvalidateRect(handle, nullptr, TRUE);
    TextChangeEvent event{box().shared_from_this()};
    box().handleTextChangeEvent(event);
    return 0;
}

void TextFieldPeer::showEditable() { sys::SendMessageA(liveHandle(), EM_SETREADONLY, !box().fEditable, 0); }

void TextFieldPeer::showPassword() {
    HWND handle = liveHandle();
    sys::SendMessageW(handle, EM_SETPASSWORDCHAR, box().fPassword ? passwordBullet : 0, 0);
    sys::InvalidateRect(handle, nullptr, TRUE);
}

void TextFieldPeer::showMaxLength() {
    sys::SendMessageW(liveHandle(), EM_SETLIMITTEXT, static_cast<WPARAM>(box().fMaxLength), 0);
}

int64_t TextFieldPeer::selectionStart() { return selectionStartOf(liveHandle()); }

int64_t TextFieldPeer::selectionEnd() { return selectionEndOf(liveHandle()); }

void TextFieldPeer::select(int64_t start, int64_t end) { selectRange(liveHandle(), start, end); }

void TextFieldPeer::scrollToEnd() {
    HWND handle = liveHandle();
    sys::SendMessageA(handle, EM_SETSEL, 0, -1);
    sys::SendMessageA(handle, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    sys::SendMessageA(handle, EM_SCROLLCARET, 0, 0);
}

void TextFieldPeer::appendText(const std::string& value) {
    HWND handle = liveHandle();
    std::wstring added = pUtf8ToUtf16(value);
    if (added.empty()) return;
    PCallErrors errors;
    // Appended at the end, which costs what the new text costs: setting the
    // whole text again grew with everything already there.
    auto length = static_cast<size_t>(sys::SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
    // An appended text counts against the typing limit; setting the whole
    // text never did.
    auto limit = static_cast<size_t>(sys::SendMessageW(handle, EM_GETLIMITTEXT, 0, 0));
    if (length + added.size() > limit) sys::SendMessageW(handle, EM_SETLIMITTEXT, length + added.size(), 0);
    sys::SendMessageW(handle, EM_SETSEL, length, length);
    sys::SendMessageW(handle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    // The caret and the view end where setting the whole text leaves them:
    // at the start.
    sys::SendMessageW(handle, EM_SETSEL, 0, 0);
    sys::SendMessageW(handle, EM_SCROLLCARET, 0, 0);
    errors.rethrow();
}

// The first line lies inside the client edge, one pixel below the top of
// the client area, whatever the control's height (a single-line edit
// control does not centre its line). The pixel is measured under Wine; the
// edit control's formatting rectangle (EM_GETRECT) would say it only once
// the window is made and sized, and the layout asks before that.
std::optional<int64_t> TextFieldPeer::baseline(int64_t) {
    return sys::GetSystemMetrics(SM_CYEDGE) + 1 + control().textAscent();
}

void TextFieldPeer::showWrap() {
    HWND old = liveHandle();
    auto* area = dynamic_cast<TextArea*>(&box());
    if (!area) return;
    auto style = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_STYLE));
    bool nativeWraps = (style & ES_AUTOHSCROLL) == 0;
    if (nativeWraps == area->fWrap) return;
    DWORD start = 0, end = 0;
    PCallErrors errors;
    sys::SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    LRESULT limit = sys::SendMessageW(old, EM_GETLIMITTEXT, 0, 0);
    errors.rethrow();
    std::string content = pGetWindowText(old);
    recreateNativeWindow("EDIT", style ^ sidewaysStyle, fNativeHeight, [&](HWND created) {
        sys::SendMessageW(created, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
        pSetWindowText(created, content);
        sys::SendMessageW(created, EM_SETSEL, start, end);
    });
    sys::SendMessageW(fHandle, EM_SCROLLCARET, 0, 0);
    errors.rethrow();
}

}  // namespace orvo

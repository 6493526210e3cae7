#include "native_text_box.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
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

void select(HWND handle, int64_t start, int64_t end) {
    sys::SendMessageA(handle, EM_SETSEL, static_cast<WPARAM>(position32(start)),
                      static_cast<LPARAM>(position32(end)));
}

}  // namespace

std::shared_ptr<TextBox> newTextBox(const std::string& text) {
    auto textBox = std::make_shared<NativeTextBox>();
    textBox->init();
    textBox->text(text);
    return textBox;
}

void NativeTextBox::init() {
    fHandle = pCreateWindowExWithUserdata("EDIT", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                          pDefaultParentWindow, static_cast<ControlImpl*>(this));
    pSubclass(fHandle, &pTextBoxWndProc);
    TextBox::init();
}

int64_t NativeTextBox::naturalHeight() { return getTextLineHeight() + 9; }

void NativeTextBox::initStyle() {
    TextBox::initStyle();
    COLORREF window = sys::GetSysColor(COLOR_WINDOW);
    fBackgroundColor = Color{GetRValue(window), GetGValue(window), GetBValue(window), 0};
    fTextColor = fDefaultTextColor;
    fUseDefaultBackgroundColor = false;
    fUseDefaultTextColor = false;
}

void NativeTextBox::onDraw(DrawHandler) { raiseError("NativeTextBox does not allow onDraw."); }

std::string NativeTextBox::text() { return pGetWindowText(pLiveHandle()); }

void NativeTextBox::text(const std::string& value) { pSetWindowText(pLiveHandle(), value); }

std::optional<int64_t> NativeTextBox::pHandleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_COMMAND || hiWord(static_cast<int64_t>(wParam)) != EN_CHANGE)
        return TextBox::pHandleReflected(message, wParam, lParam);
    TextChangeEvent event{shared_from_this()};
    handleTextChangeEvent(event);
    return 0;
}

void NativeTextBox::editable(bool value) {
    HWND handle = pLiveHandle();
    fEditable = value;
    sys::SendMessageA(handle, EM_SETREADONLY, !value, 0);
}

void NativeTextBox::enabled(bool value) {
    HWND handle = pLiveHandle();
    TextBox::enabled(value);
    // Disabling the focused text box moves the focus: messages go out.
    PCallErrors errors;
    sys::EnableWindow(handle, value);
    errors.rethrow();
}

void NativeTextBox::password(bool value) {
    HWND handle = pLiveHandle();
    if (pGetWindowLongPtr(handle, GWL_STYLE) & ES_MULTILINE) raiseError("A text area cannot hide its text.");
    TextBox::password(value);
    sys::SendMessageW(handle, EM_SETPASSWORDCHAR, value ? passwordBullet : 0, 0);
    sys::InvalidateRect(handle, nullptr, TRUE);
}

void NativeTextBox::placeholder(const std::string& text) {
    HWND handle = pLiveHandle();
    if (pGetWindowLongPtr(handle, GWL_STYLE) & ES_MULTILINE) raiseError("A text area shows no placeholder.");
    TextBox::placeholder(text);
    sys::InvalidateRect(handle, nullptr, TRUE);
}

void NativeTextBox::maxLength(int64_t value) {
    HWND handle = pLiveHandle();
    TextBox::maxLength(value);
    sys::SendMessageW(handle, EM_SETLIMITTEXT, static_cast<WPARAM>(value), 0);
}

int64_t NativeTextBox::cursorPos() { return selectionStartOf(pLiveHandle()); }

void NativeTextBox::cursorPos(int64_t position) { select(pLiveHandle(), position, position); }

int64_t NativeTextBox::selectionStart() { return selectionStartOf(pLiveHandle()); }

// A start beyond the end moves the end along (and an end before the start
// the start): the system would otherwise select between the two in
// reverse, so that setting the start and then the end of a selection lying
// after the caret selected everything from the caret on.
void NativeTextBox::selectionStart(int64_t position) {
    int64_t end = selectionEnd();
    select(pLiveHandle(), position, position > end ? position : end);
}

int64_t NativeTextBox::selectionEnd() { return selectionEndOf(pLiveHandle()); }

void NativeTextBox::selectionEnd(int64_t position) {
    int64_t start = selectionStart();
    // -1 keeps its meaning: to the end of the text.
    select(pLiveHandle(), position >= 0 && position < start ? position : start, position);
}

}  // namespace orvo

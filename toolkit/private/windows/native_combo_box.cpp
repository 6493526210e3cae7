#include "native_combo_box.h"

#include "native_peer.h"

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_colors.h"
#include "layout_settling.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_controls.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

namespace {

constexpr int64_t unchanged = -1;  // ignored by SetWindowPos with SWP_NOMOVE
constexpr DWORD kindStyles = CBS_DROPDOWN | CBS_DROPDOWNLIST;
// How many items the open list shows before it scrolls.
constexpr int64_t shownItems = 8;

// CB_INSERTSTRING; the system cuts the text at a zero byte.
void insertString(HWND handle, int64_t index, const std::string& text) {
    std::wstring wide = pUtf8ToUtf16(text);
    PCallErrors errors;
    LRESULT result =
        sys::SendMessageW(handle, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str()));
    errors.rethrow();
    if (result < 0) raiseError("The system refused the combo box item.");
}

// The system's window is as tall as the closed combo box and its open list
// together; the closed field takes the height the system wants.
int64_t withListHeight(HWND handle, int64_t height) {
    PCallErrors errors;
    int64_t itemHeight = sys::SendMessageW(handle, CB_GETITEMHEIGHT, 0, 0);
    errors.rethrow();
    return height + itemHeight * shownItems + 2 * sys::GetSystemMetrics(SM_CYBORDER);
}

// CB_SETCURSEL; -1 selects nothing.
void selectIndex(HWND handle, int64_t index) {
    PCallErrors errors;
    sys::SendMessageW(handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    errors.rethrow();
}

}  // namespace

std::shared_ptr<ComboBox> newComboBox() {
    auto comboBox = std::make_shared<NativeComboBox>();
    comboBox->init();
    return comboBox;
}

void NativeComboBox::init() {
    auto peer = std::make_shared<ComboBoxPeer>(*this, &pComboBoxWndProc);
    peer->makeWindow("COMBOBOX", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0);
    fPeer = peer;
    ComboBox::init();
}

int64_t NativeComboBox::naturalHeight() {
    if (!pPeer(*this).fHandle) return ComboBox::naturalHeight();
    RECT rect = pGetWindowRect(pPeer(*this).fHandle);
    return rect.bottom - rect.top;
}

int64_t NativeComboBox::arrowWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

void NativeComboBox::initStyle() {
    ComboBox::initStyle();
    fBackgroundColor = pSystemColor(COLOR_WINDOW);
    fTextColor = fDefaultTextColor;
    fUseDefaultBackgroundColor = false;
    fUseDefaultTextColor = false;
}

void ComboBoxPeer::showSize() {
    HWND handle = liveHandle();
    int64_t width = control().width();
    int64_t height = control().height();
    pSetWindowPos(handle, unchanged, unchanged, width, withListHeight(handle, height),
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOCOPYBITS, HWND_TOP);
    fNativeWidth = width;
    fNativeHeight = height;
}

void NativeComboBox::insertItem(int64_t index, const std::string& text) {
    HWND handle = pPeer(*this).liveHandle();
    // The system first: an item it refuses is not kept either.
    checkItemIndex(index, 1);
    insertString(handle, index, text);
    ComboBox::insertItem(index, text);
}

void NativeComboBox::removeItem(int64_t index) {
    HWND handle = pPeer(*this).liveHandle();
    ComboBox::removeItem(index);
    PCallErrors errors;
    sys::SendMessageW(handle, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    errors.rethrow();
}

void NativeComboBox::clearItems() {
    HWND handle = pPeer(*this).liveHandle();
    ComboBox::clearItems();
    PCallErrors errors;
    sys::SendMessageW(handle, CB_RESETCONTENT, 0, 0);
    errors.rethrow();
}

int64_t NativeComboBox::selectedIndex() {
    LRESULT index = sys::SendMessageW(pPeer(*this).liveHandle(), CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : index;
}

void NativeComboBox::selectedIndex(int64_t index) {
    HWND handle = pPeer(*this).liveHandle();
    ComboBox::selectedIndex(index);
    selectIndex(handle, index);
}

std::string NativeComboBox::selectedText() {
    if (editable()) return pGetWindowText(pPeer(*this).liveHandle());
    return ComboBox::selectedText();
}

void NativeComboBox::editable(bool value) {
    HWND handle = pPeer(*this).liveHandle();
    ComboBox::editable(value);
    bool nativeEditable = (pGetWindowLongPtr(handle, GWL_STYLE) & kindStyles) == CBS_DROPDOWN;
    if (nativeEditable != value) pRecreateNativeControl();
    wantedSizeChanged();
}

std::optional<int64_t> ComboBoxPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_COMMAND || hiWord(static_cast<int64_t>(wParam)) != CBN_SELCHANGE)
        return NativePeer::handleReflected(message, wParam, lParam);
    auto& comboBox = static_cast<ComboBox&>(control());
    SelectionChangeEvent event{comboBox.shared_from_this()};
    comboBox.handleSelectionChangeEvent(event);
    return 0;
}

void NativeComboBox::pRecreateNativeControl() {
    HWND old = pPeer(*this).liveHandle();
    auto style = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_STYLE)) & ~kindStyles;
    style |= editable() ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    int64_t selected = selectedIndex();
    pPeer(*this).recreateNativeWindow(
        "COMBOBOX", style, withListHeight(old, pPeer(*this).fNativeHeight),
        [&](HWND created) {
            for (size_t index = 0; index < fItems.size(); ++index)
                insertString(created, static_cast<int64_t>(index), fItems[index]);
            selectIndex(created, selected);
        },
        [this] { pAdoptEditField(); });
}

void NativeComboBox::pAdoptEditField() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    PCallErrors errors;
    sys::SendMessageW(pPeer(*this).fHandle, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    errors.rethrow();
    if (!info.hwndItem || info.hwndItem == pPeer(*this).fHandle) return;
    pPeer(*this).adoptWindow(info.hwndItem);
}

LRESULT CALLBACK pComboBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle,
                       message, wParam, lParam);
    });
}

}  // namespace orvo

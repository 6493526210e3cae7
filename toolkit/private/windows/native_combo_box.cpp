/*
 * Keeps the system's combo box window in step with a ComboBox and brings the user's choices back
 * to it. Items and selection go to the window as messages; its notifications return through
 * handleReflected, which updates the model. The constructor makes a drop-down list; when the kind
 * changes, showEditable replaces that window, refills it from the model and then adopts the new
 * edit field. Heights given to the system include the open list, while closedHeight reads the
 * closed field alone.
 */
#include "native_combo_box.h"

#include "gui_thread_owned.h"
#include "native_peer.h"

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_colors.h"
#include "native_item_texts.h"
#include "layout_settling.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "text_controls.h"
#include "window_procedures.h"

namespace orvo {

namespace {

constexpr int64_t unchanged = -1;  // ignored by SetWindowPos with SWP_NOMOVE
// The bits that showEditable clears before it sets the new kind. CBS_DROPDOWNLIST contains the bit
// of CBS_DROPDOWN, so adding the latter without clearing would leave a drop-down list.
constexpr DWORD kindStyles = CBS_DROPDOWN | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
// An editable field scrolls its text as the user types past its width;
// without CBS_AUTOHSCROLL the edit field refuses every character that does
// not fit, and typed text is lost.
constexpr DWORD editableStyles = CBS_DROPDOWN | CBS_AUTOHSCROLL;
// How many items the open list shows before it scrolls.
constexpr int64_t shownItems = 8;

// The system's window is as tall as the closed combo box and its open list
// together; the closed field takes the height the system wants.
int64_t withListHeight(HWND handle, int64_t height) {
    PCallErrors errors;
    int64_t itemHeight = sys::SendMessageW(handle, CB_GETITEMHEIGHT, 0, 0);
    errors.rethrow();
    // With a height of 24, items of 16 and a border of 1 this gives 24 + 16 * 8 + 2 = 154.
    return height + itemHeight * shownItems + 2 * sys::GetSystemMetrics(SM_CYBORDER);
}

// CB_SETCURSEL; -1 selects nothing.
void selectIndex(HWND handle, int64_t index) {
    PCallErrors errors;
    sys::SendMessageW(handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    errors.rethrow();
}

// The item the system shows selected; -1 for none.
int64_t shownSelection(HWND handle) {
    LRESULT index = sys::SendMessageW(handle, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : index;
}

}  // namespace

std::shared_ptr<ComboBox> newComboBox() {
    auto comboBox = makeGuiThreadOwned<ComboBox>();
    comboBox->fPeer = std::make_shared<ComboBoxWindowPeer>(*comboBox);
    comboBox->init();
    return comboBox;
}

ComboBoxWindowPeer::ComboBoxWindowPeer(ComboBox& comboBox) : NativePeer(comboBox, &pComboBoxWndProc) {
    makeWindow("COMBOBOX", WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0);
}

int64_t ComboBoxWindowPeer::nativeWindowHeight(HWND handle, int64_t height) { return withListHeight(handle, height); }

void ComboBoxWindowPeer::insertItems(int64_t index, const std::vector<std::string>& texts) {
    pInsertItemTexts(liveHandle(), pComboBoxTexts, index, texts);
}

void ComboBoxWindowPeer::removeItem(int64_t index) {
    PCallErrors errors;
    sys::SendMessageW(liveHandle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    errors.rethrow();
}

void ComboBoxWindowPeer::clearItems() {
    PCallErrors errors;
    sys::SendMessageW(liveHandle(), CB_RESETCONTENT, 0, 0);
    errors.rethrow();
}

void ComboBoxWindowPeer::showSelection() { selectIndex(liveHandle(), comboBox().selectedIndex()); }

void ComboBoxWindowPeer::scrollToItem(int64_t index) {
    pSendMessage(liveHandle(), CB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

int64_t ComboBoxWindowPeer::widestText(const std::vector<std::string>& texts) { return pWidestText(*this, texts); }

int64_t ComboBoxWindowPeer::scrollBarWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

void ComboBoxWindowPeer::showEditable() {
    HWND old = liveHandle();
    auto style = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_STYLE));
    DWORD wanted = (style & ~kindStyles) | (comboBox().fEditable ? editableStyles : CBS_DROPDOWNLIST);
    // The window is made again only when its kind really changes, as that means refilling it.
    if (wanted == style) return;
    // The list height is worked out from the old window, which must still exist to be asked for
    // its item height.
    recreateNativeWindow(
        "COMBOBOX", wanted, withListHeight(old, fNativeHeight),
        [&](HWND created) {
            // The items go in before the selection, because CB_SETCURSEL can select only an index
            // that is already in the list.
            pInsertItemTexts(created, pComboBoxTexts, 0, comboBox().fItems);
            selectIndex(created, comboBox().selectedIndex());
        },
        [this] { adoptEditField(); });
}

std::string ComboBoxWindowPeer::editText() { return pGetWindowText(liveHandle()); }

int64_t ComboBoxWindowPeer::closedHeight() {
    if (!fHandle) return control().fHeight;
    // The system gives the rectangle of the closed field here, without the list's room that was
    // added when it was sized.
    RECT rect = pGetWindowRect(fHandle);
    return rect.bottom - rect.top;
}

std::optional<int64_t> ComboBoxWindowPeer::baseline(int64_t height) {
    // One line of text centred on the height: for a height of 24 and a line of 16, the baseline is
    // 4 plus the ascent.
    return (height - control().getTextLineHeight()) / 2 + control().textAscent();
}

std::optional<int64_t> ComboBoxWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    // WM_COMMAND carries the notification code in the high word of wParam; codes other than these
    // two go on to the base.
    int64_t code = hiWord(static_cast<int64_t>(wParam));
    if (message != WM_COMMAND || (code != CBN_SELCHANGE && code != CBN_EDITCHANGE))
        return NativePeer::handleReflected(message, wParam, lParam);
    int64_t selected = shownSelection(liveHandle());
    // A choice from the list goes through the model's own handling of user changes, with an empty
    // vector for no selection. Typing clears the model's selection only once the system shows
    // none. The field is cleared directly: sending CB_SETCURSEL with -1 would also wipe the text
    // being typed.
    if (code == CBN_SELCHANGE)
        comboBox().selectionChangedByUser(selected < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{selected});
    else if (selected < 0)
        comboBox().fSelectedIndices.clear();
    return 0;
}

void ComboBoxWindowPeer::adoptEditField() {
    COMBOBOXINFO info{};
    // The system fills the structure only if its size is set beforehand.
    info.cbSize = sizeof info;
    PCallErrors errors;
    sys::SendMessageW(fHandle, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    errors.rethrow();
    // A drop-down list has no separate edit field, so there may be no item window, or it is the
    // combo box itself; neither is to be adopted.
    if (!info.hwndItem || info.hwndItem == fHandle) return;
    adoptWindow(info.hwndItem);
}

// The handle may be the combo box or its adopted edit field, since both send their messages here.
LRESULT CALLBACK pComboBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle,
                       message, wParam, lParam);
    });
}

}  // namespace orvo

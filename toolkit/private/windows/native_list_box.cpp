#include "native_list_box.h"

#include <algorithm>

#include "app.h"
#include "app_impl.h"
#include "gui_thread_owned.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "native_colors.h"
#include "native_item_texts.h"
#include "native_subclass.h"
#include "native_window.h"
#include "platform.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

namespace {

constexpr DWORD selectionStyles = LBS_EXTENDEDSEL | LBS_MULTIPLESEL;

// Exactly these items selected (ascending), with the focus rectangle on the
// first; LB_SETCURSEL for a single-selection list box, which refuses
// LB_SETSEL.
void selectIndices(HWND handle, bool multiple, const std::vector<int64_t>& indices) {
    // An index of -1 takes the selection away.
    if (!multiple) {
        pSendMessage(handle, LB_SETCURSEL, static_cast<WPARAM>(indices.empty() ? -1 : indices.front()), 0);
        return;
    }
    // An index of -1 deselects every item, so that nothing outside indices stays selected.
    pSendMessage(handle, LB_SETSEL, FALSE, -1);
    for (int64_t index : indices) pSendMessage(handle, LB_SETSEL, TRUE, static_cast<LPARAM>(index));
    if (!indices.empty()) pSendMessage(handle, LB_SETCARETINDEX, static_cast<WPARAM>(indices.front()), FALSE);
}

bool nativeMultiple(HWND handle) { return (pGetWindowLongPtr(handle, GWL_STYLE) & selectionStyles) != 0; }

// Empty when nothing is selected: the system then answers with a negative index or a count of
// zero.
std::vector<int64_t> nativeSelection(HWND handle) {
    if (!nativeMultiple(handle)) {
        LRESULT index = pSendMessage(handle, LB_GETCURSEL, 0, 0);
        return index < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{index};
    }
    LRESULT count = pSendMessage(handle, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return {};
    std::vector<int> indices(static_cast<size_t>(count));
    // The second answer is the number of indices really written; an error is negative and counts
    // as none.
    count = pSendMessage(handle, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(indices.data()));
    return std::vector<int64_t>(indices.begin(), indices.begin() + std::max<LRESULT>(count, 0));
}

// Drawing goes on after WM_SETREDRAW FALSE. Windows' list box is not
// invalidated by WM_SETREDRAW TRUE: Microsoft's page on the message says to
// follow it with RedrawWindow, frame and children included, or what changed
// meanwhile may not show until something else repaints it. The rule is
// Windows'; Wine accepts either.
void resumeRedraw(HWND handle) {
    pSendMessage(handle, WM_SETREDRAW, TRUE, 0);
    sys::RedrawWindow(handle, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace

std::shared_ptr<ListBox> newListBox() {
    auto listBox = makeGuiThreadOwned<ListBox>();
    listBox->fPeer = std::make_shared<ListBoxWindowPeer>(*listBox);
    listBox->init();
    return listBox;
}

// The window is made at once, under the hidden parent, so items can be sent before the list box is
// placed. It starts as single-selection; showMultipleSelection replaces it when that changes.
ListBoxWindowPeer::ListBoxWindowPeer(ListBox& listBox) : NativePeer(listBox, &pListBoxWndProc) {
    makeWindow("LISTBOX", WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
}

void ListBoxWindowPeer::insertItems(int64_t index, const std::vector<std::string>& texts) {
    HWND handle = liveHandle();
    holdRedrawUntilIdle(handle);
    pInsertItemTexts(handle, pListBoxTexts, index, texts);
}

void ListBoxWindowPeer::removeItem(int64_t index) {
    HWND handle = liveHandle();
    holdRedrawUntilIdle(handle);
    pSendMessage(handle, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    // fSelectedIndices must already be the selection as it is after the removal, since it is
    // compared with the window's and put in its place.
    if (!listBox().multipleSelection() && nativeSelection(handle) != listBox().fSelectedIndices)
        selectIndices(handle, false, listBox().fSelectedIndices);
}

void ListBoxWindowPeer::clearItems() { pSendMessage(liveHandle(), LB_RESETCONTENT, 0, 0); }

void ListBoxWindowPeer::showSelection() {
    HWND handle = liveHandle();
    bool multiple = listBox().multipleSelection();
    if (multiple) holdRedrawUntilIdle(handle);
    // The system scrolls the selected item into a view of no rows at all
    // when the window is not placed yet (it is made with no size), and
    // keeps that scroll when the layout gives it room: item 2 at the top
    // of a list with room for five. Such a window keeps its first item
    // shown, and the selection is brought into view once it has rows.
    bool placed = holdsARow(handle);
    auto top = pSendMessage(handle, LB_GETTOPINDEX, 0, 0);
    selectIndices(handle, multiple, listBox().fSelectedIndices);
    if (!placed) pSendMessage(handle, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    fSelectionToBringIntoView = !placed && !listBox().fSelectedIndices.empty();
}

bool ListBoxWindowPeer::holdsARow(HWND handle) {
    return pGetClientRect(handle).bottom >= pSendMessage(handle, LB_GETITEMHEIGHT, 0, 0);
}

void ListBoxWindowPeer::applyPlace() {
    NativePeer::applyPlace();
    if (!fSelectionToBringIntoView || !fHandle || !holdsARow(fHandle)) return;
    fSelectionToBringIntoView = false;
    if (!listBox().fSelectedIndices.empty()) scrollToItem(listBox().fSelectedIndices.front());
}

void ListBoxWindowPeer::scrollToItem(int64_t index) {
    HWND handle = liveHandle();
    auto top = static_cast<int64_t>(pSendMessage(handle, LB_GETTOPINDEX, 0, 0));
    // At least 1, as the height of the view is divided by it.
    int64_t rowHeight = std::max<int64_t>(pSendMessage(handle, LB_GETITEMHEIGHT, 0, 0), 1);
    // Whole rows only: with rows of 16 pixels and a view of 100, that is 6. If the top is 3, items
    // 3 to 8 are in view, and item 9 makes 4 the new top. A view lower than one row counts as one.
    int64_t rows = std::max<int64_t>(pGetClientRect(handle).bottom / rowHeight, 1);
    if (index < top)
        pSendMessage(handle, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    else if (index >= top + rows)
        pSendMessage(handle, LB_SETTOPINDEX, static_cast<WPARAM>(index - rows + 1), 0);
}

int64_t ListBoxWindowPeer::widestText(const std::vector<std::string>& texts) { return pWidestText(*this, texts); }

int64_t ListBoxWindowPeer::scrollBarWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

void ListBoxWindowPeer::showMultipleSelection() {
    HWND old = liveHandle();
    bool multiple = listBox().multipleSelection();
    if (nativeMultiple(old) == multiple) {
        // Leaving multiple selection may have dropped selected items.
        selectIndices(old, multiple, listBox().fSelectedIndices);
        return;
    }
    auto style = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_STYLE)) & ~selectionStyles;
    if (multiple) style |= LBS_EXTENDEDSEL;
    LRESULT top = pSendMessage(old, LB_GETTOPINDEX, 0, 0);
    recreateNativeWindow("LISTBOX", style, fNativeHeight, [&](HWND created) {
        pSendMessage(created, WM_SETREDRAW, FALSE, 0);
        pInsertItemTexts(created, pListBoxTexts, 0, listBox().fItems);
        selectIndices(created, multiple, listBox().fSelectedIndices);
        pSendMessage(created, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
        resumeRedraw(created);
    });
    // The new window draws as it goes.
    fRedrawHeld = false;
}

int64_t ListBoxWindowPeer::itemHeight() { return pSendMessage(liveHandle(), LB_GETITEMHEIGHT, 0, 0); }

// The edge counts twice, at the top and at the bottom: an edge of 2 pixels gives 4.
int64_t ListBoxWindowPeer::borderHeight() { return 2 * int64_t{sys::GetSystemMetrics(SM_CYEDGE)}; }

int64_t ListBoxWindowPeer::caretIndex() {
    LRESULT caret = pSendMessage(liveHandle(), LB_GETCARETINDEX, 0, 0);
    return caret < 0 ? -1 : caret;
}

void ListBoxWindowPeer::holdRedrawUntilIdle(HWND handle) {
    if (fRedrawHeld) return;
    pSendMessage(handle, WM_SETREDRAW, FALSE, 0);
    fRedrawHeld = true;
    // The control may be gone by the time the call runs, so the call holds it weakly and looks the
    // peer up again. fRedrawHeld keeps a run of changes to a single queued call.
    queueCall([weak = listBox().weak_from_this()] {
        auto control = weak.lock();
        if (!control) return;
        if (auto* peer = dynamic_cast<ListBoxWindowPeer*>(pNativePeerOf(*control))) peer->releaseRedraw();
    });
}

void ListBoxWindowPeer::releaseRedraw() {
    if (!fRedrawHeld) return;
    fRedrawHeld = false;
    // The system draws what changed meanwhile, scroll bar included.
    if (fHandle) resumeRedraw(fHandle);
}

std::optional<int64_t> ListBoxWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    // The notification code is in the upper 16 bits of wParam. Other messages, such as the request
    // for the list's colours, go to the base class.
    int64_t code = hiWord(static_cast<int64_t>(wParam));
    if (message != WM_COMMAND || (code != LBN_SELCHANGE && code != LBN_DBLCLK))
        return NativePeer::handleReflected(message, wParam, lParam);
    if (code == LBN_SELCHANGE)
        listBox().selectionChangedByUser(nativeSelection(liveHandle()));
    else
        listBox().itemActivatedByUser(caretIndex());
    return 0;
}

LRESULT CALLBACK pListBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

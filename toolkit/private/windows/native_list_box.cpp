#include "native_list_box.h"

#include <algorithm>

#include "app.h"
#include "app_impl.h"
#include "caption.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "native_colors.h"
#include "native_handles.h"
#include "native_subclass.h"
#include "native_window.h"
#include "platform.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {


namespace {

constexpr DWORD selectionStyles = LBS_EXTENDEDSEL | LBS_MULTIPLESEL;

LRESULT send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    PCallErrors errors;
    LRESULT result = sys::SendMessageW(handle, message, wParam, lParam);
    errors.rethrow();
    return result;
}

// LB_INSERTSTRING; the system cuts the text at a zero byte.
void insertString(HWND handle, int64_t index, const std::string& text) {
    std::wstring wide = pUtf8ToUtf16(text);
    LRESULT result = send(handle, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str()));
    if (result < 0) raiseError("The system refused the list box item.");
}

// Appends the texts after the items the system holds; an item it refuses
// takes the ones appended before it away again. The system's list is told
// the number and size first, so that it does not grow its storage once per
// item.
void appendStrings(HWND handle, const std::vector<std::string>& texts) {
    auto start = static_cast<int64_t>(send(handle, LB_GETCOUNT, 0, 0));
    size_t bytes = 0;
    for (const auto& text : texts) bytes += (text.size() + 1) * sizeof(wchar_t);
    send(handle, LB_INITSTORAGE, texts.size(), static_cast<LPARAM>(bytes));
    int64_t index = start;
    try {
        for (const auto& text : texts) insertString(handle, index++, text);
    } catch (...) {
        while (--index >= start) sys::SendMessageW(handle, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
        throw;
    }
}

// Exactly these items selected (ascending), with the focus rectangle on the
// first; LB_SETCURSEL for a single-selection list box, which refuses
// LB_SETSEL.
void selectIndices(HWND handle, bool multiple, const std::vector<int64_t>& indices) {
    if (!multiple) {
        send(handle, LB_SETCURSEL, static_cast<WPARAM>(indices.empty() ? -1 : indices.front()), 0);
        return;
    }
    send(handle, LB_SETSEL, FALSE, -1);
    for (int64_t index : indices) send(handle, LB_SETSEL, TRUE, static_cast<LPARAM>(index));
    if (!indices.empty()) send(handle, LB_SETCARETINDEX, static_cast<WPARAM>(indices.front()), FALSE);
}

bool nativeMultiple(HWND handle) { return (pGetWindowLongPtr(handle, GWL_STYLE) & selectionStyles) != 0; }

std::vector<int64_t> nativeSelection(HWND handle) {
    if (!nativeMultiple(handle)) {
        LRESULT index = send(handle, LB_GETCURSEL, 0, 0);
        return index < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{index};
    }
    LRESULT count = send(handle, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return {};
    std::vector<int> indices(static_cast<size_t>(count));
    count = send(handle, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(indices.data()));
    return std::vector<int64_t>(indices.begin(), indices.begin() + std::max<LRESULT>(count, 0));
}

}  // namespace

std::shared_ptr<ListBox> newListBox() {
    auto listBox = std::make_shared<NativeListBox>();
    listBox->init();
    return listBox;
}

void NativeListBox::init() {
    auto peer = std::make_shared<ReflectingPeer<NativeListBox>>(*this, &pListBoxWndProc);
    peer->makeWindow("LISTBOX", WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
    fPeer = peer;
    ListBox::init();
}

int64_t NativeListBox::naturalHeight() {
    return naturalLines * itemHeight() + 2 * int64_t{sys::GetSystemMetrics(SM_CYEDGE)};
}

int64_t NativeListBox::scrollBarWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

int64_t NativeListBox::itemHeight() { return send(pPeer(*this).liveHandle(), LB_GETITEMHEIGHT, 0, 0); }

void NativeListBox::initStyle() {
    ListBox::initStyle();
    fBackgroundColor = pSystemColor(COLOR_WINDOW);
    fTextColor = fDefaultTextColor;
    fUseDefaultBackgroundColor = false;
    fUseDefaultTextColor = false;
}

void NativeListBox::addItems(const std::vector<std::string>& texts) {
    HWND handle = pPeer(*this).liveHandle();
    pHoldRedrawUntilIdle(handle);
    appendStrings(handle, texts);
    ListBox::addItems(texts);
}

void NativeListBox::insertItem(int64_t index, const std::string& text) {
    HWND handle = pPeer(*this).liveHandle();
    // The system first: an item it refuses is not kept either.
    checkItemIndex(index, 1);
    pHoldRedrawUntilIdle(handle);
    insertString(handle, index, text);
    ListBox::insertItem(index, text);
}

void NativeListBox::removeItem(int64_t index) {
    HWND handle = pPeer(*this).liveHandle();
    ListBox::removeItem(index);
    pHoldRedrawUntilIdle(handle);
    send(handle, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    // A single-selection list box may move its selection to a neighbour of
    // the item removed; the program's view is that it went with the item.
    if (!multipleSelection() && nativeSelection(handle) != fSelectedIndices)
        selectIndices(handle, false, fSelectedIndices);
}

void NativeListBox::clearItems() {
    HWND handle = pPeer(*this).liveHandle();
    ListBox::clearItems();
    send(handle, LB_RESETCONTENT, 0, 0);
}

void NativeListBox::multipleSelection(bool value) {
    HWND handle = pPeer(*this).liveHandle();
    // The user's last changes, which reached the program through events.
    fSelectedIndices = nativeSelection(handle);
    ListBox::multipleSelection(value);
    if (nativeMultiple(handle) != value) pRecreateNativeControl();
}

int64_t NativeListBox::selectedIndex() {
    HWND handle = pPeer(*this).liveHandle();
    if (!nativeMultiple(handle)) {
        LRESULT index = send(handle, LB_GETCURSEL, 0, 0);
        return index < 0 ? -1 : index;
    }
    return ListBox::selectedIndex();
}

void NativeListBox::selectedIndex(int64_t index) {
    HWND handle = pPeer(*this).liveHandle();
    ListBox::selectedIndex(index);
    if (multipleSelection()) pHoldRedrawUntilIdle(handle);
    selectIndices(handle, multipleSelection(), fSelectedIndices);
}

std::vector<int64_t> NativeListBox::selectedIndices() { return nativeSelection(pPeer(*this).liveHandle()); }

void NativeListBox::selectedIndices(const std::vector<int64_t>& indices) {
    HWND handle = pPeer(*this).liveHandle();
    ListBox::selectedIndices(indices);
    if (multipleSelection()) pHoldRedrawUntilIdle(handle);
    selectIndices(handle, multipleSelection(), fSelectedIndices);
}

void NativeListBox::pHoldRedrawUntilIdle(HWND handle) {
    if (fRedrawHeld) return;
    send(handle, WM_SETREDRAW, FALSE, 0);
    fRedrawHeld = true;
    queueCall([weak = weak_from_this()] {
        if (auto self = std::dynamic_pointer_cast<NativeListBox>(weak.lock())) self->pReleaseRedraw();
    });
}

void NativeListBox::pReleaseRedraw() {
    if (!fRedrawHeld) return;
    fRedrawHeld = false;
    // The system draws what changed meanwhile, scroll bar included.
    if (pPeer(*this).fHandle) send(pPeer(*this).fHandle, WM_SETREDRAW, TRUE, 0);
}

std::optional<int64_t> NativeListBox::pHandleReflected(unsigned message, uint64_t wParam, int64_t) {
    int64_t code = hiWord(static_cast<int64_t>(wParam));
    if (message != WM_COMMAND || (code != LBN_SELCHANGE && code != LBN_DBLCLK))
        return {};
    HWND handle = pPeer(*this).liveHandle();
    if (code == LBN_SELCHANGE) {
        std::vector<int64_t> selected = nativeSelection(handle);
        if (selected == fSelectedIndices) return 0;
        fSelectedIndices = std::move(selected);
        SelectionChangeEvent event{shared_from_this()};
        handleSelectionChangeEvent(event);
    } else {
        // The item double-clicked has the focus rectangle.
        LRESULT index = send(handle, LB_GETCARETINDEX, 0, 0);
        if (index < 0 || index >= itemCount()) return 0;
        ActivateEvent event{shared_from_this(), index};
        handleActivateEvent(event);
    }
    return 0;
}

void NativeListBox::pRecreateNativeControl() {
    HWND old = pPeer(*this).liveHandle();
    auto style = static_cast<DWORD>(pGetWindowLongPtr(old, GWL_STYLE)) & ~selectionStyles;
    if (multipleSelection()) style |= LBS_EXTENDEDSEL;
    LRESULT top = send(old, LB_GETTOPINDEX, 0, 0);
    pPeer(*this).recreateNativeWindow(
        "LISTBOX", style, pPeer(*this).fNativeHeight,
        [&](HWND created) {
            send(created, WM_SETREDRAW, FALSE, 0);
            appendStrings(created, fItems);
            selectIndices(created, multipleSelection(), fSelectedIndices);
            send(created, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
            send(created, WM_SETREDRAW, TRUE, 0);
        });
    // The new window draws as it goes.
    fRedrawHeld = false;
}

int64_t NativeListBox::activationIndex() {
    HWND handle = pPeer(*this).liveHandle();
    if (!nativeMultiple(handle)) return selectedIndex();
    LRESULT caret = send(handle, LB_GETCARETINDEX, 0, 0);
    if (caret >= 0 && send(handle, LB_GETSEL, static_cast<WPARAM>(caret), 0) > 0) return caret;
    return selectedIndex();
}

int64_t NativeListBox::measureWidest(const std::vector<std::string>& texts) {
    WindowDC deviceContext(pPeer(*this).liveHandle());
    int64_t widest = 0;
    for (const auto& text : texts)
        widest = std::max<int64_t>(widest, pGetTextSize(deviceContext.get(), pPeer(*this).fFont.get(), shownCaption(text)).width);
    return widest;
}

LRESULT CALLBACK pListBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

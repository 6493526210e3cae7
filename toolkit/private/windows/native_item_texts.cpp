/*
 * Fills combo boxes and list boxes with one routine, the message numbers and error text coming
 * from an ItemTextMessages table, and measures texts in a peer's font. An insertion takes effect
 * as a whole or is undone.
 */
#include "native_item_texts.h"

#include <algorithm>
#include <string_view>

#include "app.h"
#include "error_bridge.h"
#include "native_handles.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

const ItemTextMessages pComboBoxTexts{CB_INSERTSTRING, CB_DELETESTRING, CB_INITSTORAGE,
                                      "The system refused the combo box item."};
const ItemTextMessages pListBoxTexts{LB_INSERTSTRING, LB_DELETESTRING, LB_INITSTORAGE,
                                     "The system refused the list box item."};

namespace {

void insertText(HWND handle, const ItemTextMessages& messages, int64_t index, const std::string& text) {
    std::wstring wide = pUtf8ToUtf16(text);
    LRESULT result =
        pSendMessage(handle, messages.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str()));
    // Both failure answers, the general error and lack of space, are negative; an accepted item
    // gives its index.
    if (result < 0) raiseError(messages.refusal);
}

}  // namespace

void pInsertItemTexts(HWND handle, const ItemTextMessages& messages, int64_t index,
                      const std::vector<std::string>& texts) {
    size_t bytes = 0;
    // An upper bound: UTF-16 never needs more units than UTF-8 needs bytes. A two-byte letter
    // counts (2 + 1) * 2 = 6 bytes and takes 4.
    for (const auto& text : texts) bytes += (text.size() + 1) * sizeof(wchar_t);
    pSendMessage(handle, messages.initStorage, texts.size(), static_cast<LPARAM>(bytes));
    int64_t next = index;
    try {
        for (const auto& text : texts) {
            insertText(handle, messages, next, text);
            ++next;
        }
    } catch (...) {
        // Removes at index each time, as later items move up. If the third text fails at index 3,
        // next is 5 and two removals follow.
        for (; next > index; --next) sys::SendMessageW(handle, messages.remove, static_cast<WPARAM>(index), 0);
        throw;
    }
}

int64_t pWidestText(NativePeer& peer, const std::vector<std::string>& texts) {
    WindowDC deviceContext(peer.liveHandle());
    HDC context = deviceContext.get();
    // The font is selected once for all the texts, and the context's own
    // put back before it is released.
    HGDIOBJ previous = sys::SelectObject(context, peer.fFont.get());
    int64_t widest = 0;
    for (const auto& text : texts) {
        // Measures up to the first null character, where the controls also stop reading an
        // inserted text.
        std::wstring shown = pUtf8ToUtf16(std::string_view(text).substr(0, text.find('\0')));
        SIZE size{};
        sys::GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &size);
        widest = std::max<int64_t>(widest, size.cx);
    }
    sys::SelectObject(context, previous);
    return widest;
}

}  // namespace orvo

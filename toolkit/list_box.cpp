/*
 * Keeps a list box's selection as ascending indices and turns a double-click or Return into an
 * activation. The selection setters update the stored state first and then tell the peer to show
 * it. Both ways of activating build an event with the item's index and end in handleActivateEvent,
 * which raises onActivate.
 */
#include "list_box.h"

#include <algorithm>

#include "app.h"

namespace orvo {

ListBoxPeer& ListBox::listBoxPeer() { return dynamic_cast<ListBoxPeer&>(peer()); }

bool ListBox::multipleSelection() { return fMultipleSelection; }

void ListBox::multipleSelection(bool value) {
    peer().requireNative();
    fMultipleSelection = value;
    // The lowest index stays when the list is ascending: {2, 5, 7} becomes {2}.
    if (!value && fSelectedIndices.size() > 1)
        fSelectedIndices.erase(fSelectedIndices.begin() + 1, fSelectedIndices.end());
    listBoxPeer().showMultipleSelection();
}

std::vector<int64_t> ListBox::selectedIndices() { return fSelectedIndices; }

void ListBox::selectedIndices(const std::vector<int64_t>& indices) {
    peer().requireNative();
    // A refused selection raises here, before the old one is replaced.
    fSelectedIndices = checkedSelection(indices);
    itemListPeer().showSelection();
}

int64_t ListBox::naturalHeight() { return naturalLines * itemHeight() + listBoxPeer().borderHeight(); }

int64_t ListBox::itemHeight() {
    peer().requireNative();
    return listBoxPeer().itemHeight();
}

void ListBox::handleActivateEvent(ActivateEvent& event) { onActivate.raise(event); }

void ListBox::handleKeyDownEvent(KeyboardEvent& event) {
    Control::handleKeyDownEvent(event);
    if (event.handled || (event.key != Key_Return && event.key != Key_NumpadEnter)) return;
    int64_t index = activationIndex();
    // With nothing to activate, the key is not marked handled here.
    if (index < 0) return;
    event.handled = true;
    ActivateEvent activate{shared_from_this(), index};
    handleActivateEvent(activate);
}

void ListBox::itemActivatedByUser(int64_t index) {
    if (index < 0 || index >= itemCount()) return;
    ActivateEvent event{shared_from_this(), index};
    handleActivateEvent(event);
}

std::vector<int64_t> ListBox::checkedSelection(const std::vector<int64_t>& indices) {
    for (int64_t index : indices) checkItemIndex(index, 0);
    std::vector<int64_t> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    // unique drops only neighbouring repeats, hence the sort: {4, 1, 4} becomes {1, 4}, and {3, 3}
    // passes as a single selection.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() > 1 && !multipleSelection())
        raiseError("A list box with single selection cannot select " + std::to_string(sorted.size()) + " items.");
    return sorted;
}

int64_t ListBox::activationIndex() {
    if (multipleSelection()) {
        int64_t caret = listBoxPeer().caretIndex();
        // The search relies on ascending order. With {1, 4} selected, caret 4 is returned, while
        // caret 2 falls through to selectedIndex().
        if (caret >= 0 && std::binary_search(fSelectedIndices.begin(), fSelectedIndices.end(), caret)) return caret;
    }
    return selectedIndex();
}

}  // namespace orvo

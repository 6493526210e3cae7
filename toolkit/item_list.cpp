/*
 * Keeps each item's text, value and key in parallel vectors, in step with the native list behind
 * the peer, and shifts the selected indices as items come and go. Insertions go to the native list
 * first, so a refusal that raises leaves the vectors untouched. The widest text's width is cached:
 * an edit either queues its text for measuring or marks the whole width unknown, and the next
 * request for the natural width settles it. Edits of the texts end by reporting a changed wanted
 * size.
 */
#include "item_list.h"

#include <algorithm>

#include "app.h"
#include "caption.h"
#include "layout_settling.h"

namespace orvo {

void ItemList::init() {
    Control::init();
    autoSizeWithMinimum(*this, 20);
}

// A peer that is not an ItemListPeer makes the reference cast throw std::bad_cast.
ItemListPeer& ItemList::itemListPeer() { return dynamic_cast<ItemListPeer&>(peer()); }

void ItemList::initStyle() {
    Control::initStyle();
    useFieldColours();
}

void ItemList::addItem(const std::string& text) { insertItem(itemCount(), text); }

void ItemList::addItems(const std::vector<std::string>& texts) {
    addItems(texts, std::vector<int64_t>(texts.size(), 0));
}

void ItemList::addItems(const std::vector<std::string>& texts, const std::vector<int64_t>& values) {
    // Checked before anything changes, since unequal counts would put the values out of step with
    // the texts.
    if (values.size() != texts.size()) raiseError("addItems needs as many values as texts.");
    peer().requireNative();
    itemListPeer().insertItems(itemCount(), texts);
    fItems.insert(fItems.end(), texts.begin(), texts.end());
    fValues.insert(fValues.end(), values.begin(), values.end());
    // Grows only at the end: the new items get empty keys, the earlier ones keep theirs.
    fKeys.resize(fItems.size());
    // At -1 the next measurement covers every item, so nothing needs queueing.
    if (fWidestWidth >= 0) fUnmeasuredItems.insert(fUnmeasuredItems.end(), texts.begin(), texts.end());
    wantedSizeChanged();
}

void ItemList::insertItem(int64_t index, const std::string& text) {
    peer().requireNative();
    // The extra 1 also admits the index just past the last item, which appends.
    checkItemIndex(index, 1);
    itemListPeer().insertItems(index, {text});
    fItems.insert(fItems.begin() + index, text);
    fValues.insert(fValues.begin() + index, 0);
    fKeys.insert(fKeys.begin() + index, std::string());
    // Selected items at or after the new one move up: inserting at 1 turns {1, 3} into {2, 4}.
    for (auto& selected : fSelectedIndices)
        if (selected >= index) ++selected;
    if (fWidestWidth >= 0) fUnmeasuredItems.push_back(text);
    wantedSizeChanged();
}

void ItemList::removeItem(int64_t index) {
    peer().requireNative();
    checkItemIndex(index, 0);
    // Only the widest item's going makes every item measured again; an item
    // not measured yet may be that one.
    if (fWidestWidth >= 0 && (!fUnmeasuredItems.empty() ||
                              itemListPeer().widestText({fItems[static_cast<size_t>(index)]}) >= fWidestWidth)) {
        fWidestWidth = -1;
        fUnmeasuredItems.clear();
    }
    fItems.erase(fItems.begin() + index);
    fValues.erase(fValues.begin() + index);
    fKeys.erase(fKeys.begin() + index);
    // Must come before the shift: removing 2 from {2, 3} leaves {2}, while shifting first would
    // give {2, 2} and the erase would drop both.
    std::erase(fSelectedIndices, index);
    for (auto& selected : fSelectedIndices)
        if (selected > index) --selected;
    itemListPeer().removeItem(index);
    wantedSizeChanged();
}

void ItemList::clearItems() {
    peer().requireNative();
    fItems.clear();
    fValues.clear();
    fKeys.clear();
    fSelectedIndices.clear();
    // An empty list's width is known to be 0, so items added later can be measured alone while the
    // font stays the same.
    fWidestWidth = 0;
    fUnmeasuredItems.clear();
    itemListPeer().clearItems();
    wantedSizeChanged();
}

int64_t ItemList::itemCount() { return static_cast<int64_t>(fItems.size()); }

void ItemList::item(int64_t index, const std::string& text) {
    peer().requireNative();
    checkItemIndex(index, 0);
    auto at = static_cast<size_t>(index);
    // As a removal and an insertion for the widest item.
    if (fWidestWidth >= 0 && (!fUnmeasuredItems.empty() || itemListPeer().widestText({fItems[at]}) >= fWidestWidth)) {
        fWidestWidth = -1;
        fUnmeasuredItems.clear();
    }
    // The new text goes in before the old one goes: a refused insertion
    // leaves the list as it was.
    itemListPeer().insertItems(index, {text});
    // The insertion pushed the old item down by one.
    itemListPeer().removeItem(index + 1);
    fItems[at] = text;
    if (fWidestWidth >= 0) fUnmeasuredItems.push_back(text);
    // The native item that went took its selection along.
    if (std::find(fSelectedIndices.begin(), fSelectedIndices.end(), index) != fSelectedIndices.end())
        itemListPeer().showSelection();
    wantedSizeChanged();
}

int64_t ItemList::itemValue(int64_t index) {
    checkItemIndex(index, 0);
    return fValues[static_cast<size_t>(index)];
}

void ItemList::itemValue(int64_t index, int64_t value) {
    checkItemIndex(index, 0);
    fValues[static_cast<size_t>(index)] = value;
}

std::string ItemList::itemKey(int64_t index) {
    checkItemIndex(index, 0);
    return fKeys[static_cast<size_t>(index)];
}

void ItemList::itemKey(int64_t index, const std::string& key) {
    checkItemIndex(index, 0);
    fKeys[static_cast<size_t>(index)] = key;
}

int64_t ItemList::findItem(const std::string& text, int64_t from) {
    // A negative start searches from the first item; one past the end finds nothing.
    if (from < 0) from = 0;
    for (auto i = static_cast<size_t>(from); i < fItems.size(); ++i)
        if (fItems[i] == text) return static_cast<int64_t>(i);
    return -1;
}

void ItemList::scrollToItem(int64_t index) {
    peer().requireNative();
    checkItemIndex(index, 0);
    itemListPeer().scrollToItem(index);
}

std::string ItemList::item(int64_t index) {
    checkItemIndex(index, 0);
    return fItems[static_cast<size_t>(index)];
}

int64_t ItemList::selectedIndex() { return fSelectedIndices.empty() ? -1 : fSelectedIndices.front(); }

void ItemList::selectedIndex(int64_t index) {
    peer().requireNative();
    // Only -1 skips the check; other negative indices raise.
    if (index != -1) checkItemIndex(index, 0);
    fSelectedIndices.clear();
    if (index >= 0) fSelectedIndices.push_back(index);
    itemListPeer().showSelection();
}

int64_t ItemList::naturalWidth() {
    return widestItemWidth() + itemListPeer().scrollBarWidth() + scaleToDpi(int64_t{8});
}

int64_t ItemList::widestItemWidth() {
    FontKey font{fontFamily(), fontSize(), fontBold()};
    if (!layoutCachesEnabled || fWidestWidth < 0 || font != fWidestFont) {
        fWidestWidth = itemListPeer().widestText(fItems);
        fWidestFont = font;
    } else if (!fUnmeasuredItems.empty()) {
        // With 120 kept and queued texts of 90 and 150, the result is 150.
        fWidestWidth = std::max(fWidestWidth, itemListPeer().widestText(fUnmeasuredItems));
    }
    // A full measurement has covered the queued texts too.
    fUnmeasuredItems.clear();
    return fWidestWidth;
}

void ItemList::handleSelectionChangeEvent(SelectionChangeEvent& event) { onSelectionChange.raise(event); }

void ItemList::selectionChangedByUser(std::vector<int64_t> selected) {
    // A report of the selection already held raises no event.
    if (selected == fSelectedIndices) return;
    // Stored before the event, so that handlers read the new selection.
    fSelectedIndices = std::move(selected);
    SelectionChangeEvent event{shared_from_this()};
    handleSelectionChangeEvent(event);
}

void ItemList::checkItemIndex(int64_t index, int64_t extra) {
    // With 3 items, extra 0 allows 0 to 2 and extra 1 allows 0 to 3.
    int64_t end = itemCount() + extra;
    if (index < 0 || index >= end)
        raiseError("Item index " + std::to_string(index) + " is out of range: the " + fKind + " has " +
                   std::to_string(itemCount()) + " items.");
}

}  // namespace orvo

#include "list_box.h"

#include <algorithm>

#include "app.h"
#include "caption.h"
#include "layout_settling.h"

namespace orvo {

void ListBox::init() {
    Control::init();
    autoSizeWithMinimum(*this, 20);
}

void ListBox::addItem(const std::string& text) { insertItem(itemCount(), text); }

void ListBox::addItems(const std::vector<std::string>& texts) {
    fItems.insert(fItems.end(), texts.begin(), texts.end());
    if (fWidestWidth >= 0) fUnmeasuredItems.insert(fUnmeasuredItems.end(), texts.begin(), texts.end());
    wantedSizeChanged();
}

void ListBox::insertItem(int64_t index, const std::string& text) {
    checkItemIndex(index, 1);
    fItems.insert(fItems.begin() + index, text);
    for (auto& selected : fSelectedIndices)
        if (selected >= index) ++selected;
    if (fWidestWidth >= 0) fUnmeasuredItems.push_back(text);
    wantedSizeChanged();
}

void ListBox::removeItem(int64_t index) {
    checkItemIndex(index, 0);
    // Only the widest item's going makes every item measured again; an item
    // not measured yet may be that one.
    if (fWidestWidth >= 0 &&
        (!fUnmeasuredItems.empty() || measureWidest({fItems[static_cast<size_t>(index)]}) >= fWidestWidth)) {
        fWidestWidth = -1;
        fUnmeasuredItems.clear();
    }
    fItems.erase(fItems.begin() + index);
    std::erase(fSelectedIndices, index);
    for (auto& selected : fSelectedIndices)
        if (selected > index) --selected;
    wantedSizeChanged();
}

void ListBox::clearItems() {
    fItems.clear();
    fSelectedIndices.clear();
    fWidestWidth = 0;
    fUnmeasuredItems.clear();
    wantedSizeChanged();
}

int64_t ListBox::itemCount() { return static_cast<int64_t>(fItems.size()); }

std::string ListBox::item(int64_t index) {
    checkItemIndex(index, 0);
    return fItems[static_cast<size_t>(index)];
}

bool ListBox::multipleSelection() { return fMultipleSelection; }

void ListBox::multipleSelection(bool value) {
    fMultipleSelection = value;
    if (!value && fSelectedIndices.size() > 1)
        fSelectedIndices.erase(fSelectedIndices.begin() + 1, fSelectedIndices.end());
}

int64_t ListBox::selectedIndex() {
    std::vector<int64_t> selected = selectedIndices();
    return selected.empty() ? -1 : selected.front();
}

void ListBox::selectedIndex(int64_t index) {
    if (index != -1) checkItemIndex(index, 0);
    fSelectedIndices.clear();
    if (index >= 0) fSelectedIndices.push_back(index);
}

std::vector<int64_t> ListBox::selectedIndices() { return fSelectedIndices; }

void ListBox::selectedIndices(const std::vector<int64_t>& indices) { fSelectedIndices = checkedSelection(indices); }

int64_t ListBox::naturalWidth() {
    FontKey font{fontFamily(), fontSize(), fontBold()};
    if (!layoutCachesEnabled || fWidestWidth < 0 || font != fWidestFont) {
        fWidestWidth = measureWidest(fItems);
        fWidestFont = font;
    } else if (!fUnmeasuredItems.empty()) {
        fWidestWidth = std::max(fWidestWidth, measureWidest(fUnmeasuredItems));
    }
    fUnmeasuredItems.clear();
    return fWidestWidth + scrollBarWidth() + scaleToDpi(int64_t{8});
}

int64_t ListBox::naturalHeight() { return naturalLines * itemHeight() + scaleToDpi(int64_t{4}); }

int64_t ListBox::scrollBarWidth() { return scaleToDpi(int64_t{17}); }

int64_t ListBox::itemHeight() { return getTextLineHeight(); }

void ListBox::handleSelectionChangeEvent(SelectionChangeEvent& event) {
    onSelectionChange.raise(event);
}

void ListBox::handleActivateEvent(ActivateEvent& event) {
    onActivate.raise(event);
}

void ListBox::handleKeyDownEvent(KeyboardEvent& event) {
    Control::handleKeyDownEvent(event);
    if (event.handled || (event.key != Key_Return && event.key != Key_NumpadEnter)) return;
    int64_t index = activationIndex();
    if (index < 0) return;
    event.handled = true;
    ActivateEvent activate{shared_from_this(), index};
    handleActivateEvent(activate);
}

void ListBox::checkItemIndex(int64_t index, int64_t extra) {
    int64_t end = itemCount() + extra;
    if (index < 0 || index >= end)
        raiseError("Item index " + std::to_string(index) + " is out of range: the list box has " +
                   std::to_string(itemCount()) + " items.");
}

std::vector<int64_t> ListBox::checkedSelection(const std::vector<int64_t>& indices) {
    for (int64_t index : indices) checkItemIndex(index, 0);
    std::vector<int64_t> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() > 1 && !multipleSelection())
        raiseError("A list box with single selection cannot select " + std::to_string(sorted.size()) + " items.");
    return sorted;
}

int64_t ListBox::activationIndex() { return selectedIndex(); }

int64_t ListBox::measureWidest(const std::vector<std::string>& texts) {
    int64_t widest = 0;
    for (const auto& text : texts) widest = std::max(widest, getTextLineWidth(shownCaption(text)));
    return widest;
}

}  // namespace orvo

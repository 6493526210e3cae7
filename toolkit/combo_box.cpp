#include "combo_box.h"

#include <algorithm>

#include "app.h"
#include "caption.h"
#include "layout_settling.h"

namespace orvo {

void ComboBox::init() {
    Control::init();
    autoSizeWithMinimum(*this, 20);
}

void ComboBox::addItem(const std::string& text) { insertItem(itemCount(), text); }

void ComboBox::insertItem(int64_t index, const std::string& text) {
    checkItemIndex(index, 1);
    fItems.insert(fItems.begin() + index, text);
    if (fSelectedIndex >= index) ++fSelectedIndex;
    wantedSizeChanged();
}

void ComboBox::removeItem(int64_t index) {
    checkItemIndex(index, 0);
    fItems.erase(fItems.begin() + index);
    if (fSelectedIndex == index)
        fSelectedIndex = -1;
    else if (fSelectedIndex > index)
        --fSelectedIndex;
    wantedSizeChanged();
}

void ComboBox::clearItems() {
    fItems.clear();
    fSelectedIndex = -1;
    wantedSizeChanged();
}

int64_t ComboBox::itemCount() { return static_cast<int64_t>(fItems.size()); }

std::string ComboBox::item(int64_t index) {
    checkItemIndex(index, 0);
    return fItems[static_cast<size_t>(index)];
}

int64_t ComboBox::selectedIndex() { return fSelectedIndex; }

void ComboBox::selectedIndex(int64_t index) {
    if (index != -1) checkItemIndex(index, 0);
    fSelectedIndex = index;
}

std::string ComboBox::selectedText() {
    int64_t index = selectedIndex();
    return index < 0 ? std::string() : item(index);
}

bool ComboBox::editable() { return fEditable; }

void ComboBox::editable(bool value) { fEditable = value; }

int64_t ComboBox::naturalWidth() {
    int64_t widest = 0;
    for (const auto& text : fItems) widest = std::max(widest, getTextLineWidth(shownCaption(text)));
    return widest + arrowWidth() + scaleToDpi(int64_t{8});
}

int64_t ComboBox::naturalHeight() { return getTextLineHeight() + scaleToDpi(int64_t{8}); }

int64_t ComboBox::arrowWidth() { return scaleToDpi(int64_t{17}); }

void ComboBox::handleSelectionChangeEvent(SelectionChangeEvent& event) {
    onSelectionChange.raise(event);
}

void ComboBox::checkItemIndex(int64_t index, int64_t extra) {
    int64_t end = itemCount() + extra;
    if (index < 0 || index >= end)
        raiseError("Item index " + std::to_string(index) + " is out of range: the combo box has " +
                   std::to_string(itemCount()) + " items.");
}

}  // namespace orvo

// A list box: a list of texts, always open, of which the user selects one
// or, with multiple selection, several; double-click or Return activates
// the selected item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "item_list.h"

namespace orvo {

using ActivateHandler = EventSlot<ActivateEvent>::Handler;

// What a list box asks of its native side beyond what a list of items does.
class ListBoxPeer : public ItemListPeer {
public:
    // Multiple selection was turned on or off.
    virtual void showMultipleSelection() = 0;
    // The height of one item in the control's font.
    virtual int64_t itemHeight() = 0;
    // The border's height, top and bottom together.
    virtual int64_t borderHeight() = 0;
    // The item with the focus rectangle; -1 for none.
    virtual int64_t caretIndex() = 0;
};

class ListBox : public ItemList {
public:
    ListBox() : ItemList("list box") {}

    virtual bool multipleSelection();
    // Leaving multiple selection keeps only the first selected item. Keeps
    // the items, the first item shown, the font, the place, the focus and
    // the Tab order.
    virtual void multipleSelection(bool value);
    // Ascending, without repeats.
    virtual std::vector<int64_t> selectedIndices();
    // Selects exactly these, in any order; repeats count once. With single
    // selection more than one raises. Raises no onSelectionChange.
    virtual void selectedIndices(const std::vector<int64_t>& indices);
    // Room for naturalLines items and the border.
    int64_t naturalHeight() override;
    // The height of one item.
    virtual int64_t itemHeight();
    EventSlot<ActivateEvent> onActivate;
    virtual void handleActivateEvent(ActivateEvent& event);
    // Return (or Enter) that no onKeyDown handler took activates the
    // selected item, and then clicks no default button.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    const char* systemDrawnKind() override { return "ListBox"; }

    // The user double-clicked the item: onActivate.
    void itemActivatedByUser(int64_t index);

    // How many items the natural height shows.
    static constexpr int64_t naturalLines = 5;

    bool fMultipleSelection = false;

protected:
    // Sorted, repeats dropped; raises for an index out of range or for more
    // than one with single selection.
    std::vector<int64_t> checkedSelection(const std::vector<int64_t>& indices);
    // The item Return activates: with multiple selection the one with the
    // focus rectangle, if it is selected, else the first selected; -1 for
    // none.
    virtual int64_t activationIndex();

private:
    ListBoxPeer& listBoxPeer();
};

std::shared_ptr<ListBox> newListBox();

}  // namespace orvo

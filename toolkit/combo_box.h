// A combo box: a list of texts of which the user picks one, shown closed as
// the chosen text with an arrow that opens the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "item_list.h"

namespace orvo {

// What a combo box asks of its native side beyond what a list of items
// does.
class ComboBoxPeer : public ItemListPeer {
public:
    // The combo box gained or lost its edit field.
    virtual void showEditable() = 0;
    // The text in the edit field of an editable combo box.
    virtual std::string editText() = 0;
    // The closed combo box's height, which the system decides from the font.
    virtual int64_t closedHeight() = 0;
};

class ComboBox : public ItemList {
public:
    ComboBox() : ItemList("combo box") {}

    // The selected item's text, "" for none; in an editable combo box the
    // text in its field.
    virtual std::string selectedText();
    virtual bool editable();
    // Keeps the items, the selection, the font, the place, the focus and
    // the Tab order.
    virtual void editable(bool value);
    // The closed combo box's height.
    int64_t naturalHeight() override;
    const char* systemDrawnKind() override { return "ComboBox"; }

    bool fEditable = false;

private:
    ComboBoxPeer& comboBoxPeer();
};

std::shared_ptr<ComboBox> newComboBox();

}  // namespace orvo

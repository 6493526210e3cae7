// A combo box: a list of texts of which the user picks one, shown closed as
// the chosen text with an arrow that opens the list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control.h"
#include "types.h"

namespace orvo {

using SelectionChangeHandler = EventSlot<SelectionChangeEvent>::Handler;

class ComboBox : public Control {
public:
    // Auto-sized in both directions, at least 20 x 20 (scaled), no items,
    // nothing selected, not editable.
    void init();

    // Every operation taking an index raises for one out of range and then
    // changes nothing.
    virtual void addItem(const std::string& text);
    // 0 to itemCount(): before the item at index, or at the end.
    virtual void insertItem(int64_t index, const std::string& text);
    // A selected item removed leaves nothing selected.
    virtual void removeItem(int64_t index);
    virtual void clearItems();
    virtual int64_t itemCount();
    virtual std::string item(int64_t index);
    // -1 when nothing is selected.
    virtual int64_t selectedIndex();
    // -1 selects nothing; raises no onSelectionChange.
    virtual void selectedIndex(int64_t index);
    // The selected item's text, "" for none; in an editable combo box the
    // text in its field.
    virtual std::string selectedText();
    virtual bool editable();
    virtual void editable(bool value);
    // The widest item, the arrow's width and a margin of 8 (scaled).
    int64_t naturalWidth() override;
    // One text line plus a margin of 8 (scaled).
    int64_t naturalHeight() override;
    // The width of the arrow that opens the list: 17 (scaled) in the core.
    virtual int64_t arrowWidth();
    EventSlot<SelectionChangeEvent> onSelectionChange;
    virtual void handleSelectionChangeEvent(SelectionChangeEvent& event);

    std::vector<std::string> fItems;
    int64_t fSelectedIndex = -1;
    bool fEditable = false;

protected:
    // Raises unless 0 <= index < itemCount() + extra.
    void checkItemIndex(int64_t index, int64_t extra);
};

std::shared_ptr<ComboBox> newComboBox();

}  // namespace orvo

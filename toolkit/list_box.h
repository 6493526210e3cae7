// A list box: a list of texts, always open, of which the user selects one
// or, with multiple selection, several; double-click or Return activates
// the selected item.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combo_box.h"  // SelectionChangeHandler
#include "control.h"
#include "types.h"

namespace orvo {

using ActivateHandler = EventSlot<ActivateEvent>::Handler;

class ListBox : public Control {
public:
    // Auto-sized in both directions, at least 20 x 20 (scaled), no items,
    // nothing selected, single selection.
    void init();

    // Every operation taking an index raises for one out of range and then
    // changes nothing.
    virtual void addItem(const std::string& text);
    // Appends every text at once: one layout pass for all of them.
    virtual void addItems(const std::vector<std::string>& texts);
    // 0 to itemCount(): before the item at index, or at the end.
    virtual void insertItem(int64_t index, const std::string& text);
    // A selected item removed is no longer selected; the others stay.
    virtual void removeItem(int64_t index);
    virtual void clearItems();
    virtual int64_t itemCount();
    virtual std::string item(int64_t index);
    virtual bool multipleSelection();
    // Leaving multiple selection keeps only the first selected item.
    virtual void multipleSelection(bool value);
    // -1 when nothing is selected; with multiple selection the first
    // selected item.
    virtual int64_t selectedIndex();
    // -1 selects nothing; any other index is then the only one selected.
    // Raises no onSelectionChange.
    virtual void selectedIndex(int64_t index);
    // Ascending, without repeats.
    virtual std::vector<int64_t> selectedIndices();
    // Selects exactly these, in any order; repeats count once. With single
    // selection more than one raises. Raises no onSelectionChange.
    virtual void selectedIndices(const std::vector<int64_t>& indices);
    // The widest item, the scroll bar's width and a margin of 8 (scaled).
    int64_t naturalWidth() override;
    // Room for naturalLines items plus a margin of 4 (scaled).
    int64_t naturalHeight() override;
    // The vertical scroll bar's width: 17 (scaled) in the core.
    virtual int64_t scrollBarWidth();
    // The height of one item: one text line in the core.
    virtual int64_t itemHeight();
    // Raised for the user's changes only, never for the program's.
    EventSlot<SelectionChangeEvent> onSelectionChange;
    virtual void handleSelectionChangeEvent(SelectionChangeEvent& event);
    EventSlot<ActivateEvent> onActivate;
    virtual void handleActivateEvent(ActivateEvent& event);
    // Return (or Enter) that no onKeyDown handler took activates the
    // selected item, and then clicks no default button.
    void handleKeyDownEvent(KeyboardEvent& event) override;

    // How many items the natural height shows.
    static constexpr int64_t naturalLines = 5;

    std::vector<std::string> fItems;
    // What the program last saw selected, ascending.
    std::vector<int64_t> fSelectedIndices;
    bool fMultipleSelection = false;

protected:
    // Raises unless 0 <= index < itemCount() + extra.
    void checkItemIndex(int64_t index, int64_t extra);
    // Sorted, repeats dropped; raises for an index out of range or for more
    // than one with single selection.
    std::vector<int64_t> checkedSelection(const std::vector<int64_t>& indices);
    // The item Return activates: the selected one, -1 for none.
    virtual int64_t activationIndex();
    // The widest of the texts, as shown, in the control's font.
    virtual int64_t measureWidest(const std::vector<std::string>& texts);

private:
    // The font the widths below were measured in.
    struct FontKey {
        std::string family;
        double size = 0;
        bool bold = false;
        friend bool operator==(const FontKey&, const FontKey&) = default;
    };

    // The widest item is kept, so that adding one measures only that one;
    // -1 when every item must be measured again (the widest was removed, or
    // the font changed). Texts added since are measured when asked.
    int64_t fWidestWidth = 0;
    FontKey fWidestFont;
    std::vector<std::string> fUnmeasuredItems;
};

std::shared_ptr<ListBox> newListBox();

}  // namespace orvo

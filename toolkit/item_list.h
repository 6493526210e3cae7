// What combo boxes and list boxes share: a list of texts, the selection
// among them, the user's changes of it, and a natural width kept up to date
// item by item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control.h"
#include "types.h"

namespace orvo {

using SelectionChangeHandler = EventSlot<SelectionChangeEvent>::Handler;

// What a list of items asks of its native side beyond what any control's
// peer does. The native list takes each change before the model does: a
// change it refuses raises and leaves nothing of itself behind, so the
// model is left as it was too.
class ItemListPeer {
public:
    virtual ~ItemListPeer() = default;
    virtual void insertItems(int64_t index, const std::vector<std::string>& texts) = 0;
    virtual void removeItem(int64_t index) = 0;
    virtual void clearItems() = 0;
    // The selection changed (ItemList::fSelectedIndices).
    virtual void showSelection() = 0;
    // The list shows the item (a combo box's when it drops down).
    virtual void scrollToItem(int64_t index) = 0;
    // The widest of the texts as shown, in the control's font.
    virtual int64_t widestText(const std::vector<std::string>& texts) = 0;
    // The width of the system's vertical scroll bar, which is also that of
    // a combo box's arrow.
    virtual int64_t scrollBarWidth() = 0;
};

class ItemList : public Control {
public:
    // Auto-sized in both directions, at least 20 x 20 (scaled), no items,
    // nothing selected, in the system's field colour.
    void init();

    // Every operation taking an index raises for one out of range and then
    // changes nothing.
    virtual void addItem(const std::string& text);
    // Appends every text at once: one native burst and one layout pass.
    virtual void addItems(const std::vector<std::string>& texts);
    // 0 to itemCount(): before the item at index, or at the end.
    virtual void insertItem(int64_t index, const std::string& text);
    // A selected item removed is no longer selected; the others stay.
    virtual void removeItem(int64_t index);
    virtual void clearItems();
    // The same with a value of the program's for each text (values and
    // texts as many).
    virtual void addItems(const std::vector<std::string>& texts, const std::vector<int64_t>& values);
    virtual int64_t itemCount();
    virtual std::string item(int64_t index);
    // Replaces the item's text in place: its value, key and selection stay.
    virtual void item(int64_t index, const std::string& text);
    // A value and a key of the program's kept with each item (0 and "" until
    // set), so that a list showing some of the program's records maps back
    // to them. They move with their items.
    virtual int64_t itemValue(int64_t index);
    virtual void itemValue(int64_t index, int64_t value);
    virtual std::string itemKey(int64_t index);
    virtual void itemKey(int64_t index, const std::string& key);
    // The first item from from on whose text is the text; -1 for none.
    virtual int64_t findItem(const std::string& text, int64_t from = 0);
    // Scrolls the list so that the item shows.
    virtual void scrollToItem(int64_t index);
    // -1 when nothing is selected; with several selected the first.
    virtual int64_t selectedIndex();
    // -1 selects nothing; any other index is then the only one selected.
    // Raises no onSelectionChange.
    virtual void selectedIndex(int64_t index);
    // The widest item, the scroll bar's (or arrow's) width and a margin of
    // 8 (scaled).
    int64_t naturalWidth() override;
    // The system's field colour as background and the application's text
    // colour, as for a text box.
    void initStyle() override;

    // Raised for the user's changes only, never for the program's.
    EventSlot<SelectionChangeEvent> onSelectionChange;
    virtual void handleSelectionChangeEvent(SelectionChangeEvent& event);
    // The native list shows a selection the user made (ascending): it
    // becomes the list's, and a change raises onSelectionChange.
    void selectionChangedByUser(std::vector<int64_t> selected);

    std::vector<std::string> fItems;
    std::vector<int64_t> fValues;
    std::vector<std::string> fKeys;
    // Ascending, without repeats; at most one in a combo box and in a list
    // box with single selection.
    std::vector<int64_t> fSelectedIndices;

protected:
    // kind names the control in errors: "combo box", "list box".
    explicit ItemList(const char* kind) : fKind(kind) {}
    // Raises unless 0 <= index < itemCount() + extra.
    void checkItemIndex(int64_t index, int64_t extra);
    ItemListPeer& itemListPeer();

private:
    // The font the widest width was measured in.
    struct FontKey {
        std::string family;
        double size = 0;
        bool bold = false;
        friend bool operator==(const FontKey&, const FontKey&) = default;
    };

    // The widest item, kept so that adding one measures only that one;
    // measured again from every item when the font changed.
    int64_t widestItemWidth();

    const char* fKind;
    // -1 when every item must be measured again (the widest was removed).
    // Texts added since the last measure are measured when asked.
    int64_t fWidestWidth = 0;
    FontKey fWidestFont;
    std::vector<std::string> fUnmeasuredItems;
};

}  // namespace orvo

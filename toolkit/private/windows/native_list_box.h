// The native side of a list box: the system's list box control (a tab
// stop), subclassed so that it takes part in the toolkit's input handling.
// The control reports the user's changes to its parent with LBN_SELCHANGE
// and double-clicks with LBN_DBLCLK, which the parent reflects back to this
// peer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "list_box.h"
#include "native_peer.h"

namespace orvo {

class ListBoxWindowPeer : public NativePeer, public ListBoxPeer {
public:
    explicit ListBoxWindowPeer(ListBox& listBox);

    void insertItems(int64_t index, const std::vector<std::string>& texts) override;
    // A single-selection list box may move its selection to a neighbour of
    // the item removed; the program's view is that it went with the item.
    void removeItem(int64_t index) override;
    void clearItems() override;
    void showSelection() override;
    // The fewest rows scrolled that bring the item into the list's view.
    void scrollToItem(int64_t index) override;
    // Every text with one device context.
    int64_t widestText(const std::vector<std::string>& texts) override;
    int64_t scrollBarWidth() override;
    // The system's list box keeps the selection kind it was made with: a
    // change makes it again, keeping items, what of the selection still
    // fits, the first item shown, font, place, focus and Tab order.
    void showMultipleSelection() override;
    // The system's item height for the font.
    int64_t itemHeight() override;
    // The sunken border.
    int64_t borderHeight() override;
    int64_t caretIndex() override;
    // Brings a selection made before the window had room into view.
    void applyPlace() override;
    // LBN_SELCHANGE: the selection the system shows becomes the list's (the
    // system reports every click, changed or not). LBN_DBLCLK: the item
    // with the focus rectangle is activated.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

private:
    ListBox& listBox() const { return static_cast<ListBox&>(control()); }
    // Each item a shown system list box takes or selects repaints it (its
    // scroll bar at least) there and then, which under Wine costs
    // milliseconds: a run of changes between two turns of the message loop
    // is drawn once, at the next turn.
    void holdRedrawUntilIdle(HWND handle);
    void releaseRedraw();

    // Whether the window's client area is at least one row high.
    bool holdsARow(HWND handle);

    bool fRedrawHeld = false;
    // A selection shown while the window had no room waits to be scrolled
    // into view.
    bool fSelectionToBringIntoView = false;
};

// The toolkit's input handling for the list box, then the system's.
LRESULT CALLBACK pListBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

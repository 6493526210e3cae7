// A list box shown by the system's list box control, whose window procedure
// is replaced so that it takes part in the toolkit's input handling. The
// selection is read from the system control; the control reports the
// user's changes to its parent with LBN_SELCHANGE and double-clicks with
// LBN_DBLCLK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "list_box.h"
#include "win32.h"

namespace orvo {

class NativeListBox : public ListBox {
public:
    // Creates and subclasses the system list box (a tab stop, single
    // selection), then runs the list box's init.
    void init();

    // naturalLines items and the sunken border.
    int64_t naturalHeight() override;
    int64_t scrollBarWidth() override;
    // The system's item height for the font.
    int64_t itemHeight() override;
    // The system's window colour as background and the application's text
    // colour, as for a text box.
    void initStyle() override;
    // The system draws the list box.
    const char* systemDrawnKind() override { return "NativeListBox"; }
    void addItems(const std::vector<std::string>& texts) override;
    void insertItem(int64_t index, const std::string& text) override;
    void removeItem(int64_t index) override;
    void clearItems() override;
    using ListBox::multipleSelection;
    // The system's list box keeps the selection kind it was made with: a
    // change makes it again, keeping items, what of the selection still
    // fits, the first item shown, font, place, focus and Tab order.
    void multipleSelection(bool value) override;
    using ListBox::selectedIndex;
    int64_t selectedIndex() override;
    void selectedIndex(int64_t index) override;
    using ListBox::selectedIndices;
    std::vector<int64_t> selectedIndices() override;
    void selectedIndices(const std::vector<int64_t>& indices) override;

    // The control's LBN_SELCHANGE and LBN_DBLCLK raise onSelectionChange
    // (when the selection did change: the system reports every click) and
    // onActivate.
    std::optional<int64_t> pHandleReflected(unsigned message, uint64_t wParam, int64_t lParam);
    void pRecreateNativeControl();
    // Each item a shown system list box takes or selects repaints it (its
    // scroll bar at least) there and then, which under Wine costs
    // milliseconds: a run of changes between two turns of the message loop
    // is drawn once, at the next turn.
    void pHoldRedrawUntilIdle(HWND handle);
    void pReleaseRedraw();

    bool fRedrawHeld = false;

protected:
    // With multiple selection the item with the focus rectangle, if it is
    // selected, else the first selected.
    int64_t activationIndex() override;
    // Every text with one device context.
    int64_t measureWidest(const std::vector<std::string>& texts) override;
};

// The toolkit's input handling for the list box, then the system's.
LRESULT CALLBACK pListBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

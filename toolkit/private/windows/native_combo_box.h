// The native side of a combo box: the system's combo box control (a
// drop-down list, or a drop-down with an edit field when editable; a tab
// stop), subclassed so that it takes part in the toolkit's input handling.
// The control reports the user's choices to its parent with CBN_SELCHANGE,
// which the parent reflects back to this peer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combo_box.h"
#include "native_peer.h"

namespace orvo {

class ComboBoxWindowPeer : public NativePeer, public ComboBoxPeer {
public:
    explicit ComboBoxWindowPeer(ComboBox& comboBox);

    // The system's window is as tall as the closed combo box and its list
    // together: it is given the room for several items below the height.
    int64_t nativeWindowHeight(HWND handle, int64_t height) override;
    void insertItems(int64_t index, const std::vector<std::string>& texts) override;
    void removeItem(int64_t index) override;
    void clearItems() override;
    void showSelection() override;
    // The item first in the list when it drops down.
    void scrollToItem(int64_t index) override;
    // Every text with one device context.
    int64_t widestText(const std::vector<std::string>& texts) override;
    int64_t scrollBarWidth() override;
    // The system's combo box has or lacks its edit field as it was made: a
    // change makes it again, keeping items, selection, font, place, focus
    // and Tab order.
    void showEditable() override;
    std::string editText() override;
    // The control's window height; the control's own height once the
    // window is gone.
    int64_t closedHeight() override;
    std::optional<int64_t> baseline(int64_t height) override;
    // CBN_SELCHANGE: the user's choice becomes the selection. CBN_EDITCHANGE:
    // typing in the edit field may take the selection away.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

private:
    ComboBox& comboBox() const { return static_cast<ComboBox&>(control()); }
    // An editable combo box's edit field takes the keys: it is subclassed
    // too, and belongs to this combo box.
    void adoptEditField();
};

// The toolkit's input handling for the combo box and its edit field, then
// the system's.
LRESULT CALLBACK pComboBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

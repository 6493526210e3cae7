// A combo box shown by the system's combo box control (a drop-down list, or
// a drop-down with an edit field when editable), whose window procedure is
// replaced so that it takes part in the toolkit's input handling. The
// selection is read from the system control; the control reports the
// user's choices to its parent with CBN_SELCHANGE.
#pragma once

#include <cstdint>
#include <string>

#include "combo_box.h"
#include "native_peer.h"
#include "win32.h"

namespace orvo {

class ComboBoxPeer : public NativePeer {
public:
    using NativePeer::NativePeer;
    // The system's window is as tall as the closed combo box and its list
    // together: it is given the room for several items below the height.
    void showSize() override;
    // The control's CBN_SELCHANGE raises onSelectionChange.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;
};

class NativeComboBox : public ComboBox {
public:
    // Creates and subclasses the system combo box (a tab stop), then runs
    // the combo box's init.
    void init();

    // The closed combo box's height, which the system decides from the font.
    int64_t naturalHeight() override;
    int64_t arrowWidth() override;
    // The system's window colour as background and the application's text
    // colour, as for a text box.
    void initStyle() override;
    // The system draws the combo box.
    const char* systemDrawnKind() override { return "NativeComboBox"; }
    void insertItem(int64_t index, const std::string& text) override;
    void removeItem(int64_t index) override;
    void clearItems() override;
    using ComboBox::selectedIndex;
    int64_t selectedIndex() override;
    void selectedIndex(int64_t index) override;
    std::string selectedText() override;
    using ComboBox::editable;
    // The system's combo box has or lacks its edit field as it was made: a
    // change makes it again, keeping items, selection, font, place, focus
    // and Tab order.
    void editable(bool value) override;

    void pRecreateNativeControl();
    // An editable combo box's edit field takes the keys: it is subclassed
    // too, and belongs to this combo box.
    void pAdoptEditField();
};

// The toolkit's input handling for the combo box and its edit field, then
// the system's.
LRESULT CALLBACK pComboBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

// A radio button is the system's button control in its radio-button style
// (native_button_peer.h); the toolkit alone checks and unchecks it, by its
// own grouping rule, and keeps one tab stop per group (the checked button,
// else the first) so that Tab enters a group once and the arrow keys move
// within it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "radio_button.h"
#include "win32.h"

namespace orvo {

class NativeRadioButton : public RadioButton {
public:
    // Makes the system radio button (a tab stop, alone in its group as
    // yet), then runs the radio button's init.
    void init();

    using RadioButton::checked;
    void checked(bool value) override;
    using RadioButton::group;
    void group(int64_t value) override;

    // Called whenever the native window moves: a move to another container
    // takes the button out of one group and into another, whose tab stops
    // are then settled; a checked newcomer unchecks the others.
    void pFollowContainer();

    // The container whose group the tab stops were last settled for.
    std::weak_ptr<Control> fGroupContainer;

protected:
    // The rest of the group gets the tab stop if this button had it.
    void destroy() override;
};

// Gives WS_TABSTOP to the group's checked button, or to its first when none
// is checked, and takes it from the others; buttons without a native window
// are passed over.
void pSettleRadioTabStops(const std::vector<std::shared_ptr<RadioButton>>& buttons);

// A mouse click (the toolkit's press and release rule) checks the button
// and raises a change event if it was unchecked, before the release's own
// events; then the toolkit's input handling, then the system's.
LRESULT CALLBACK pRadioButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

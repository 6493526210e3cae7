// A radio button is the system's button control in its radio-button style
// (native_button_peer.h); the toolkit alone checks and unchecks it, by its
// own grouping rule, and gives its group's tab stop (WS_TABSTOP) to one
// button of the group.
#pragma once

#include "native_button_peer.h"
#include "radio_button.h"

namespace orvo {

class RadioButtonWindowPeer : public ButtonWindowPeer, public RadioTabStopPeer {
public:
    // A tab stop, alone in its group as yet.
    explicit RadioButtonWindowPeer(RadioButton& button);

    // Writes the style only when it differs.
    void showTabStop() override;
};

// A mouse click (the toolkit's press and release rule) checks the button
// and raises a change event if it was unchecked, before the release's own
// events; a move of the window tells the button its container may have
// changed; then the toolkit's input handling, then the system's.
LRESULT CALLBACK pRadioButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

// What push buttons, check boxes and radio buttons share, all three shown
// by the system's button control: beyond the caption, whether the user can
// use the button, its check state, and Space, which presses the button
// when it is released (see SpacePress).
#pragma once

#include <cstdint>
#include <string>

#include "caption.h"
#include "space_press.h"

namespace orvo {

// What a button asks of its native side beyond what any control's peer does.
class ButtonPeer : public CaptionPeer {
public:
    // The button's check state changed.
    virtual void showChecked() = 0;
    // A push button's image changed (Button::fImage).
    virtual void showImage() = 0;
};

class ButtonBase : public CaptionedControl {
public:
    // The natural size is the caption's plus 20 across and 12 down (scaled).
    ButtonBase() : CaptionedControl(20, 12) {}

    // What the user's click does, for a program: a push button raises
    // onClick; a check box toggles, a radio button is chosen, and each
    // raises onClick. A disabled button is not clicked.
    void click();
    // Space released presses the button, then the key goes on as any.
    void handleKeyUpEvent(KeyboardEvent& event) override;
    // A Space held down presses nothing once the focus has gone.
    void handleFocusOutEvent(FocusEvent& event) override;

    bool fChecked = false;
    SpacePress fSpacePress;

protected:
    // Auto-sized in both directions, at least 15 x 15 (scaled), enabled,
    // unchecked.
    void init();
    // What pressing the button does: it clicks, toggles or chooses.
    virtual void press() = 0;
    // Whether press raises onClick itself (a push button's does).
    virtual bool pressRaisesClick() const { return false; }
    // Checks or unchecks the button, as its own rules decide when.
    void showChecked(bool value);
    ButtonPeer& buttonPeer();
};

}  // namespace orvo

// What push buttons, check boxes and radio buttons share, all three shown
// by the system's button control: a caption (also the button's tag),
// whether the user can use the button, its check state, its natural size
// around the caption, and Space, which presses the button when it is
// released (see SpacePress).
#pragma once

#include <cstdint>
#include <string>

#include "control.h"
#include "space_press.h"

namespace orvo {

// What a button asks of its native side beyond what any control's peer does.
class ButtonPeer {
public:
    virtual ~ButtonPeer() = default;
    // The button's caption, enabled state or check state changed.
    virtual void showCaption() = 0;
    virtual void showEnabled() = 0;
    virtual void showChecked() = 0;
};

class ButtonBase : public Control {
public:
    virtual std::string text();
    // The caption; it is also the button's tag.
    virtual void text(const std::string& value);
    // The widest caption line plus a margin of 20 (scaled).
    int64_t naturalWidth() override;
    // Every caption line plus a margin of 12 (scaled).
    int64_t naturalHeight() override;
    virtual bool enabled();
    // A disabled button is greyed and gets no mouse input from the system;
    // disabling the focused button moves the focus on.
    virtual void enabled(bool value);
    // Space released presses the button, then the key goes on as any.
    void handleKeyUpEvent(KeyboardEvent& event) override;
    // A Space held down presses nothing once the focus has gone.
    void handleFocusOutEvent(FocusEvent& event) override;

    std::string fText;
    bool fEnabled = false;
    bool fChecked = false;
    SpacePress fSpacePress;

protected:
    // Auto-sized in both directions, at least 15 x 15 (scaled), enabled,
    // unchecked.
    void init();
    // What pressing the button does: it clicks, toggles or chooses.
    virtual void press() = 0;
    // Checks or unchecks the button, as its own rules decide when.
    void showChecked(bool value);
    ButtonPeer& buttonPeer();
};

}  // namespace orvo

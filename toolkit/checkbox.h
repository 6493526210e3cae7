// A check box: a caption, whether it accepts input, and a check state that
// Return or Space inverts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "button_base.h"
#include "types.h"

namespace orvo {

using ToggleHandler = EventSlot<ToggleEvent>::Handler;

class Checkbox : public ButtonBase {
public:
    // Like a button: auto-sized in both directions, at least 15 x 15
    // (scaled), enabled, unchecked.
    void init();

    virtual bool checked();
    virtual void checked(bool value);
    // Return inverts the state and raises a toggle event when it goes down,
    // Space when it is released (see SpacePress); a key's repeats do
    // nothing. Both are marked handled; no key reaches onKeyDown.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    EventSlot<ToggleEvent> onToggle;
    virtual void handleToggleEvent(ToggleEvent& event);
    // What Return, Space and a mouse click do: inverts the state, then
    // raises a toggle event.
    void toggle();


protected:
    void press() override { toggle(); }
    const char* systemDrawnKind() override { return "Checkbox"; }
};

std::shared_ptr<Checkbox> newCheckbox(const std::string& text);

}  // namespace orvo

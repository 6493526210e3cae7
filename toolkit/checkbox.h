// A check box: a caption, whether it accepts input, and a check state that
// Return or Space inverts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control.h"
#include "space_press.h"
#include "types.h"

namespace orvo {

using ToggleHandler = std::function<void(ToggleEvent&)>;

class Checkbox : public Control {
public:
    // Like a button: auto-sized in both directions, at least 15 x 15
    // (scaled), enabled; the system control starts unchecked.
    void init();

    virtual std::string text();
    // The caption; it is also the check box's tag.
    virtual void text(const std::string& value);
    // The widest caption line plus a margin of 20 (scaled).
    int64_t naturalWidth() override;
    // Every caption line plus a margin of 12 (scaled).
    int64_t naturalHeight() override;
    virtual bool enabled();
    // Only the native check box stores and applies the flag.
    virtual void enabled(bool value);
    // The state lives in the system control; the core always reads false.
    virtual bool checked();
    virtual void checked(bool value);
    // Return inverts the state and raises a toggle event when it goes down,
    // Space when it is released (see SpacePress); a key's repeats do
    // nothing. Both are marked handled; no key reaches onKeyDown.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    void handleKeyUpEvent(KeyboardEvent& event) override;
    void handleFocusOutEvent(FocusEvent& event) override;
    virtual ToggleHandler onToggle();
    virtual void onToggle(ToggleHandler handler);
    virtual void handleToggleEvent(ToggleEvent& event);
    // What Return, Space and a mouse click do: inverts the state, then
    // raises a toggle event.
    void toggle();

    std::string fText;
    bool fEnabled = false;
    ToggleHandler fOnToggle;
    SpacePress fSpacePress;
};

std::shared_ptr<Checkbox> newCheckbox(const std::string& text);

}  // namespace orvo

// A push button: a caption, whether it accepts input, and a click on Return
// or Space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control.h"
#include "space_press.h"
#include "types.h"

namespace orvo {

class Button : public Control {
public:
    // Auto-sized in both directions, at least 15 x 15 (scaled), enabled.
    void init();

    virtual std::string text();
    // The caption; it is also the button's tag.
    virtual void text(const std::string& value);
    // The widest caption line plus a margin of 20 (scaled).
    int64_t naturalWidth() override;
    // Every caption line plus a margin of 12 (scaled).
    int64_t naturalHeight() override;
    virtual bool enabled();
    // Only the native button stores and applies the flag.
    virtual void enabled(bool value);
    // Return clicks the button when it goes down, Space when it is released
    // (see SpacePress); a key's repeats click nothing. No key reaches
    // onKeyDown, and the key stays unhandled so the routing goes on with it.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    void handleKeyUpEvent(KeyboardEvent& event) override;
    void handleFocusOutEvent(FocusEvent& event) override;

    std::string fText;
    bool fEnabled = false;
    SpacePress fSpacePress;
};

std::shared_ptr<Button> newButton(const std::string& text);

}  // namespace orvo

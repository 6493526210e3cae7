// A push button: a caption, whether it accepts input, and a click on Return
// or Space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "button_base.h"
#include "canvas.h"
#include "types.h"

namespace orvo {

class Button : public ButtonBase {
public:
    // Auto-sized in both directions, at least 15 x 15 (scaled), enabled.
    void init();

    // Return clicks the button when it goes down, Space when it is released
    // (see SpacePress); a key's repeats click nothing. No key reaches
    // onKeyDown, and the key stays unhandled so the routing goes on with it.
    void handleKeyDownEvent(KeyboardEvent& event) override;

    // An image shown before the caption (at its own size); null for none.
    // The image is shared: after drawing into it, the program sets it again.
    std::shared_ptr<Image> image();
    void image(const std::shared_ptr<Image>& value);
    // The caption's size and the image's beside it.
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;

    std::shared_ptr<Image> fImage;

protected:
    void press() override;
    bool pressRaisesClick() const override { return true; }
    const char* systemDrawnKind() override { return "Button"; }
};

std::shared_ptr<Button> newButton(const std::string& text);

}  // namespace orvo

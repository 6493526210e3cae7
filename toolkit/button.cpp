#include "button.h"

#include "caption.h"

namespace orvo {

void Button::init() {
    Control::init();
    autoSizeWithMinimum(*this, 15);
    enabled(true);
}

std::string Button::text() { return fText; }

void Button::text(const std::string& value) { storeCaption(*this, fText, value); }

int64_t Button::naturalWidth() { return captionNaturalWidth(*this, text(), 20); }

int64_t Button::naturalHeight() { return captionNaturalHeight(*this, text(), 12); }

bool Button::enabled() { return fEnabled; }

void Button::enabled(bool) {}

void Button::handleKeyDownEvent(KeyboardEvent& event) {
    if (fSpacePress.keyDown(event) || event.key != Key_Return || event.repeat) return;
    ClickEvent click{shared_from_this()};
    handleClickEvent(click);
}

void Button::handleKeyUpEvent(KeyboardEvent& event) {
    if (fSpacePress.keyUp(event)) {
        ClickEvent click{shared_from_this()};
        handleClickEvent(click);
    }
    Control::handleKeyUpEvent(event);
}

void Button::handleFocusOutEvent(FocusEvent& event) {
    fSpacePress.cancel();
    Control::handleFocusOutEvent(event);
}

}  // namespace orvo

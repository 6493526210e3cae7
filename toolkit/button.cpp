#include "button.h"

#include "caption.h"

namespace orvo {

void Button::init() {
    ControlImpl::init();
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
    if (event.key != Key_Return && event.key != Key_Space) return;
    ClickEvent click{shared_from_this()};
    handleClickEvent(click);
}

}  // namespace orvo

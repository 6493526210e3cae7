#include "checkbox.h"

#include "caption.h"

namespace orvo {

void Checkbox::init() {
    Control::init();
    autoSizeWithMinimum(*this, 15);
    enabled(true);
}

std::string Checkbox::text() { return fText; }

void Checkbox::text(const std::string& value) { storeCaption(*this, fText, value); }

int64_t Checkbox::naturalWidth() { return captionNaturalWidth(*this, text(), 20); }

int64_t Checkbox::naturalHeight() { return captionNaturalHeight(*this, text(), 12); }

bool Checkbox::enabled() { return fEnabled; }

void Checkbox::enabled(bool) {}

bool Checkbox::checked() { return false; }

void Checkbox::checked(bool) {}

void Checkbox::handleKeyDownEvent(KeyboardEvent& event) {
    if (fSpacePress.keyDown(event)) {
        event.handled = true;
        return;
    }
    if (event.key != Key_Return) return;
    event.handled = true;
    if (!event.repeat) toggle();
}

void Checkbox::handleKeyUpEvent(KeyboardEvent& event) {
    if (fSpacePress.keyUp(event)) toggle();
    Control::handleKeyUpEvent(event);
}

void Checkbox::handleFocusOutEvent(FocusEvent& event) {
    fSpacePress.cancel();
    Control::handleFocusOutEvent(event);
}

ToggleHandler Checkbox::onToggle() { return fOnToggle; }

void Checkbox::onToggle(ToggleHandler handler) { fOnToggle = std::move(handler); }

void Checkbox::handleToggleEvent(ToggleEvent& event) {
    if (auto handler = onToggle()) handler(event);
}

void Checkbox::toggle() {
    checked(!checked());
    ToggleEvent event{shared_from_this()};
    handleToggleEvent(event);
}

}  // namespace orvo

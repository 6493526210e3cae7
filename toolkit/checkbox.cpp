/*
 * Keys and clicks both end in toggle, which sets the state before raising the event.
 */
#include "checkbox.h"


namespace orvo {

void Checkbox::init() { ButtonBase::init(); }

bool Checkbox::checked() { return fChecked; }

void Checkbox::checked(bool value) { showChecked(value); }

void Checkbox::handleKeyDownEvent(KeyboardEvent& event) {
    if (fSpacePress.keyDown(event)) {
        event.handled = true;
        return;
    }
    if (event.key != Key_Return) return;
    event.handled = true;
    if (!event.repeat) toggle();
}

void Checkbox::handleToggleEvent(ToggleEvent& event) {
    onToggle.raise(event);
}

void Checkbox::toggle() {
    checked(!checked());
    // The control must be owned by a shared_ptr: otherwise shared_from_this throws, after the
    // state was set.
    ToggleEvent event{shared_from_this()};
    handleToggleEvent(event);
}

}  // namespace orvo

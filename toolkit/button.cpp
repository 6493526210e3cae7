#include "button.h"

namespace orvo {

void Button::init() { ButtonBase::init(); }

void Button::handleKeyDownEvent(KeyboardEvent& event) {
    if (fSpacePress.keyDown(event) || event.key != Key_Return || event.repeat) return;
    press();
}

void Button::press() {
    ClickEvent click{shared_from_this()};
    handleClickEvent(click);
}

}  // namespace orvo

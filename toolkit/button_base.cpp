/*
 * Carries the shared button behaviour: a program's click, the check state and the release of Space
 * all work through the derived class's press() or the native peer.
 */
#include "button_base.h"

#include "app.h"
#include "caption.h"

namespace orvo {

void ButtonBase::init() {
    Control::init();
    autoSizeWithMinimum(*this, 15);
    enabled(true);
}

ButtonPeer& ButtonBase::buttonPeer() { return dynamic_cast<ButtonPeer&>(peer()); }


void ButtonBase::click() {
    peer().requireNative();
    if (!enabledInTree()) return;
    press();
    // A press() that raises the click itself ends here; going on would run the handler twice.
    if (pressRaisesClick()) return;
    ClickEvent event{shared_from_this()};
    handleClickEvent(event);
}


void ButtonBase::showChecked(bool value) {
    peer().requireNative();
    fChecked = value;
    buttonPeer().showChecked();
}

void ButtonBase::handleKeyUpEvent(KeyboardEvent& event) {
    if (fSpacePress.keyUp(event)) press();
    Control::handleKeyUpEvent(event);
}

void ButtonBase::handleFocusOutEvent(FocusEvent& event) {
    fSpacePress.cancel();
    Control::handleFocusOutEvent(event);
}

}  // namespace orvo

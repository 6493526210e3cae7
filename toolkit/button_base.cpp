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

std::string ButtonBase::text() { return fText; }

void ButtonBase::text(const std::string& value) {
    peer().requireNative();
    storeCaption(*this, fText, value);
    buttonPeer().showCaption();
}

int64_t ButtonBase::naturalWidth() { return captionNaturalWidth(*this, text(), 20); }

int64_t ButtonBase::naturalHeight() { return captionNaturalHeight(*this, text(), 12); }

bool ButtonBase::enabled() { return fEnabled; }

void ButtonBase::enabled(bool value) {
    peer().requireNative();
    fEnabled = value;
    buttonPeer().showEnabled();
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

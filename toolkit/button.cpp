/*
 * Turns Return and Space into clicks and makes room for an image beside the caption. Key handling
 * ends in press(), which raises the click event itself.
 */
#include "button.h"

#include <algorithm>

#include "app.h"

namespace orvo {

void Button::init() { ButtonBase::init(); }

void Button::handleKeyDownEvent(KeyboardEvent& event) {
    // fSpacePress comes first in the condition so that it sees every key that goes down, repeats
    // included.
    if (fSpacePress.keyDown(event) || event.key != Key_Return || event.repeat) return;
    press();
}

void Button::press() {
    ClickEvent click{shared_from_this()};
    handleClickEvent(click);
}

std::shared_ptr<Image> Button::image() { return fImage; }

void Button::image(const std::shared_ptr<Image>& value) {
    peer().requireNative();
    fImage = value;
    // showImage() takes no argument, so fImage is stored before the call.
    dynamic_cast<ButtonPeer&>(peer()).showImage();
    wantedSizeChanged();
}

namespace {

// The gap between a button's image and its caption, at 96 DPI.
constexpr int64_t imageGap = 4;

}  // namespace

int64_t Button::naturalWidth() {
    int64_t width = CaptionedControl::naturalWidth();
    if (!fImage) return width;
    // At 144 DPI the gap is 4 * 144 / 96 = 6 pixels, and 0 without a caption.
    return width + fImage->width() + (shownCaption(fText).empty() ? 0 : scaleToDpi(imageGap));
}

int64_t Button::naturalHeight() {
    int64_t height = CaptionedControl::naturalHeight();
    if (!fImage) return height;
    return std::max(height, fImage->height() + scaleToDpi(int64_t{12}));
}

}  // namespace orvo

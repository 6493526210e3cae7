#include "button.h"

#include "app.h"
#include "text_lines.h"

namespace orvo {

void Button::init() {
    ControlImpl::init();
    // Fields, not setters: the first layout sizes the button anyway.
    fWidthMode = WidthMode_Auto;
    fHeightMode = HeightMode_Auto;
    minWidth(scaleToDpi(int64_t{15}));
    minHeight(scaleToDpi(int64_t{15}));
    enabled(true);
}

std::string Button::text() { return fText; }

void Button::text(const std::string& value) {
    fText = value;
    tag = value;
    triggerRelayoutIfModeIsAuto(*this);
    forceRedraw();
}

int64_t Button::naturalWidth() { return getTextWidth(text()) + scaleToDpi(int64_t{20}); }

int64_t Button::naturalHeight() { return getTextLineHeight() * lineCount(text()) + scaleToDpi(int64_t{12}); }

bool Button::enabled() { return fEnabled; }

void Button::enabled(bool) {}

void Button::handleKeyDownEvent(KeyboardEvent& event) {
    if (event.key != Key_Return && event.key != Key_Space) return;
    ClickEvent click{shared_from_this()};
    handleClickEvent(click);
}

}  // namespace orvo

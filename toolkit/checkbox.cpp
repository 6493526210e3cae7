#include "checkbox.h"

#include "app.h"
#include "text_lines.h"

namespace orvo {

void Checkbox::init() {
    ControlImpl::init();
    // Fields, not setters: the first layout sizes the check box anyway.
    fWidthMode = WidthMode_Auto;
    fHeightMode = HeightMode_Auto;
    minWidth(scaleToDpi(int64_t{15}));
    minHeight(scaleToDpi(int64_t{15}));
    enabled(true);
}

std::string Checkbox::text() { return fText; }

void Checkbox::text(const std::string& value) {
    fText = value;
    tag = value;
    triggerRelayoutIfModeIsAuto(*this);
    forceRedraw();
}

int64_t Checkbox::naturalWidth() { return getTextWidth(text()) + scaleToDpi(int64_t{20}); }

int64_t Checkbox::naturalHeight() { return getTextLineHeight() * lineCount(text()) + scaleToDpi(int64_t{12}); }

bool Checkbox::enabled() { return fEnabled; }

void Checkbox::enabled(bool) {}

bool Checkbox::checked() { return false; }

void Checkbox::checked(bool) {}

void Checkbox::handleKeyDownEvent(KeyboardEvent& event) {
    if (event.key != Key_Return && event.key != Key_Space) return;
    toggle();
    event.handled = true;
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

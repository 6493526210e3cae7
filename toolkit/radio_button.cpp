#include "radio_button.h"

#include <algorithm>


namespace orvo {

void RadioButton::init() { ButtonBase::init(); }

bool RadioButton::checked() { return fChecked; }

void RadioButton::checked(bool value) {
    showChecked(value);
    if (!value) return;
    for (const auto& other : groupButtons())
        if (other.get() != this) other->checked(false);
}

int64_t RadioButton::group() { return fGroup; }

void RadioButton::group(int64_t value) {
    fGroup = value;
    if (checked()) checked(true);
}

std::vector<std::shared_ptr<RadioButton>> RadioButton::groupButtons() {
    if (fDisposing || fDisposed) return {};
    auto parent = parentControl();
    if (!parent) return {std::static_pointer_cast<RadioButton>(shared_from_this())};
    return radioGroupOf(parent, group());
}

void RadioButton::handleKeyDownEvent(KeyboardEvent& event) {
    int step = 0;
    if (event.key == Key_Up || event.key == Key_Left) step = -1;
    if (event.key == Key_Down || event.key == Key_Right) step = 1;
    if (fSpacePress.keyDown(event)) {
        event.handled = true;
        return;
    }
    if (step == 0) return;
    event.handled = true;
    auto buttons = groupButtons();
    auto here = std::find(buttons.begin(), buttons.end(), shared_from_this());
    if (here == buttons.end()) return;
    auto count = static_cast<int64_t>(buttons.size());
    int64_t index = here - buttons.begin();
    // Round the group once at most: a group of disabled or hidden buttons
    // leaves the focus where it is.
    for (int64_t tried = 1; tried < count; ++tried) {
        auto& next = buttons[static_cast<size_t>((index + step * tried + count) % count)];
        if (!next->enabled() || !next->visible()) continue;
        next->focus();
        next->choose();
        return;
    }
}

void RadioButton::handleChangeEvent(ValueChangeEvent& event) {
    onChange.raise(event);
}

void RadioButton::choose() {
    if (checked()) return;
    checked(true);
    ValueChangeEvent event{shared_from_this()};
    handleChangeEvent(event);
}

std::vector<std::shared_ptr<RadioButton>> radioGroupOf(const std::shared_ptr<Control>& container, int64_t group) {
    std::vector<std::shared_ptr<RadioButton>> buttons;
    if (!container) return buttons;
    for (const auto& child : container->childControls()) {
        auto button = std::dynamic_pointer_cast<RadioButton>(child);
        if (button && !button->fDisposing && !button->fDisposed && button->group() == group)
            buttons.push_back(button);
    }
    return buttons;
}

}  // namespace orvo

#include "radio_button.h"

#include <algorithm>

namespace orvo {

namespace {

// Gives the tab stop to the group's checked button, or to its first when
// none is checked, and takes it from the others; buttons without a native
// window are passed over.
void settleTabStops(const std::vector<std::shared_ptr<RadioButton>>& buttons) {
    std::vector<std::shared_ptr<RadioButton>> shown;
    std::copy_if(buttons.begin(), buttons.end(), std::back_inserter(shown),
                 [](const auto& button) { return button->nativeHandle() != nullptr; });
    if (shown.empty()) return;
    auto holder = std::find_if(shown.begin(), shown.end(), [](const auto& button) { return button->checked(); });
    if (holder == shown.end()) holder = shown.begin();
    // Every button is shown its state, changed or not: the system's radio
    // button sets or clears its own tab stop when it is checked or
    // unchecked.
    for (const auto& button : shown) {
        button->fTabStop = button == *holder;
        dynamic_cast<RadioTabStopPeer&>(button->peer()).showTabStop();
    }
}

}  // namespace

void RadioButton::init() { ButtonBase::init(); }

bool RadioButton::checked() { return fChecked; }

void RadioButton::checked(bool value) {
    showChecked(value);
    auto buttons = groupButtons();
    if (value)
        for (const auto& other : buttons)
            if (other.get() != this && other->fChecked) other->showChecked(false);
    settleTabStops(buttons);
}

int64_t RadioButton::group() { return fGroup; }

void RadioButton::group(int64_t value) {
    peer().requireNative();
    auto left = groupButtons();
    std::erase_if(left, [this](const auto& button) { return button.get() == this; });
    fGroup = value;
    settleTabStops(left);
    joinedGroup();
}

void RadioButton::followContainer() {
    auto container = parentControl();
    auto before = fGroupContainer.lock();
    if (container == before || fDisposing || fDisposed || !nativeHandle()) return;
    fGroupContainer = container;
    settleTabStops(radioGroupOf(before, group()));
    joinedGroup();
}

void RadioButton::joinedGroup() {
    if (checked())
        checked(true);
    else
        settleTabStops(groupButtons());
}

void RadioButton::leaveParent() {
    // Disposed, it follows no container: the group it leaves is found
    // while it is still in it (a disposing button is not counted in it).
    auto rest = radioGroupOf(parentControl(), group());
    ButtonBase::leaveParent();
    settleTabStops(rest);
}

void RadioButton::destroy() {
    // Being disposed, this button is no longer among its group's.
    auto rest = radioGroupOf(parentControl(), group());
    ButtonBase::destroy();
    settleTabStops(rest);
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

/*
 * Keeps a tool bar's buttons and separators in one list and has the native bar follow it by index.
 * Adding puts the entry in the list first and then tells the peer; removing asks the peer first
 * and then renumbers what follows. A button's setters go back through its bar, which it holds
 * weakly, and raise once that bar is gone or disposed. User clicks come in from the native side by
 * index and end in the button's onClick.
 */
#include "tool_bar.h"

#include "app.h"

namespace orvo {

std::string ToolButton::tooltip() { return fTooltip; }

void ToolButton::tooltip(const std::string& text) { fTooltip = text; }

std::shared_ptr<Image> ToolButton::image() { return fImage; }

void ToolButton::image(const std::shared_ptr<Image>& value) {
    if (!value) raiseError("A tool button needs an image.");
    // Called for its check alone: it raises for a button without a live bar before anything is
    // stored, and so before bar() is dereferenced below.
    index();
    auto previous = fImage;
    fImage = value;
    try {
        bar()->buttonImageChanged(*this);
    } catch (...) {
        // The peer is given an index and finds the image through the button, so the new one had to
        // be stored first; a failure puts the old one back.
        fImage = previous;
        throw;
    }
}

bool ToolButton::enabled() { return fEnabled; }

void ToolButton::enabled(bool value) {
    index();
    fEnabled = value;
    bar()->buttonChanged(*this);
}

bool ToolButton::toggle() { return fToggle; }

bool ToolButton::checked() { return fChecked; }

void ToolButton::checked(bool value) {
    // Unchecking a plain button passes, as it is unchecked anyway.
    if (!fToggle && value) raiseError("Only a toggle tool button can be checked.");
    index();
    fChecked = value;
    bar()->buttonChanged(*this);
}

std::shared_ptr<ToolBar> ToolButton::bar() { return fBar.lock(); }

int64_t ToolButton::index() {
    auto owner = bar();
    if (!owner || owner->fDisposed) raiseError("The tool button's bar is gone.");
    return fIndex;
}

// The cast to a reference throws std::bad_cast when the peer is not a ToolBarPeer.
ToolBarPeer& ToolBar::toolBarPeer() { return dynamic_cast<ToolBarPeer&>(peer()); }

void ToolBar::init() {
    Control::init();
    fWidthMode = WidthMode_Fill;
    fHeightMode = HeightMode_Auto;
}

std::shared_ptr<ToolButton> ToolBar::addButton(const std::string& tooltip, const std::shared_ptr<Image>& image,
                                               const ToolClickHandler& handler) {
    return addEntry(tooltip, image, handler, false);
}

std::shared_ptr<ToolButton> ToolBar::addToggle(const std::string& tooltip, const std::shared_ptr<Image>& image,
                                               const ToolClickHandler& handler) {
    return addEntry(tooltip, image, handler, true);
}

std::shared_ptr<ToolButton> ToolBar::addEntry(const std::string& tooltip, const std::shared_ptr<Image>& image,
                                              const ToolClickHandler& handler, bool toggle) {
    if (!image) raiseError("A tool button needs an image.");
    peer().requireNative();
    auto button = std::make_shared<ToolButton>();
    // Weak on the button's side, since the bar owns its buttons through fEntries and two strong
    // references would keep both alive for good.
    button->fBar = std::static_pointer_cast<ToolBar>(shared_from_this());
    button->fTooltip = tooltip;
    button->fImage = image;
    button->fToggle = toggle;
    if (handler) button->onClick(handler);
    // Separators count too: after two buttons and a separator the next button gets 3, though it is
    // at 2 in buttons().
    button->fIndex = static_cast<int64_t>(fEntries.size());
    fEntries.push_back(button);
    try {
        toolBarPeer().insertEntry(static_cast<int64_t>(fEntries.size()) - 1);
    } catch (...) {
        fEntries.pop_back();
        throw;
    }
    wantedSizeChanged();
    return button;
}

void ToolBar::addSeparator() {
    peer().requireNative();
    fEntries.push_back(nullptr);
    toolBarPeer().insertEntry(static_cast<int64_t>(fEntries.size()) - 1);
}

void ToolBar::remove(const std::shared_ptr<ToolButton>& button) {
    // The range is tested before the subscript, and the identity test last confirms that the entry
    // there is this very button.
    if (!button || button->fBar.lock().get() != this || button->fIndex < 0 ||
        button->fIndex >= static_cast<int64_t>(fEntries.size()) || fEntries[button->fIndex] != button)
        raiseError("The tool button is not on this bar.");
    removeEntry(button->fIndex);
    button->fBar.reset();
    button->fIndex = -1;
}

void ToolBar::removeSeparator(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(fEntries.size()) || fEntries[index])
        raiseError("Tool bar entry " + std::to_string(index) + " is not a separator.");
    removeEntry(index);
}

// The native side goes first: what it refuses stays on the bar.
void ToolBar::removeEntry(int64_t index) {
    peer().requireNative();
    toolBarPeer().removeEntry(index);
    fEntries.erase(fEntries.begin() + index);
    // Later buttons move down one place: with A, separator, B, C, removing entry 1 takes B from 2
    // to 1 and C from 3 to 2. Separators hold no index.
    for (auto i = static_cast<size_t>(index); i < fEntries.size(); ++i)
        if (fEntries[i]) fEntries[i]->fIndex = static_cast<int64_t>(i);
    wantedSizeChanged();
}

std::vector<std::shared_ptr<ToolButton>> ToolBar::buttons() {
    std::vector<std::shared_ptr<ToolButton>> result;
    for (const auto& entry : fEntries)
        if (entry) result.push_back(entry);
    return result;
}

int64_t ToolBar::naturalHeight() { return toolBarPeer().barHeight(); }

void ToolBar::buttonClickedByUser(int64_t index, bool checked) {
    // A click on a separator or on an index no longer in the list is dropped.
    if (index < 0 || index >= static_cast<int64_t>(fEntries.size()) || !fEntries[index]) return;
    auto button = fEntries[index];
    if (!button->fEnabled) return;
    // The state comes from the native button, which has already changed, so it is stored without
    // calling buttonChanged.
    if (button->fToggle) button->fChecked = checked;
    ToolClickEvent event{std::static_pointer_cast<ToolBar>(shared_from_this()), button};
    button->onClick.raise(event);
}

void ToolBar::buttonChanged(ToolButton& button) {
    peer().requireNative();
    int64_t index = button.fIndex;
    // The peer hears of the change only if the button still stands at its own index; one taken off
    // the bar has -1.
    if (index >= 0 && index < static_cast<int64_t>(fEntries.size()) && fEntries[index].get() == &button)
        toolBarPeer().showButtonState(index);
}

void ToolBar::buttonImageChanged(ToolButton& button) {
    peer().requireNative();
    int64_t index = button.fIndex;
    if (index >= 0 && index < static_cast<int64_t>(fEntries.size()) && fEntries[index].get() == &button)
        toolBarPeer().showButtonImage(index);
}

}  // namespace orvo

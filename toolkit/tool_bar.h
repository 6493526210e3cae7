// A window's tool bar: a row of buttons along its top edge, each showing an
// image and a hint on hover; a button may stay pressed (a toggle), be
// disabled, and be set apart from the next by a separator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "control.h"

namespace orvo {

class ToolBar;
class ToolButton;

// The button the user clicked, on its bar; a toggle's checked state is
// already the new one.
struct ToolClickEvent {
    std::shared_ptr<ToolBar> bar;
    std::shared_ptr<ToolButton> button;
};

using ToolClickHandler = EventSlot<ToolClickEvent>::Handler;

class ToolButton : public std::enable_shared_from_this<ToolButton> {
public:
    // The hint shown on hover; also what a screen reader says.
    std::string tooltip();
    void tooltip(const std::string& text);
    std::shared_ptr<Image> image();
    // Another image, scaled as the first; the button keeps its place in
    // the bar's image list.
    void image(const std::shared_ptr<Image>& value);
    bool enabled();
    void enabled(bool value);
    // A toggle stays pressed until clicked again.
    bool toggle();
    bool checked();
    // Only a toggle can be checked.
    void checked(bool value);
    // The bar the button is on; null once the bar is gone or the button is
    // removed from it.
    std::shared_ptr<ToolBar> bar();

    EventSlot<ToolClickEvent> onClick;

    std::weak_ptr<ToolBar> fBar;
    std::string fTooltip;
    std::shared_ptr<Image> fImage;
    bool fEnabled = true;
    bool fToggle = false;
    bool fChecked = false;
    // Its place in the bar's entries, kept as entries before it are removed.
    int64_t fIndex = -1;

private:
    // The bar's index of the button; raises once it is off its bar.
    int64_t index();
};

// What a tool bar asks of its native side beyond what any control's peer
// does.
class ToolBarPeer {
public:
    virtual ~ToolBarPeer() = default;
    // The entry at index (ToolBar::fEntries: a button, or null for a
    // separator) was added, or its state changed.
    virtual void insertEntry(int64_t index) = 0;
    virtual void showButtonState(int64_t index) = 0;
    // The entry at index is about to leave ToolBar::fEntries: its native
    // button goes, and with it its image.
    virtual void removeEntry(int64_t index) = 0;
    // The button at index has another image.
    virtual void showButtonImage(int64_t index) = 0;
    // The height the system's tool bar takes for its buttons.
    virtual int64_t barHeight() = 0;
};

class ToolBar : public Control {
public:
    // Fill × Auto: as wide as the window, as tall as its buttons.
    void init();

    // A button at the right end, showing the image (scaled to the bar's
    // image size, 16 × 16 scaled to the DPI) with the hint on hover.
    std::shared_ptr<ToolButton> addButton(const std::string& tooltip, const std::shared_ptr<Image>& image,
                                          const ToolClickHandler& handler = {});
    // The same, staying pressed until clicked again.
    std::shared_ptr<ToolButton> addToggle(const std::string& tooltip, const std::shared_ptr<Image>& image,
                                          const ToolClickHandler& handler = {});
    void addSeparator();
    // Takes the button off the bar; a button not on this bar raises
    // "The tool button is not on this bar.".
    void remove(const std::shared_ptr<ToolButton>& button);
    // Takes the separator at the entry's index (among buttons and
    // separators, from 0) off the bar.
    void removeSeparator(int64_t index);
    // The buttons, without the separators.
    std::vector<std::shared_ptr<ToolButton>> buttons();

    int64_t naturalWidth() override { return -1; }
    int64_t naturalHeight() override;
    const char* systemDrawnKind() override { return "ToolBar"; }

    // The user clicked the entry: a toggle takes its new state, then the
    // button's onClick is raised.
    void buttonClickedByUser(int64_t index, bool checked);
    // A button's state changed: its native button follows.
    void buttonChanged(ToolButton& button);
    // A button's image changed: its place in the image list takes the new
    // one.
    void buttonImageChanged(ToolButton& button);

    // Buttons, and null for each separator, in order.
    std::vector<std::shared_ptr<ToolButton>> fEntries;

private:
    ToolBarPeer& toolBarPeer();
    void removeEntry(int64_t index);
    std::shared_ptr<ToolButton> addEntry(const std::string& tooltip, const std::shared_ptr<Image>& image,
                                         const ToolClickHandler& handler, bool toggle);
};

std::shared_ptr<ToolBar> newToolBar();

}  // namespace orvo

// A radio button: a caption, whether it accepts input, and a check state
// shared with the other buttons of its group, of which at most one is
// checked. A group is the radio buttons of one container with the same
// group number; a button outside any container is a group of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "button_base.h"
#include "types.h"

namespace orvo {

using RadioChangeHandler = EventSlot<ValueChangeEvent>::Handler;

// What a radio button asks of its native side beyond what a button's peer
// does.
class RadioTabStopPeer {
public:
    virtual ~RadioTabStopPeer() = default;
    // Whether the button is its group's tab stop changed.
    virtual void showTabStop() = 0;
};

// Each group keeps one tab stop, its checked button, else its first, so
// that Tab enters a group once and the arrow keys move within it.
class RadioButton : public ButtonBase {
public:
    // Like a check box: auto-sized in both directions, at least 15 x 15
    // (scaled), enabled, unchecked, in group 0.
    void init();

    virtual bool checked();
    // Checking unchecks every other button of the group; unchecking touches
    // only this one. Raises no event. One pass over the group, whatever
    // its size.
    virtual void checked(bool value);
    virtual int64_t group();
    // Moves the button to another group of its container. A checked button
    // stays checked and unchecks the others of the group it joins. Raises
    // no event.
    virtual void group(int64_t value);
    // The group in child order, this button included (alone when outside
    // any container); buttons being disposed are left out.
    virtual std::vector<std::shared_ptr<RadioButton>> groupButtons();
    // Space checks the button when it is released (see SpacePress), and
    // the arrow keys move the focus to the previous (Up, Left) or next
    // (Down, Right) enabled and visible button of the group, round at the
    // ends, and check it; each marks the key handled. No key reaches
    // onKeyDown; Tab and Return go on unhandled.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    EventSlot<ValueChangeEvent> onChange;
    virtual void handleChangeEvent(ValueChangeEvent& event);
    // What Space, the arrow keys and a mouse click do: checks the button
    // and raises a change event for it, unless it was checked already.
    virtual void choose();

    // The button's native window moved, perhaps into another container:
    // then it leaves one group and joins another, whose tab stops are
    // settled; a checked newcomer unchecks the others.
    void followContainer();

    int64_t fGroup = 0;
    // The button is its group's tab stop.
    bool fTabStop = true;
    // The container whose group the tab stop was last settled in.
    std::weak_ptr<Control> fGroupContainer;

protected:
    void press() override { choose(); }
    const char* systemDrawnKind() override { return "RadioButton"; }
    // The rest of the group gets the tab stop if this button had it.
    void leaveParent() override;
    void destroy() override;

private:
    // A checked newcomer unchecks the others of the group it joined; an
    // unchecked one only settles its tab stop, touching no check state.
    void joinedGroup();
};

// The radio buttons of the container with the group number, in child order,
// leaving out those being disposed; none without a container.
std::vector<std::shared_ptr<RadioButton>> radioGroupOf(const std::shared_ptr<Control>& container, int64_t group);

std::shared_ptr<RadioButton> newRadioButton(const std::string& text);

}  // namespace orvo

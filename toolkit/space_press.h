// Space on a button-like control acts once, when the key is released, as
// the system's buttons do: the repeats the system sends while the key is
// held do nothing, and a press whose release never comes here (the focus
// moved meanwhile) does nothing either.
#pragma once

#include "types.h"

namespace orvo {

class SpacePress {
public:
    // A key went down on the control: true for Space, which begins the press
    // or holds it.
    bool keyDown(const KeyboardEvent& event);
    // A key went up on the control: true when it ends a press begun here.
    bool keyUp(const KeyboardEvent& event);
    // The focus left the control: a press begun here ends with no action.
    void cancel() { fPressed = false; }

private:
    bool fPressed = false;
};

}  // namespace orvo

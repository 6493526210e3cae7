/*
 * Pairs each release of Space with a key-down seen here, so that a stray release does nothing.
 */
#include "space_press.h"

namespace orvo {

bool SpacePress::keyDown(const KeyboardEvent& event) {
    if (event.key != Key_Space) return false;
    fPressed = true;
    return true;
}

bool SpacePress::keyUp(const KeyboardEvent& event) {
    if (event.key != Key_Space || !fPressed) return false;
    fPressed = false;
    return true;
}

}  // namespace orvo

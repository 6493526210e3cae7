// Real mouse input through the system's input queue (SendInput), as a user
// clicks; the caller pumps the loop until the effect shows.
#pragma once

#include <vector>

#include "win32.h"

namespace orvo::test {

// Presses and releases the left button clicks times at a point on the
// screen, with the keys given held meanwhile.
void clickAt(POINT point, int clicks = 1, const std::vector<WORD>& held = {});

}  // namespace orvo::test

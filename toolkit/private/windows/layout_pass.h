// The layout pass the core asks for (layout_batch.h), run from the message
// loops: a message posted to the hidden parent window comes before input
// and painting, and every loop dispatches it, the system's modal ones too.
#pragma once

#include "win32.h"

namespace orvo {

constexpr UINT pRunLayoutPassMessage = WM_APP + 3;

// The message arrived: the waiting pass runs, if it has not already.
void pHandleLayoutPassMessage();

}  // namespace orvo

// Calls handed to the GUI thread by any thread. The queue is the one toolkit
// object other threads touch: they append under its lock and wake the GUI
// thread with one message posted to the hidden default parent window per
// batch, not one per call, so a busy worker cannot flood the thread's
// message queue.
#pragma once

#include "win32.h"

namespace orvo {

// Posted to the hidden parent window when calls are waiting. Posted
// messages are dispatched by the system's modal loops too, so calls run
// while a message box is open or a window is dragged.
constexpr UINT pRunQueuedCallsMessage = WM_APP + 2;

// From init on, calls may be queued; wake-ups go to this window.
void pOpenCallQueue(HWND wakeWindow);

// Runs every call queued so far, oldest first. An error stops the run and is
// raised; the calls after it run at the next wake-up, which is posted first.
void pRunQueuedCalls();

}  // namespace orvo

// Calls handed to the GUI thread by any thread. The queue is the one toolkit
// object other threads touch: they append under its lock and wake the GUI
// thread with one message posted to the hidden default parent window per
// batch, not one per call, so a busy worker cannot flood the thread's
// message queue. Calls that keep coming do not starve the rest: each batch
// runs the calls queued before it began, and the next waits for input,
// painting and timers when any of them waits.
#pragma once

#include "win32.h"

namespace orvo {

// Posted to the hidden parent window when calls are waiting. Posted
// messages are dispatched by the system's modal loops too, so calls run
// while a message box is open or a window is dragged.
constexpr UINT pRunQueuedCallsMessage = WM_APP + 2;
// The hidden parent window's timer that runs the calls left after a batch
// once input, painting and timers have had their turn. Timers of the
// program's have positive identifiers; this one is none of them.
constexpr UINT_PTR pRunQueuedCallsTimer = ~UINT_PTR{0};

// From init on, calls may be queued; wake-ups go to this window.
void pOpenCallQueue(HWND wakeWindow);

// Runs every call queued before the run began, oldest first; those queued
// meanwhile run at the next wake-up, which comes after input, painting and
// timers when any of them waits. An error stops the run and is raised; the
// calls after it run at the next wake-up, which is arranged first.
void pRunQueuedCalls();

}  // namespace orvo

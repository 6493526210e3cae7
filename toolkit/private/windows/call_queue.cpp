#include "call_queue.h"

#include <deque>
#include <mutex>

#include "app.h"
#include "app_impl.h"
#include "platform.h"
#include "system_functions.h"

namespace orvo {

namespace {

struct CallQueue {
    std::mutex lock;
    // Guarded by the lock.
    std::deque<std::function<void()>> incoming;
    HWND wakeWindow = nullptr;
    // A run is due: a wake-up is in the message queue, or the wake-up timer
    // is set for calls left after a batch. Calls queued meanwhile post
    // nothing.
    bool wakeArranged = false;
    // The GUI thread's alone: taken from incoming, not run yet. A call that
    // opens a modal loop may start a nested run, which goes on with these
    // before the newer ones, so each thread's calls keep their order.
    std::deque<std::function<void()>> taken;
};

// Never destroyed: a worker thread may still queue while the process ends
// and its statics are destroyed. What is left then is dropped unrun.
CallQueue& callQueue() {
    static CallQueue* queue = new CallQueue;
    return *queue;
}

// With the lock held. A refused post (the message queue full, or the window
// gone at the process's end) leaves the wake-up unarranged: the next call
// retries.
void postWakeLocked(CallQueue& queue) {
    if (queue.wakeArranged || !queue.wakeWindow) return;
    // The function table is written once at start-up, before any thread
    // could be queueing.
    queue.wakeArranged = sys::PostMessageW(queue.wakeWindow, pRunQueuedCallsMessage, 0, 0) != 0;
}

// What the system hands out after posted messages: input, painting and
// timers (a quit's timer among them).
constexpr UINT turnsOfOthers = QS_INPUT | QS_PAINT | QS_TIMER | QS_HOTKEY;

// On the GUI thread at the end of a batch, with the lock held. The system
// hands out posted messages before input, painting and timers, so a wake-up
// posted again at once for calls that keep coming (a call that queues the
// next, busy workers) would starve them all. When any of them waits, the
// next batch waits for the wake-up timer, whose tick comes after them (and
// after a quit that is due); when none does, the wake-up is posted, and the
// calls run without delay.
void arrangeNextRunLocked(CallQueue& queue) {
    // The wake-up timer set as the batch began may have come due while it
    // ran (a long batch, a busy machine): its tick is no one else's turn,
    // and it goes before the queue is asked what waits.
    sys::KillTimer(queue.wakeWindow, pRunQueuedCallsTimer);
    queue.wakeArranged = false;
    if (queue.incoming.empty() && queue.taken.empty()) return;
    if ((pQuitPending || HIWORD(sys::GetQueueStatus(turnsOfOthers)) != 0) &&
        sys::SetTimer(queue.wakeWindow, pRunQueuedCallsTimer, USER_TIMER_MINIMUM, nullptr)) {
        queue.wakeArranged = true;
        return;
    }
    postWakeLocked(queue);
}

}  // namespace

void pOpenCallQueue(HWND wakeWindow) {
    CallQueue& queue = callQueue();
    std::lock_guard guard(queue.lock);
    queue.wakeWindow = wakeWindow;
}

void queueCall(std::function<void()> call) {
    CallQueue& queue = callQueue();
    std::lock_guard guard(queue.lock);
    if (!queue.wakeWindow) raiseError("'app.init()' needs to be called before 'app.queue()'.");
    queue.incoming.push_back(std::move(call));
    postWakeLocked(queue);
}

void pRunQueuedCalls() {
    CallQueue& queue = callQueue();
    {
        std::lock_guard guard(queue.lock);
        for (auto& call : queue.incoming) queue.taken.push_back(std::move(call));
        queue.incoming.clear();
        if (queue.taken.empty()) {
            arrangeNextRunLocked(queue);
            return;
        }
        // Calls queued while this batch runs wait for the next. Should one
        // of this batch open a modal loop (a message box, a dialog), the
        // wake-up timer's tick runs them in it, after its input and paints.
        queue.wakeArranged = true;
        sys::SetTimer(queue.wakeWindow, pRunQueuedCallsTimer, USER_TIMER_MINIMUM, nullptr);
    }
    while (!queue.taken.empty()) {
        auto call = std::move(queue.taken.front());
        queue.taken.pop_front();
        try {
            call();
        } catch (...) {
            std::lock_guard guard(queue.lock);
            arrangeNextRunLocked(queue);
            throw;
        }
    }
    std::lock_guard guard(queue.lock);
    arrangeNextRunLocked(queue);
}

}  // namespace orvo

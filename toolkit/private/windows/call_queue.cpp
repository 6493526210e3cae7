#include "call_queue.h"

#include <deque>
#include <mutex>

#include "app.h"
#include "platform.h"
#include "system_functions.h"

namespace orvo {

namespace {

struct CallQueue {
    std::mutex lock;
    // Guarded by the lock.
    std::deque<std::function<void()>> incoming;
    HWND wakeWindow = nullptr;
    bool wakePosted = false;  // a wake-up is in the message queue, not yet handled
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
// gone at the process's end) leaves wakePosted false: the next call retries.
void wakeLocked(CallQueue& queue) {
    if (queue.wakePosted || !queue.wakeWindow) return;
    // The function table is written once at start-up, before any thread
    // could be queueing.
    queue.wakePosted = sys::PostMessageW(queue.wakeWindow, pRunQueuedCallsMessage, 0, 0) != 0;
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
    wakeLocked(queue);
}

void pRunQueuedCalls() {
    CallQueue& queue = callQueue();
    {
        std::lock_guard guard(queue.lock);
        for (auto& call : queue.incoming) queue.taken.push_back(std::move(call));
        queue.incoming.clear();
        queue.wakePosted = false;
    }
    while (!queue.taken.empty()) {
        auto call = std::move(queue.taken.front());
        queue.taken.pop_front();
        try {
            call();
        } catch (...) {
            std::lock_guard guard(queue.lock);
            if (!queue.taken.empty()) wakeLocked(queue);
            throw;
        }
    }
}

}  // namespace orvo

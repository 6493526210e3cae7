// The slot that holds one event's handler. It reads as the accessor pair
// every event has: `button->onClick(handler)` sets the handler, and
// `button->onClick()` gives it back; the toolkit raises the event through
// it.
#pragma once

#include <functional>
#include <utility>

namespace orvo {

template <typename Event>
class EventSlot {
public:
    using Handler = std::function<void(Event&)>;

    Handler operator()() const { return fHandler; }
    void operator()(Handler handler) { fHandler = std::move(handler); }

    // Calls the handler, if one is set. It runs from a copy, so a handler
    // may replace or clear itself while it runs.
    void raise(Event& event) const {
        if (auto handler = fHandler) handler(event);
    }

private:
    Handler fHandler;
};

}  // namespace orvo

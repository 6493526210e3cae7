// Starting the toolkit in a test program, and waiting for native events.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace orvo::test {

// Binds the system functions and runs app.init() once per process; later
// calls do nothing.
void startToolkit();

// Dispatches queued messages until the condition holds or the timeout
// passes; returns the condition's last value. Errors kept by window
// procedures are rethrown, as in the toolkit's own loop.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The text of the toolkit error the operation raises, or "no error".
std::string errorOf(const std::function<void()>& operation);

}  // namespace orvo::test

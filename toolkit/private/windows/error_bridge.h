// A C++ exception must never unwind through the system's frames: window
// procedures are called from User32, which knows nothing of C++ unwinding.
// Each procedure runs its body through pGuard, which keeps an escaping error
// and answers the system with a fallback result. Toolkit code rethrows the
// kept error with pRethrowPendingError as soon as the system call that
// dispatched the message has returned, so the error surfaces from the
// operation that caused it, or from the message loop into run.
#pragma once

#include <exception>
#include <utility>

namespace orvo {

// Keeps the first error; a later one raised before it is rethrown is dropped.
void pKeepPendingError(std::exception_ptr error) noexcept;

// Rethrows the kept error, if any, and forgets it.
void pRethrowPendingError();

template <class Result, class Body>
Result pGuard(Result fallback, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        pKeepPendingError(std::current_exception());
        return fallback;
    }
}

}  // namespace orvo

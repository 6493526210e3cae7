// A C++ exception must never unwind through the system's frames: window
// procedures are called from User32, which knows nothing of C++ unwinding.
// Each procedure runs its body through pGuard, which keeps an escaping error
// and answers the system with a fallback result. Toolkit code rethrows the
// kept error as soon as the system call that dispatched the message has
// returned, so the error surfaces from the operation that caused it, or from
// the message loop into run.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

namespace orvo {

// Keeps an error raised in a window procedure. When several are kept before
// they are rethrown, the first one is rethrown and the later ones are
// written to standard error as lost.
void pKeepPendingError(std::exception_ptr error) noexcept;

// Rethrows the first kept error, if any, and forgets every kept error. For
// the message loops, which answer for every message they dispatched.
void pRethrowPendingError();

// The errors kept while one system call ran. Made before the call; after it
// (and after the caller's own bookkeeping), rethrow() raises the first error
// kept since, and forgets those. An error kept earlier stays for the message
// loop: a system modal loop (a window drag, a message box) may have kept it
// from an unrelated message, and it does not belong to this call.
class PCallErrors {
public:
    PCallErrors() noexcept;
    void rethrow();

private:
    uint64_t fMark;
};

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

// Disposing runs every step of a teardown even when one fails: a handler's
// error must not leave a window listed with its native window alive. The
// first failure is raised once everything is done.
#pragma once

#include <exception>

namespace orvo {

class Teardown {
public:
    template <class Step>
    void run(Step&& step) noexcept {
        try {
            step();
        } catch (...) {
            if (!fFailure) fFailure = std::current_exception();
        }
    }

    // Raises the first failure, if a step failed.
    void finish() {
        if (fFailure) std::rethrow_exception(fFailure);
    }

private:
    std::exception_ptr fFailure;
};

}  // namespace orvo

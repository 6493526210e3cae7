// Replacing one entry of the bound function table for the length of a test:
// calls are counted and passed on to the system, or answered with a failure.
#pragma once

#include <optional>
#include <type_traits>

#include "system_functions.h"

namespace orvo::test {

// One interception of slot at a time; the destructor puts the original back.
template <auto& slot>
class Intercept {
    using Function = std::remove_reference_t<decltype(slot)>;

public:
    Intercept() {
        sOriginal = slot;
        sCalls = 0;
        sSuccesses = 0;
        sFailure.reset();
        slot = wrapperFor(slot);
    }
    Intercept(const Intercept&) = delete;
    Intercept& operator=(const Intercept&) = delete;
    ~Intercept() { slot = sOriginal; }

    int calls() const { return sCalls; }
    // Calls that returned GDI+'s Ok, or a non-zero result from other functions.
    int successes() const { return sSuccesses; }

    // Further calls return status instead of reaching GDI+.
    void failWith(Gdiplus::Status status) { sFailure = status; }

private:
    template <class Result, class... Arguments>
    static Function wrapperFor(Result (*)(Arguments...)) {
        return [](Arguments... arguments) -> Result {
            ++sCalls;
            Result result;
            if constexpr (std::is_same_v<Result, Gdiplus::Status>) {
                result = sFailure ? *sFailure : sOriginal(arguments...);
                if (result == Gdiplus::Ok) ++sSuccesses;
            } else {
                result = sOriginal(arguments...);
                if (result) ++sSuccesses;
            }
            return result;
        };
    }

    static inline Function sOriginal = nullptr;
    static inline int sCalls = 0;
    static inline int sSuccesses = 0;
    static inline std::optional<Gdiplus::Status> sFailure;
};

}  // namespace orvo::test

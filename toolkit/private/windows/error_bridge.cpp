#include "error_bridge.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace orvo {

namespace {

struct KeptError {
    uint64_t number;  // in the order kept, from 1
    std::exception_ptr error;
};

// Never destroyed: windows destroyed at the process's end (controls kept in
// a program's globals) may still keep errors.
std::vector<KeptError>& keptErrors = *new std::vector<KeptError>;
uint64_t keptCount = 0;

// Only one error can surface at a time; the others are named on standard
// error rather than dropped without a word.
void reportLost(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& lost) {
        std::fprintf(stderr, "Error lost while another was raised: %s\n", lost.what());
    } catch (...) {
        std::fprintf(stderr, "Error lost while another was raised.\n");
    }
}

// Rethrows the first of the kept errors numbered after the mark and forgets
// all of those; the ones kept before stay.
void rethrowKeptAfter(uint64_t mark) {
    auto first = keptErrors.begin();
    while (first != keptErrors.end() && first->number <= mark) ++first;
    if (first == keptErrors.end()) return;
    std::exception_ptr error = std::move(first->error);
    for (auto later = first + 1; later != keptErrors.end(); ++later) reportLost(later->error);
    keptErrors.erase(first, keptErrors.end());
    std::rethrow_exception(error);
}

}  // namespace

void pKeepPendingError(std::exception_ptr error) noexcept {
    try {
        keptErrors.push_back({++keptCount, std::move(error)});
    } catch (...) {
        // Out of memory: the error is lost, but nothing unwinds into the system.
    }
}

void pRethrowPendingError() { rethrowKeptAfter(0); }

PCallErrors::PCallErrors() noexcept : fMark(keptCount) {}

void PCallErrors::rethrow() { rethrowKeptAfter(fMark); }

}  // namespace orvo

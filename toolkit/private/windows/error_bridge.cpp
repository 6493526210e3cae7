#include "error_bridge.h"

namespace orvo {

namespace {

std::exception_ptr pendingError;

}  // namespace

void pKeepPendingError(std::exception_ptr error) noexcept {
    if (!pendingError) pendingError = std::move(error);
}

void pRethrowPendingError() {
    if (!pendingError) return;
    std::exception_ptr error = std::move(pendingError);
    pendingError = nullptr;
    std::rethrow_exception(error);
}

}  // namespace orvo

#include "native_span.h"

#include <algorithm>

namespace orvo {

namespace {

// How close the view may come to an edge of the span that is not the
// content's own before the span moves: far enough that the controls next
// to the view (where Tab goes) are always shown.
constexpr int64_t spanMargin = nativeExtent / 4;

}  // namespace

bool NativeSpan::holds(int64_t start, int64_t length) const {
    if (!bounded) return true;
    return start + length > from && start < from + nativeExtent;
}

int64_t NativeSpan::place(int64_t start, int64_t length) const {
    if (!bounded) return start - from;
    return std::clamp(start - from, -std::min(length, nativeExtent), nativeExtent);
}

NativeSpan pSpanForView(const NativeSpan& current, int64_t scroll, int64_t view, int64_t content) {
    if (content <= nativeExtent) return {};
    if (current.bounded) {
        int64_t low = current.from > 0 ? current.from + spanMargin : 0;
        int64_t high = current.from + nativeExtent;
        if (high < content) high -= spanMargin;
        if (current.from + nativeExtent <= content && scroll >= low && scroll + view <= high) return current;
    }
    int64_t centred = scroll + view / 2 - nativeExtent / 2;
    return {std::clamp<int64_t>(centred, 0, content - nativeExtent), true};
}

}  // namespace orvo

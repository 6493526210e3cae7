// The system keeps a child window's place and size within 16 bits: a window
// placed or sized further is held at that edge. A scrolling container whose
// content is larger than that places its children's windows relative to a
// part of the content around the view, at most nativeExtent long on each
// axis, and hides the windows that lie wholly outside it; the part moves
// with the view.
#pragma once

#include <cstdint>

namespace orvo {

constexpr int64_t nativeExtent = 32767;

// One axis of the part of a parent's content its children's windows show.
struct NativeSpan {
    // The content coordinate at the parent window's origin.
    int64_t from = 0;
    // Only nativeExtent pixels from there show; false when the whole
    // content fits in the system's coordinates.
    bool bounded = false;

    // Whether a window from start, length long, shows any of itself.
    bool holds(int64_t start, int64_t length) const;
    // Where a window from start goes in the parent window: start less from,
    // kept within the system's coordinates just outside the span when it
    // lies outside.
    int64_t place(int64_t start, int64_t length) const;

    friend bool operator==(const NativeSpan&, const NativeSpan&) = default;
};

// The part of a parent's content its children's windows show.
struct NativeArea {
    NativeSpan x;
    NativeSpan y;

    friend bool operator==(const NativeArea&, const NativeArea&) = default;
};

// The span for a view from scroll, view long, over content that long. The
// current span is kept while the view lies well inside it, so that a
// scroll moves the children's windows only now and then; else the span is
// centred on the view, within the content.
NativeSpan pSpanForView(const NativeSpan& current, int64_t scroll, int64_t view, int64_t content);

}  // namespace orvo

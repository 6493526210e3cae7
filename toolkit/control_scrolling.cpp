// A control's scroll state: positions and the scrollable size; and the
// scrolling that shows the control the focus comes to.
#include "control.h"

#include <algorithm>

#include "app.h"
#include "container.h"
#include "layout_batch.h"
#include "value_range.h"

namespace orvo {

namespace {

// The position, on one axis, of the least scroll of a view of length view
// now at position that shows [start, start + length) whole; a span longer
// than the view shows from its start.
int64_t leastScroll(int64_t position, int64_t view, int64_t start, int64_t length) {
    if (start < position) return start;
    if (start + length > position + view) return std::min(start, start + length - view);
    return position;
}

// A span on one axis.
struct Span {
    int64_t start;
    int64_t length;
};

// Scrolls one axis of the container to show the span of its content, and
// gives the part of it shown, in the place the container's own parent
// gives it: the container's place, its padding, less its scroll position.
Span showWithin(Control& parent, bool horizontal, int64_t padding, int64_t view, Span span) {
    bool scrolls = horizontal ? parent.fXScrollEnabled : parent.fYScrollEnabled;
    int64_t position = horizontal ? parent.fXScrollPos : parent.fYScrollPos;
    if (scrolls) {
        if (int64_t wanted = leastScroll(position, view, span.start, span.length); wanted != position) {
            if (horizontal)
                parent.xScrollPos(wanted);
            else
                parent.yScrollPos(wanted);
            // The setter keeps the position within the bar's range.
            position = horizontal ? parent.fXScrollPos : parent.fYScrollPos;
        }
    }
    int64_t first = std::max(span.start, position);
    int64_t end = std::min(span.start + span.length, position + view);
    int64_t origin = (horizontal ? parent.fX : parent.fY) + padding;
    return Span{origin + first - position, std::max<int64_t>(0, end - first)};
}

}  // namespace

void scrollIntoView(Control& control) {
    // The places and scroll ranges the pass gives.
    settleLayout();
    Span across{control.fX, control.fWidth};
    Span down{control.fY, control.fHeight};
    for (auto parent = control.parentControl(); parent; parent = parent->parentControl()) {
        auto* container = dynamic_cast<Container*>(parent.get());
        Spacing padding = container ? container->getPadding() : Spacing{};
        // The client area: the size less the padding and the bars shown.
        int64_t viewWidth = parent->fWidth - padding.left - padding.right - (parent->fYScrollEnabled ? fScrollbarSize : 0);
        int64_t viewHeight =
            parent->fHeight - padding.top - padding.bottom - (parent->fXScrollEnabled ? fScrollbarSize : 0);
        across = showWithin(*parent, true, padding.left, viewWidth, across);
        down = showWithin(*parent, false, padding.top, viewHeight, down);
    }
}

int64_t Control::xScrollPos() {
    settleLayout();
    return fXScrollPos;
}

void Control::xScrollPos(int64_t value) {
    // Kept within the range the layout gives, which a waiting pass may change.
    settleLayout();
    fXScrollPos = checkInt32Range(value);
    peer().showScrollPosition();
}

int64_t Control::yScrollPos() {
    settleLayout();
    return fYScrollPos;
}

void Control::yScrollPos(int64_t value) {
    // Kept within the range the layout gives, which a waiting pass may change.
    settleLayout();
    fYScrollPos = checkInt32Range(value);
    peer().showScrollPosition();
}

int64_t Control::scrollableWidth() {
    settleLayout();
    return fScrollableWidth;
}

void Control::scrollableWidth(int64_t value) {
    fScrollableWidth = checkInt32Range(value);
    peer().showScrollBars();
}

int64_t Control::scrollableHeight() {
    settleLayout();
    return fScrollableHeight;
}

void Control::scrollableHeight(int64_t value) {
    fScrollableHeight = checkInt32Range(value);
    peer().showScrollBars();
}

}  // namespace orvo

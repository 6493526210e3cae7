// A control's scroll state: positions and the scrollable size.
#include "control.h"

#include "layout_batch.h"
#include "value_range.h"

namespace orvo {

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

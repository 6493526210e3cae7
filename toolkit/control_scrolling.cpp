// A control's scroll state: positions and the scrollable size.
#include "control.h"

#include "value_range.h"

namespace orvo {

int64_t Control::xScrollPos() { return fXScrollPos; }

void Control::xScrollPos(int64_t value) {
    fXScrollPos = checkInt32Range(value);
    peer().showScrollPosition();
}

int64_t Control::yScrollPos() { return fYScrollPos; }

void Control::yScrollPos(int64_t value) {
    fYScrollPos = checkInt32Range(value);
    peer().showScrollPosition();
}

int64_t Control::scrollableWidth() { return fScrollableWidth; }

void Control::scrollableWidth(int64_t value) {
    fScrollableWidth = checkInt32Range(value);
    peer().showScrollBars();
}

int64_t Control::scrollableHeight() { return fScrollableHeight; }

void Control::scrollableHeight(int64_t value) {
    fScrollableHeight = checkInt32Range(value);
    peer().showScrollBars();
}

}  // namespace orvo

#include "frame.h"

#include "app.h"
#include "layout_settling.h"

namespace orvo {

void Frame::init() { Control::init(); }

std::string Frame::text() { return fText; }

void Frame::text(const std::string& value) {
    fText = value;
    tag = value;
    wantedSizeChanged();
    forceRedraw();
}

// The title's lines (in the frame's font) make the padding the container
// keeps free, and its width is in the container's natural width: a change
// lays the container out again, whatever the frame's own modes.
void Frame::wantedSizeChanged() {
    noteLayoutInputChange();
    if (auto container = parentControl()) triggerRelayout(*container);
}

Spacing Frame::getPadding() {
    int64_t margin = scaleToDpi(int64_t{4});
    return Spacing{margin, margin, margin, margin};
}

}  // namespace orvo

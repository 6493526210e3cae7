#include "frame.h"

#include "app.h"
#include "layout_settling.h"

namespace orvo {

void Frame::init() { Control::init(); }

std::string Frame::text() { return fText; }

void Frame::text(const std::string& value) {
    fText = value;
    tag = value;
    // The title's lines make the padding the container keeps free, and its
    // width is in the container's natural width.
    noteLayoutInputChange();
    if (auto container = parentControl()) triggerRelayout(*container);
    forceRedraw();
}

Spacing Frame::getPadding() {
    int64_t margin = scaleToDpi(int64_t{4});
    return Spacing{margin, margin, margin, margin};
}

}  // namespace orvo

#include "frame.h"

#include "app.h"
#include "container.h"
#include "layout_settling.h"
#include "text_lines.h"

namespace orvo {

void Frame::init() { Control::init(); }

int64_t Frame::naturalWidth() { return getTextLineWidth(shownCaption(text())) + 10; }

Spacing Frame::getPadding() {
    int64_t margin = scaleToDpi(int64_t{4});
    int64_t top = getTextLineHeight() * lineCount(shownCaption(text())) + 2;
    return Spacing{margin, margin, top, margin};
}

// The title's lines (in the frame's font) make the padding the container
// keeps free, and its width is in the container's natural width: a change
// lays the container out again, whatever the frame's own modes.
void Frame::wantedSizeChanged() {
    noteLayoutInputChange();
    if (auto container = parentControl()) triggerRelayout(*container);
}

void Frame::leaveParent() {
    auto container = std::dynamic_pointer_cast<Container>(parentControl());
    if (!container || container->frame().get() != this || container->fDisposing || container->fDisposed) return;
    container->frame(nullptr);
}

void Frame::setTextColor(Color color) {
    peer().requireNative();
    Control::setTextColor(color);
    dynamic_cast<FramePeer&>(peer()).showTitleColor();
}

}  // namespace orvo

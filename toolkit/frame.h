// A titled border drawn around a container's area. It is attached with the
// container's frame property, never added as a child.
#pragma once

#include <memory>
#include <string>

#include "caption.h"
#include "types.h"

namespace orvo {

// What a frame asks of its native side beyond what a captioned control's
// peer does.
class FramePeer : public CaptionPeer {
public:
    // The title's colour changed.
    virtual void showTitleColor() = 0;
};

class Frame : public CaptionedControl {
public:
    Frame() : CaptionedControl(0, 0) {}

    // The control defaults: Static 50 x 50.
    void init();

    // The title measured as one line, plus 10 pixels.
    int64_t naturalWidth() override;
    // The room the container keeps free inside the frame: 4 (scaled) on
    // three sides, the title's lines plus 2 pixels at the top.
    virtual Spacing getPadding();
    // Lays out the container the frame is on.
    void wantedSizeChanged() override;
    void setTextColor(Color color) override;
    const char* systemDrawnKind() override { return "Frame"; }

protected:
    // A frame is its container's frame, not one of its children: the
    // container goes on without one, laid out again. A disposed container
    // is left as it is.
    void leaveParent() override;
};

std::shared_ptr<Frame> newFrame(const std::string& text);

}  // namespace orvo

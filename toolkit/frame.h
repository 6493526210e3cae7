// A titled border drawn around a container's area. It is attached with the
// container's frame property, never added as a child.
#pragma once

#include <memory>
#include <string>

#include "control.h"
#include "types.h"

namespace orvo {

class Frame : public Control {
public:
    // The control defaults: Static 50 x 50.
    void init();

    virtual std::string text();
    // The title; it is also the frame's tag. Does not relayout.
    virtual void text(const std::string& value);
    // The room the container keeps free inside the frame.
    virtual Spacing getPadding();
    // Lays out the container the frame is on.
    void wantedSizeChanged() override;

    std::string fText;
};

std::shared_ptr<Frame> newFrame(const std::string& text);

}  // namespace orvo

// A frame shown by the system's group box.
#pragma once

#include <string>

#include "frame.h"

namespace orvo {

class NativeFrame : public Frame {
public:
    void init();

    // The title measured as one line, plus 10 pixels.
    int64_t naturalWidth() override;
    using Control::onDraw;
    // The system draws the group box.
    void onDraw(DrawHandler handler) override;
    using Frame::text;
    void text(const std::string& value) override;
    // The title's height plus 2 pixels at the top.
    Spacing getPadding() override;
};

}  // namespace orvo

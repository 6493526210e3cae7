// Static text shown by the system's static control. Not subclassed: a label
// raises no mouse, click or key events of its own.
#pragma once

#include <string>

#include "label.h"

namespace orvo {

class NativeLabel : public Label {
public:
    // Creates the system control, then runs the label's init.
    void init();

    using Control::onDraw;
    // The system draws the text.
    void onDraw(DrawHandler handler) override;
    using Label::text;
    void text(const std::string& value) override;
};

}  // namespace orvo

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

    // The system draws the text.
    const char* systemDrawnKind() override { return "NativeLabel"; }
    using Label::text;
    void text(const std::string& value) override;
    using Label::textAlign;
    // The system control's alignment style; it draws with it from the next
    // paint on.
    void textAlign(TextAlign value) override;
    using Control::tooltip;
    // A static control lets the pointer through to what is behind it
    // unless it notifies: with a hint it must see the pointer itself.
    void tooltip(const std::string& text) override;
};

}  // namespace orvo

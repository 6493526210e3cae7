// A text area shown by the system's multi-line edit control, with a
// vertical scroll bar; long lines wrap.
#pragma once

#include "text_area.h"

namespace orvo {

class NativeTextArea : public TextArea {
public:
    // Creates and subclasses the multi-line edit control (not a tab stop),
    // then runs the text area's init.
    void init();

    using Control::onDraw;
    // The system draws the text.
    void onDraw(DrawHandler handler) override;
    // Appends to the system control's text; the caret and the view go to
    // the start, as when the whole text is set.
    void addText(const std::string& value) override;
    // Shows the end of the text, with the caret there and nothing selected.
    void scrollToBottom() override;
    using TextArea::wrap;
    // Stores the flag only: the system control keeps wrapping as created.
    void wrap(bool value) override;
};

}  // namespace orvo

// A text area shown by the system's multi-line edit control, with a
// vertical scroll bar; long lines wrap, or scroll sideways with a
// horizontal bar once wrapping is off.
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
    // The system's control wraps or not as it was made, so a change makes
    // the native control again, with the text, selection, font, state and
    // place of the one it replaces.
    void wrap(bool value) override;

private:
    void pRecreateNativeControl();
};

}  // namespace orvo

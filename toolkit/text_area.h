// Multi-line text: a text box whose field holds many lines, with a
// vertical scroll bar; long lines wrap, or scroll sideways with a
// horizontal bar once wrapping is off.
#pragma once

#include <memory>
#include <string>

#include "text_box.h"

namespace orvo {

class TextArea : public TextBox {
public:
    // Takes the free space in both directions (Expand), at least 20 x 20
    // (scaled), wrapping, editable.
    void init();

    // Appends to the text; the caret and the view go to the start, as when
    // the whole text is set.
    virtual void addText(const std::string& value);
    // Appends the text and a line break ("\r\n").
    virtual void addLine(const std::string& value);
    // Shows the end of the text, with the caret there and nothing selected.
    virtual void scrollToBottom();
    virtual bool wrap();
    virtual void wrap(bool value);
    const char* systemDrawnKind() override { return "TextArea"; }
    // A text area hides no text and shows no placeholder: both raise.
    using TextBox::password;
    void password(bool value) override;
    using TextBox::placeholder;
    void placeholder(const std::string& text) override;

    bool fWrap = false;
};

std::shared_ptr<TextArea> newTextArea(const std::string& text);

}  // namespace orvo

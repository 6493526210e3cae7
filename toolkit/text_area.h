// Multi-line text. A text area always has the native text box's behaviour;
// only its own additions are split into this core half and a native half.
#pragma once

#include <memory>
#include <string>

#include "native_text_box.h"

namespace orvo {

class TextArea : public NativeTextBox {
public:
    // Takes the free space in both directions (Expand), at least 20 x 20
    // (scaled), wrapping, editable.
    void init();

    // Appends to the text.
    virtual void addText(const std::string& value);
    // Appends the text and a line break ("\r\n").
    virtual void addLine(const std::string& value);
    // Only the native text area scrolls.
    virtual void scrollToBottom();
    virtual bool wrap();
    virtual void wrap(bool value);

    bool fWrap = false;
};

std::shared_ptr<TextArea> newTextArea(const std::string& text);

}  // namespace orvo

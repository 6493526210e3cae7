// Single-line text entry. The text, caret and selection live in the native
// control only: the core answers empty and zero and stores nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control_impl.h"
#include "types.h"

namespace orvo {

using TextChangeHandler = std::function<void(TextChangeEvent&)>;

class TextBox : public ControlImpl {
public:
    // Takes the free width (Expand), one line high (Auto), at least 20 x 20
    // (scaled), editable.
    void init();

    // One text line, no margin.
    int64_t naturalHeight() override;
    virtual std::string text();
    virtual void text(const std::string& value);
    virtual bool editable();
    // Only the native text box stores and applies the flag.
    virtual void editable(bool value);
    // Positions count characters from 0 at the start of the text.
    virtual int64_t cursorPos();
    virtual void cursorPos(int64_t position);
    virtual int64_t selectionStart();
    virtual void selectionStart(int64_t position);
    virtual int64_t selectionEnd();
    virtual void selectionEnd(int64_t position);
    virtual std::string selectedText();
    // Replaces the selected part of the text; the caret stays where it was.
    virtual void selectedText(const std::string& value);
    virtual void handleTextChangeEvent(TextChangeEvent& event);
    virtual TextChangeHandler onTextChange();
    virtual void onTextChange(TextChangeHandler handler);

    bool fEditable = false;
    TextChangeHandler fOnTextChange;
};

std::shared_ptr<TextBox> newTextBox(const std::string& text);

}  // namespace orvo

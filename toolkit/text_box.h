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
    // A disabled text box is greyed and takes neither the focus nor input;
    // the program can still set its text.
    virtual bool enabled();
    virtual void enabled(bool value);
    // Shows a bullet for each character typed; text() returns the text.
    // The system lets nothing be copied out of it. Single-line only.
    virtual bool password();
    virtual void password(bool value);
    // A hint shown in grey while the text is empty, focused or not; "" for
    // none. Single-line only.
    virtual std::string placeholder();
    virtual void placeholder(const std::string& text);
    // The most UTF-16 units the user can type or paste; 0 for no limit
    // beyond the system's. The program's own text setter is not limited.
    // Raises for a value below 0 or past 2147483646, changing nothing.
    virtual int64_t maxLength();
    virtual void maxLength(int64_t value);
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
    bool fEnabled = true;
    bool fPassword = false;
    std::string fPlaceholder;
    int64_t fMaxLength = 0;
    TextChangeHandler fOnTextChange;
};

std::shared_ptr<TextBox> newTextBox(const std::string& text);

}  // namespace orvo

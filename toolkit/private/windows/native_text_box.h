// A text box shown by the system's edit control, whose window procedure is
// replaced so that it takes part in the toolkit's input handling. Text,
// caret and selection are read from and written to the system control;
// positions count UTF-16 units.
#pragma once

#include <cstdint>
#include <string>

#include "text_box.h"

namespace orvo {

class NativeTextBox : public TextBox {
public:
    // Creates and subclasses a single-line edit control (a tab stop), then
    // runs the text box's init.
    void init();

    // One text line plus the edit control's border and margins: 9, not scaled.
    int64_t naturalHeight() override;
    // The system's window colour as background and the application's text
    // colour, both fixed: later changes of the default colours leave text
    // controls alone.
    void initStyle() override;
    // The edit control's EN_CHANGE raises onTextChange.
    std::optional<int64_t> pHandleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;
    using Control::onDraw;
    // The system draws the text.
    void onDraw(DrawHandler handler) override;
    using TextBox::text;
    std::string text() override;
    // The system control then reports the change, which raises onTextChange.
    void text(const std::string& value) override;
    using TextBox::editable;
    void editable(bool value) override;
    using TextBox::enabled;
    void enabled(bool value) override;
    using TextBox::password;
    // Raises for a text area.
    void password(bool value) override;
    using TextBox::placeholder;
    // Raises for a text area.
    void placeholder(const std::string& text) override;
    using TextBox::maxLength;
    void maxLength(int64_t value) override;
    using TextBox::cursorPos;
    int64_t cursorPos() override;
    // Puts the caret there, with nothing selected.
    void cursorPos(int64_t position) override;
    using TextBox::selectionStart;
    int64_t selectionStart() override;
    void selectionStart(int64_t position) override;
    using TextBox::selectionEnd;
    int64_t selectionEnd() override;
    void selectionEnd(int64_t position) override;
};

}  // namespace orvo

// Single-line text entry. The text box holds its settings; the text, caret
// and selection live in the native edit field, which the user changes
// without asking, and are read from it through the peer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control.h"
#include "types.h"

namespace orvo {

using TextChangeHandler = EventSlot<TextChangeEvent>::Handler;

// What a text box or text area asks of its native edit field beyond what
// any control's peer does. Positions count UTF-16 units.
class TextEditingPeer {
public:
    virtual ~TextEditingPeer() = default;
    virtual std::string text() = 0;
    // The field then reports the change, which raises onTextChange.
    virtual void setText(const std::string& value) = 0;
    // Appends at the end; the caret and the view go to the start, as when
    // the whole text is set.
    virtual void appendText(const std::string& value) = 0;
    virtual int64_t selectionStart() = 0;
    virtual int64_t selectionEnd() = 0;
    // An end of -1 stands for the end of the text.
    virtual void select(int64_t start, int64_t end) = 0;
    // Shows the end of the text, with the caret there and nothing selected.
    virtual void scrollToEnd() = 0;
    // The room the field's border and margins take around one line.
    virtual int64_t lineMargin() = 0;
    // The box's editable, enabled, password, limit or wrap setting changed.
    virtual void showEditable() = 0;
    virtual void showPassword() = 0;
    virtual void showMaxLength() = 0;
    virtual void showWrap() = 0;
};

class TextBox : public Control {
public:
    // Takes the free width (Expand), one line high (Auto), at least 20 x 20
    // (scaled), editable.
    void init();

    // One text line plus the field's border and margins.
    int64_t naturalHeight() override;
    // The field's usual background and the application's text colour, both
    // the box's own: later changes of the default colours leave text
    // controls alone.
    void initStyle() override;
    // The system draws the text.
    const char* systemDrawnKind() override { return "TextBox"; }
    virtual std::string text();
    virtual void text(const std::string& value);
    virtual bool editable();
    virtual void editable(bool value);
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
    EventSlot<TextChangeEvent> onTextChange;

    bool fEditable = false;
    bool fPassword = false;
    std::string fPlaceholder;
    int64_t fMaxLength = 0;

protected:
    TextEditingPeer& editing();
};

std::shared_ptr<TextBox> newTextBox(const std::string& text);

}  // namespace orvo

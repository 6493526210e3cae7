/*
 * Extends TextBox to many lines: the wrap setting is kept here, while text and scrolling go
 * straight to the native field through editing().
 */
#include "text_area.h"

#include "app.h"

namespace orvo {

void TextArea::init() {
    Control::init();
    // Fields, not setters: the first layout sizes the text area anyway.
    fWidthMode = WidthMode_Expand;
    fHeightMode = HeightMode_Expand;
    minWidth(scaleToDpi(int64_t{20}));
    minHeight(scaleToDpi(int64_t{20}));
    // A setter, unlike the modes above, because the native field must be told as well.
    wrap(true);
    editable(true);
}

void TextArea::addText(const std::string& value) {
    peer().requireNative();
    editing().appendText(value);
}

void TextArea::addLine(const std::string& value) { addText(value + "\r\n"); }

void TextArea::scrollToBottom() {
    peer().requireNative();
    editing().scrollToEnd();
}

bool TextArea::wrap() { return fWrap; }

void TextArea::wrap(bool value) {
    peer().requireNative();
    fWrap = value;
    editing().showWrap();
}

// Raises for false too, as the value is not looked at.
void TextArea::password(bool) {
    peer().requireNative();
    raiseError("A text area cannot hide its text.");
}

void TextArea::placeholder(const std::string&) {
    peer().requireNative();
    raiseError("A text area shows no placeholder.");
}

}  // namespace orvo

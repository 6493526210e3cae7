#include "text_box.h"

#include <cstddef>

#include "app.h"

namespace orvo {

namespace {

// The byte offset in UTF-8 text of a position counted, like the native
// control's positions, in UTF-16 units: a character beyond the Basic
// Multilingual Plane (four UTF-8 bytes) takes two. A position between the
// two units of such a character counts as the start of that character, so a
// cut never splits one; positions outside the text are clamped to it.
size_t byteOffsetOf(const std::string& text, int64_t position) {
    size_t offset = 0;
    int64_t units = 0;
    while (offset < text.size()) {
        auto lead = static_cast<unsigned char>(text[offset]);
        size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        int64_t width = bytes == 4 ? 2 : 1;
        if (units + width > position) break;
        units += width;
        offset += bytes;
    }
    return offset < text.size() ? offset : text.size();
}

// The most an edit control can be limited to.
constexpr int64_t maxTextLength = 0x7FFFFFFE;

}  // namespace

void TextBox::init() {
    Control::init();
    // Fields, not setters: the first layout sizes the text box anyway.
    fWidthMode = WidthMode_Expand;
    fHeightMode = HeightMode_Auto;
    minWidth(scaleToDpi(int64_t{20}));
    minHeight(scaleToDpi(int64_t{20}));
    editable(true);
}

TextEditingPeer& TextBox::editing() { return dynamic_cast<TextEditingPeer&>(peer()); }

int64_t TextBox::naturalHeight() { return getTextLineHeight() + editing().lineMargin(); }

void TextBox::initStyle() {
    Control::initStyle();
    useFieldColours();
}

std::string TextBox::text() {
    peer().requireNative();
    return editing().text();
}

void TextBox::text(const std::string& value) {
    peer().requireNative();
    editing().setText(value);
}

bool TextBox::editable() { return fEditable; }

void TextBox::editable(bool value) {
    peer().requireNative();
    fEditable = value;
    editing().showEditable();
}

bool TextBox::password() { return fPassword; }

void TextBox::password(bool value) {
    peer().requireNative();
    fPassword = value;
    editing().showPassword();
}

std::string TextBox::placeholder() { return fPlaceholder; }

void TextBox::placeholder(const std::string& text) {
    peer().requireNative();
    fPlaceholder = text;
    peer().redraw();
}

int64_t TextBox::maxLength() { return fMaxLength; }

void TextBox::maxLength(int64_t value) {
    // The system keeps its own largest limit for "none".
    if (value < 0 || value > maxTextLength)
        raiseError("Text length limit " + std::to_string(value) + " is out of range 0 to " +
                   std::to_string(maxTextLength) + ".");
    peer().requireNative();
    fMaxLength = value;
    editing().showMaxLength();
}

int64_t TextBox::cursorPos() {
    peer().requireNative();
    return editing().selectionStart();
}

void TextBox::cursorPos(int64_t position) {
    peer().requireNative();
    editing().select(position, position);
}

int64_t TextBox::selectionStart() {
    peer().requireNative();
    return editing().selectionStart();
}

// A start beyond the end moves the end along (and an end before the start
// the start): the system would otherwise select between the two in
// reverse, so that setting the start and then the end of a selection lying
// after the caret selected everything from the caret on.
void TextBox::selectionStart(int64_t position) {
    int64_t end = selectionEnd();
    editing().select(position, position > end ? position : end);
}

int64_t TextBox::selectionEnd() {
    peer().requireNative();
    return editing().selectionEnd();
}

void TextBox::selectionEnd(int64_t position) {
    int64_t start = selectionStart();
    // -1 keeps its meaning: to the end of the text.
    editing().select(position >= 0 && position < start ? position : start, position);
}

std::string TextBox::selectedText() {
    std::string all = text();
    size_t start = byteOffsetOf(all, selectionStart());
    size_t end = byteOffsetOf(all, selectionEnd());
    return end > start ? all.substr(start, end - start) : std::string();
}

void TextBox::selectedText(const std::string& value) {
    int64_t caret = cursorPos();
    std::string all = text();
    size_t start = byteOffsetOf(all, selectionStart());
    size_t end = byteOffsetOf(all, selectionEnd());
    if (end < start) end = start;
    text(all.substr(0, start) + value + all.substr(end));
    cursorPos(caret);
}

void TextBox::handleTextChangeEvent(TextChangeEvent& event) {
    onTextChange.raise(event);
}

}  // namespace orvo

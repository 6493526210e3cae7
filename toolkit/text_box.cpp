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
    ControlImpl::init();
    // Fields, not setters: the first layout sizes the text box anyway.
    fWidthMode = WidthMode_Expand;
    fHeightMode = HeightMode_Auto;
    minWidth(scaleToDpi(int64_t{20}));
    minHeight(scaleToDpi(int64_t{20}));
    editable(true);
}

int64_t TextBox::naturalHeight() { return getTextLineHeight(); }

std::string TextBox::text() { return {}; }

void TextBox::text(const std::string&) {}

bool TextBox::editable() { return fEditable; }

void TextBox::editable(bool) {}

bool TextBox::enabled() { return fEnabled; }

void TextBox::enabled(bool value) { fEnabled = value; }

bool TextBox::password() { return fPassword; }

void TextBox::password(bool value) { fPassword = value; }

std::string TextBox::placeholder() { return fPlaceholder; }

void TextBox::placeholder(const std::string& text) { fPlaceholder = text; }

int64_t TextBox::maxLength() { return fMaxLength; }

void TextBox::maxLength(int64_t value) {
    // The system keeps its own largest limit for "none".
    if (value < 0 || value > maxTextLength)
        raiseError("Text length limit " + std::to_string(value) + " is out of range 0 to " +
                   std::to_string(maxTextLength) + ".");
    fMaxLength = value;
}

int64_t TextBox::cursorPos() { return 0; }

void TextBox::cursorPos(int64_t) {}

int64_t TextBox::selectionStart() { return 0; }

void TextBox::selectionStart(int64_t) {}

int64_t TextBox::selectionEnd() { return 0; }

void TextBox::selectionEnd(int64_t) {}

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
    if (auto handler = onTextChange()) handler(event);
}

TextChangeHandler TextBox::onTextChange() { return fOnTextChange; }

void TextBox::onTextChange(TextChangeHandler handler) { fOnTextChange = std::move(handler); }

}  // namespace orvo

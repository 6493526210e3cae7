#include "text_area.h"

#include "app.h"

namespace orvo {

void TextArea::init() {
    ControlImpl::init();
    // Fields, not setters: the first layout sizes the text area anyway.
    fWidthMode = WidthMode_Expand;
    fHeightMode = HeightMode_Expand;
    minWidth(scaleToDpi(int64_t{20}));
    minHeight(scaleToDpi(int64_t{20}));
    wrap(true);
    editable(true);
}

void TextArea::addText(const std::string& value) { text(text() + value); }

void TextArea::addLine(const std::string& value) { addText(value + "\r\n"); }

void TextArea::scrollToBottom() {}

bool TextArea::wrap() { return fWrap; }

void TextArea::wrap(bool value) { fWrap = value; }

}  // namespace orvo

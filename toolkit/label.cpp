#include "label.h"

#include "app.h"
#include "text_lines.h"

namespace orvo {

void Label::init() {
    ControlImpl::init();
    // Fields, not setters: the first layout sizes the label anyway.
    fWidthMode = WidthMode_Auto;
    fHeightMode = HeightMode_Auto;
    minWidth(scaleToDpi(int64_t{10}));
    minHeight(scaleToDpi(int64_t{10}));
}

std::string Label::text() { return fText; }

void Label::text(const std::string& value) {
    fText = value;
    tag = value;
    triggerRelayoutIfModeIsAuto(*this);
    forceRedraw();
}

int64_t Label::naturalWidth() { return getTextWidth(text()); }

int64_t Label::naturalHeight() { return getTextLineHeight() * lineCount(text()); }

}  // namespace orvo

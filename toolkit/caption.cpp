#include "caption.h"

#include "app.h"
#include "control.h"
#include "layout_settling.h"
#include "text_lines.h"

namespace orvo {

void storeCaption(Control& widget, std::string& field, const std::string& caption) {
    field = caption;
    widget.tag = caption;
    widget.wantedSizeChanged();
    widget.forceRedraw();
}

std::string shownCaption(const std::string& caption) { return caption.substr(0, caption.find('\0')); }

int64_t captionNaturalWidth(Control& widget, const std::string& caption, int64_t margin) {
    return widget.getTextWidth(shownCaption(caption)) + scaleToDpi(margin);
}

int64_t captionNaturalHeight(Control& widget, const std::string& caption, int64_t margin) {
    return widget.getTextLineHeight() * lineCount(shownCaption(caption)) + scaleToDpi(margin);
}

void autoSizeWithMinimum(Control& widget, int64_t minimum) {
    widget.fWidthMode = WidthMode_Auto;
    widget.fHeightMode = HeightMode_Auto;
    widget.minWidth(scaleToDpi(minimum));
    widget.minHeight(scaleToDpi(minimum));
}

}  // namespace orvo

/*
 * Keeps the caption and measures the control's natural size from its shown part, with margins
 * scaled to the DPI at each call.
 */
#include "caption.h"

#include "app.h"
#include "text_lines.h"

namespace orvo {

CaptionedControl::CaptionedControl(int64_t horizontalMargin, int64_t verticalMargin)
    : fHorizontalMargin(horizontalMargin), fVerticalMargin(verticalMargin) {}

CaptionPeer& CaptionedControl::captionPeer() { return dynamic_cast<CaptionPeer&>(peer()); }

std::string CaptionedControl::text() { return fText; }

// Laid out before the native control takes the caption, so that it is
// painted once, at its new size.
void CaptionedControl::text(const std::string& value) {
    // Comes before the assignments, so a raise here leaves fText and tag as they were.
    peer().requireNative();
    fText = value;
    tag = value;
    wantedSizeChanged();
    forceRedraw();
    captionPeer().showCaption();
}

int64_t CaptionedControl::naturalWidth() {
    return getTextWidth(shownCaption(text())) + scaleToDpi(fHorizontalMargin);
}

int64_t CaptionedControl::naturalHeight() {
    // Two lines of 20 with a scaled margin of 10 give 50.
    return getTextLineHeight() * lineCount(shownCaption(text())) + scaleToDpi(fVerticalMargin);
}

// Without a zero byte, find returns npos and substr keeps the whole string; a leading one gives an
// empty string.
std::string shownCaption(const std::string& caption) { return caption.substr(0, caption.find('\0')); }

void autoSizeWithMinimum(Control& widget, int64_t minimum) {
    widget.fWidthMode = WidthMode_Auto;
    widget.fHeightMode = HeightMode_Auto;
    widget.minWidth(scaleToDpi(minimum));
    widget.minHeight(scaleToDpi(minimum));
}

}  // namespace orvo

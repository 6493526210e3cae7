// What the controls showing a caption (push button, check box, radio
// button, label) share: the caption itself, the natural size around it, and
// their auto-sized defaults.
#pragma once

#include <cstdint>
#include <string>

#include "control.h"

namespace orvo {

// What a captioned control asks of its native side beyond what any
// control's peer does.
class CaptionPeer {
public:
    virtual ~CaptionPeer() = default;
    // The caption changed.
    virtual void showCaption() = 0;
};

class CaptionedControl : public Control {
public:
    virtual std::string text();
    // The caption; it is also the control's tag. Lays the control out again
    // when its size follows the caption, then redraws it.
    virtual void text(const std::string& value);
    // The widest caption line plus the horizontal margin.
    int64_t naturalWidth() override;
    // Every caption line plus the vertical margin.
    int64_t naturalHeight() override;

    std::string fText;

protected:
    // The room the control keeps around its caption in its natural size,
    // at 96 DPI (scaled to the DPI when used).
    CaptionedControl(int64_t horizontalMargin, int64_t verticalMargin);
private:
    CaptionPeer& captionPeer();

    int64_t fHorizontalMargin;
    int64_t fVerticalMargin;
};

// What the system shows of a caption: the text before its first zero byte.
// Captions are measured as shown.
std::string shownCaption(const std::string& caption);
// Auto-sized in both directions (the fields, not the setters: the first
// layout sizes the widget anyway), at least minimum x minimum (scaled).
void autoSizeWithMinimum(Control& widget, int64_t minimum);

}  // namespace orvo

// Static text, one or more lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "caption.h"

namespace orvo {

// Where each line of a label's text sits across the label's width.
enum TextAlign { TextAlign_Left, TextAlign_Center, TextAlign_Right };

// What a label asks of its native side beyond what a captioned control's
// peer does.
class LabelPeer : public CaptionPeer {
public:
    // The alignment changed; the label is drawn with it from the next paint.
    virtual void showTextAlign() = 0;
};

class Label : public CaptionedControl {
public:
    // The natural size is the text's, no margin.
    Label() : CaptionedControl(0, 0) {}

    // Auto-sized in both directions, at least 10 x 10 (scaled).
    void init();

    virtual TextAlign textAlign();
    // Raises for a value outside the enum and keeps the one it had.
    virtual void textAlign(TextAlign value);
    virtual bool wrap();
    // With wrap on, the natural height counts the lines the words take at
    // the label's width; off, only the line breaks in the text.
    virtual void wrap(bool value);
    // With wrap on, the lines the words take at the label's width. (The
    // natural width stays the widest line, so that an Auto label shows its
    // text on one line until a maximum or a Fill or Expand width makes it
    // narrower.)
    int64_t naturalHeight() override;
    // A wrapping label whose new width changes its line count asks the
    // passes that size it to measure it again.
    void setSize(int64_t width, int64_t height) override;

    // The lines the text takes at the width: words break at spaces, a word
    // wider than the width stays whole on a line of its own.
    int64_t wrappedLineCount(int64_t width);

    const char* systemDrawnKind() override { return "Label"; }

    TextAlign fTextAlign = TextAlign_Left;
    bool fWrap = false;
};

std::shared_ptr<Label> newLabel(const std::string& text);

}  // namespace orvo

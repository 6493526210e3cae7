// Static text, one or more lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control.h"

namespace orvo {

// Where each line of a label's text sits across the label's width.
enum TextAlign { TextAlign_Left, TextAlign_Center, TextAlign_Right };

class Label : public Control {
public:
    // Auto-sized in both directions, at least 10 x 10 (scaled).
    void init();

    virtual std::string text();
    // The text shown; it is also the label's tag.
    virtual void text(const std::string& value);
    virtual TextAlign textAlign();
    // Raises for a value outside the enum and keeps the one it had.
    virtual void textAlign(TextAlign value);
    virtual bool wrap();
    // With wrap on, the natural height counts the lines the words take at
    // the label's width; off, only the line breaks in the text.
    virtual void wrap(bool value);
    // The widest line, no margin; with wrap on too, so that an Auto label
    // shows its text on one line until a maximum or a Fill or Expand width
    // makes it narrower.
    int64_t naturalWidth() override;
    // Every line, no margin.
    int64_t naturalHeight() override;
    // A wrapping label whose new width changes its line count asks the
    // passes that size it to measure it again.
    void setSize(int64_t width, int64_t height) override;

    // The lines the text takes at the width: words break at spaces, a word
    // wider than the width stays whole on a line of its own.
    int64_t wrappedLineCount(int64_t width);

    std::string fText;
    TextAlign fTextAlign = TextAlign_Left;
    bool fWrap = false;
};

std::shared_ptr<Label> newLabel(const std::string& text);

}  // namespace orvo

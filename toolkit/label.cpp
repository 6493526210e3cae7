#include "label.h"

#include <algorithm>

#include "app.h"
#include "caption.h"
#include "layout_settling.h"

namespace orvo {

namespace {

// The lines one line of text (no line breaks in it) takes at the width. The
// spaces between two words count only when both words share a line; spaces
// at a break are dropped, as the system drops them.
int64_t wrappedLines(Control& label, const std::string& line, int64_t width) {
    int64_t lines = 1;
    int64_t used = 0;    // the width of the current line so far
    bool empty = true;   // nothing on the current line yet
    size_t position = 0;
    while (position < line.size()) {
        size_t wordStart = line.find_first_not_of(' ', position);
        if (wordStart == std::string::npos) break;
        size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
        // Before the first word, the spaces are the line's leading ones.
        int64_t spaces = static_cast<int64_t>(wordStart - position);
        int64_t gap = spaces == 0 ? 0 : label.getTextLineWidth(std::string(spaces, ' '));
        int64_t word = label.getTextLineWidth(line.substr(wordStart, wordEnd - wordStart));
        if (empty) {
            used = gap + word;
            empty = false;
        } else if (used + gap + word <= width) {
            used += gap + word;
        } else {
            ++lines;
            used = word;
        }
        position = wordEnd;
    }
    return lines;
}

}  // namespace

void Label::init() {
    Control::init();
    autoSizeWithMinimum(*this, 10);
}

TextAlign Label::textAlign() { return fTextAlign; }

void Label::textAlign(TextAlign value) {
    peer().requireNative();
    if (value != TextAlign_Left && value != TextAlign_Center && value != TextAlign_Right)
        raiseError("Label textAlign must be TextAlign_Left, TextAlign_Center or TextAlign_Right.");
    fTextAlign = value;
    dynamic_cast<LabelPeer&>(peer()).showTextAlign();
}

bool Label::wrap() { return fWrap; }

void Label::wrap(bool value) {
    if (value == fWrap) return;
    fWrap = value;
    wantedSizeChanged();
}

int64_t Label::naturalHeight() {
    if (!wrap()) return CaptionedControl::naturalHeight();
    return getTextLineHeight() * wrappedLineCount(width());
}

void Label::setSize(int64_t width, int64_t height) {
    // Only a wrapping label measures: the others' height does not follow
    // their width.
    bool linesChange = wrap() && width != fWidth && heightMode() != HeightMode_Static &&
                       wrappedLineCount(width) != wrappedLineCount(fWidth);
    Control::setSize(width, height);
    if (linesChange) noteWidthDependentHeightChange();
}

int64_t Label::wrappedLineCount(int64_t width) {
    std::string shown = shownCaption(text());
    int64_t lines = 0;
    size_t lineStart = 0;
    for (;;) {
        size_t lineEnd = shown.find_first_of("\r\n", lineStart);
        lines += wrappedLines(*this, shown.substr(lineStart, lineEnd - lineStart), width);
        if (lineEnd == std::string::npos) return lines;
        lineStart = lineEnd + (shown.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
}

}  // namespace orvo

#include "label.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app.h"
#include "caption.h"
#include "control_peer.h"
#include "layout_settling.h"

namespace orvo {

namespace {

using WordWidths = std::unordered_map<std::string, int64_t>;

// Calls piece(spaces, word) for each word of one line of text (no line
// breaks in it), with the run of spaces before it ("" for none).
template <class Piece>
void forEachWord(std::string_view line, Piece piece) {
    size_t position = 0;
    while (position < line.size()) {
        size_t wordStart = line.find_first_not_of(' ', position);
        if (wordStart == std::string_view::npos) return;
        size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
        piece(line.substr(position, wordStart - position), line.substr(wordStart, wordEnd - wordStart));
        position = wordEnd;
    }
}

// Calls eachLine for each line of the text, split at "\r\n", "\r" and "\n".
template <class EachLine>
void forEachLine(std::string_view text, EachLine eachLine) {
    size_t lineStart = 0;
    for (;;) {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        eachLine(text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart));
        if (lineEnd == std::string_view::npos) return;
        lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// The lines one line of text takes at the width. The spaces between two
// words count only when both words share a line; spaces at a break are
// dropped, as the system drops them.
int64_t wrappedLines(const WordWidths& widths, std::string_view line, int64_t width) {
    int64_t lines = 1;
    int64_t used = 0;   // the width of the current line so far
    bool empty = true;  // nothing on the current line yet
    forEachWord(line, [&](std::string_view spaces, std::string_view word) {
        int64_t gap = spaces.empty() ? 0 : widths.at(std::string(spaces));
        int64_t wordWidth = widths.at(std::string(word));
        if (empty) {
            // Before the first word, the spaces are the line's leading ones.
            used = gap + wordWidth;
            empty = false;
        } else if (used + gap + wordWidth <= width) {
            used += gap + wordWidth;
        } else {
            ++lines;
            used = wordWidth;
        }
    });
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
    // Every word and run of spaces is measured once for the text, all in
    // one batch: a text of many different words would otherwise cost one
    // measurement per word at every width.
    const WordWidths& widths = fTextMeasurements.wordWidths(shown, [&] {
        std::vector<std::string> pieces;
        WordWidths measured;
        auto note = [&](std::string_view piece) {
            if (!piece.empty() && measured.try_emplace(std::string(piece), 0).second) pieces.emplace_back(piece);
        };
        forEachLine(shown, [&](std::string_view line) {
            forEachWord(line, [&](std::string_view spaces, std::string_view word) {
                note(spaces);
                note(word);
            });
        });
        std::vector<LineExtent> extents = peer().measureLines(pieces);
        for (size_t i = 0; i < pieces.size(); ++i) measured[pieces[i]] = extents[i].width;
        return measured;
    });
    int64_t lines = 0;
    forEachLine(shown, [&](std::string_view line) { lines += wrappedLines(widths, line, width); });
    return lines;
}

}  // namespace orvo

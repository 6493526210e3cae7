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
#include "text_lines.h"

namespace orvo {

namespace {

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

// The text's lines as their words measured. Every distinct word and run of
// spaces is measured once, all in one batch.
MeasuredLines measureWords(ControlPeer& peer, std::string_view text) {
    std::unordered_map<std::string_view, size_t> indexOf;
    std::vector<std::string> pieces;
    auto note = [&](std::string_view piece) {
        if (!piece.empty() && indexOf.try_emplace(piece, pieces.size()).second) pieces.emplace_back(piece);
    };
    forEachLine(text, [&](std::string_view line, std::string_view) {
        forEachWord(line, [&](std::string_view spaces, std::string_view word) {
            note(spaces);
            note(word);
        });
    });
    std::vector<LineExtent> extents = peer.measureLines(pieces);
    auto widthOf = [&](std::string_view piece) { return piece.empty() ? 0 : extents[indexOf.at(piece)].width; };
    MeasuredLines lines;
    forEachLine(text, [&](std::string_view line, std::string_view) {
        auto& words = lines.emplace_back();
        forEachWord(line, [&](std::string_view spaces, std::string_view word) {
            words.push_back(MeasuredWord{widthOf(spaces), widthOf(word)});
        });
    });
    return lines;
}

// The lines one line of text takes at the width. The spaces between two
// words count only when both words share a line; spaces at a break are
// dropped, as the system drops them.
int64_t wrappedLines(const std::vector<MeasuredWord>& words, int64_t width) {
    int64_t lines = 1;
    int64_t used = 0;   // the width of the current line so far
    bool empty = true;  // nothing on the current line yet
    for (const MeasuredWord& word : words) {
        if (empty) {
            // Before the first word, the spaces are the line's leading ones.
            used = word.gap + word.width;
            empty = false;
        } else if (used + word.gap + word.width <= width) {
            used += word.gap + word.width;
        } else {
            ++lines;
            used = word.width;
        }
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
    // Measured once for the text: a text of many different words would
    // otherwise cost one measurement per word at every width.
    const MeasuredLines& measured =
        fTextMeasurements.wrappingText(shown, [&] { return measureWords(peer(), shown); });
    int64_t lines = 0;
    for (const auto& words : measured) lines += wrappedLines(words, width);
    return lines;
}

}  // namespace orvo

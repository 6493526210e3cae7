// What a control's text measures in its current font, kept so that layout
// passes do not measure the same text again. The control drops it whenever
// its font changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout_settling.h"

namespace orvo {

// One word of a wrapping text as measured: the width of the run of spaces
// before it (0 for none) and its own.
struct MeasuredWord {
    int64_t gap;
    int64_t width;
};
// A text's lines, each as its words.
using MeasuredLines = std::vector<std::vector<MeasuredWord>>;

class TextMeasurements {
public:
    // The width of one line, measured by measure() the first time. The
    // measurement gives the height of a line in the font too, which is
    // kept: the system gives every line of a font the same height.
    template <class Measure>
    int64_t lineWidth(const std::string& line, Measure measure) {
        if (!layoutCachesEnabled) return measure().width;
        if (auto known = fLineWidths.find(line); known != fLineWidths.end()) return known->second;
        // A control whose text keeps changing (a clock, a counter) would
        // otherwise keep every text it ever showed.
        if (fLineWidths.size() >= maxLines) fLineWidths.clear();
        auto extent = measure();
        if (!fLineHeight && !line.empty()) fLineHeight = extent.height;
        return fLineWidths[line] = extent.width;
    }

    // The height of one line, measured by measure() the first time.
    template <class Measure>
    int64_t lineHeight(Measure measure) {
        if (!layoutCachesEnabled) return measure();
        if (!fLineHeight) fLineHeight = measure();
        return *fLineHeight;
    }

    // How far the font's letters reach above the baseline, measured by
    // measure() the first time.
    template <class Measure>
    int64_t ascent(Measure measure) {
        if (!layoutCachesEnabled) return measure();
        if (!fAscent) fAscent = measure();
        return *fAscent;
    }

    // A wrapping text's lines, each as its words measured, kept for one
    // text at a time: its line breaks at any width then cost no
    // measurement. measureAll measures them, for the text, the first time.
    template <class MeasureAll>
    const MeasuredLines& wrappingText(const std::string& text, MeasureAll measureAll) {
        if (!layoutCachesEnabled || !fWrappingText || *fWrappingText != text) {
            fWrappingLines = measureAll();
            fWrappingText = text;
        }
        return fWrappingLines;
    }

    void clear() {
        fLineWidths.clear();
        fLineHeight.reset();
        fAscent.reset();
        fWrappingLines.clear();
        fWrappingText.reset();
    }

    // What is kept, for checking it against fresh measurements.
    const std::unordered_map<std::string, int64_t>& lineWidths() const { return fLineWidths; }
    std::optional<int64_t> knownLineHeight() const { return fLineHeight; }

private:
    static constexpr size_t maxLines = 128;
    std::unordered_map<std::string, int64_t> fLineWidths;
    std::optional<int64_t> fLineHeight;
    std::optional<int64_t> fAscent;
    MeasuredLines fWrappingLines;
    std::optional<std::string> fWrappingText;
};

}  // namespace orvo

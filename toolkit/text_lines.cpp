/*
 * Splits text at its line breaks to measure the widest line or to count lines.
 */
#include "text_lines.h"

#include <algorithm>

namespace orvo {

int64_t widestLine(const std::string& text, const std::function<int64_t(const std::string&)>& measureLine) {
    int64_t widest = 0;
    size_t lineStart = 0;
    for (;;) {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        // On the last line lineEnd is npos, and substr then takes all that is left.
        widest = std::max(widest, measureLine(text.substr(lineStart, lineEnd - lineStart)));
        if (lineEnd == std::string::npos) return widest;
        lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    }
}

int64_t lineCount(const std::string& text) {
    int64_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps onto the "\n" of a pair, so "a\r\nb" counts as 2 lines, not 3.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++lines;
    }
    return lines;
}

}  // namespace orvo

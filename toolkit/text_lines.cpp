/*
 * Finds a text's widest line through forEachLine and counts lines with its own scan, so both must
 * recognise the same breaks.
 */
#include "text_lines.h"

#include <algorithm>

namespace orvo {

int64_t widestLine(const std::string& text, const std::function<int64_t(const std::string&)>& measureLine) {
    int64_t widest = 0;
    forEachLine(text, [&](std::string_view line, std::string_view) {
        widest = std::max(widest, measureLine(std::string(line)));
    });
    return widest;
}

int64_t lineCount(const std::string& text) {
    int64_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps onto the pair's "\n" so it counts once: "a\r\nb" gives 2, not 3.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++lines;
    }
    return lines;
}

}  // namespace orvo

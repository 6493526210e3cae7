// Measuring a text that may hold several lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvo {

// Calls eachLine with each line of the text and the break that ends it
// ("\r\n", "\n" or "\r"; empty for the last line). An empty text is one
// empty line, and a break at the end leaves a final empty line.
template <class EachLine>
void forEachLine(std::string_view text, EachLine eachLine) {
    size_t lineStart = 0;
    for (;;) {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) {
            eachLine(text.substr(lineStart), std::string_view());
            return;
        }
        size_t breakLength = text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1;
        eachLine(text.substr(lineStart, lineEnd - lineStart), text.substr(lineEnd, breakLength));
        lineStart = lineEnd + breakLength;
    }
}

// The widest line as measured by measureLine. Lines break at "\r\n", "\n"
// and "\r"; an empty text is one empty line, and a break at the end leaves a
// final empty line. 0 when no line measures wider.
int64_t widestLine(const std::string& text, const std::function<int64_t(const std::string&)>& measureLine);

// 1 plus the number of line breaks ("\r\n", a lone "\r" or a lone "\n").
int64_t lineCount(const std::string& text);

}  // namespace orvo

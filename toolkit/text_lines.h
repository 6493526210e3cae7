// Measuring a text that may hold several lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvo {

// The widest line as measured by measureLine. Lines break at "\r\n", "\n"
// and "\r"; an empty text is one empty line, and a break at the end leaves a
// final empty line. 0 when no line measures wider.
int64_t widestLine(const std::string& text, const std::function<int64_t(const std::string&)>& measureLine);

// 1 plus the number of line breaks ("\r\n", a lone "\r" or a lone "\n").
int64_t lineCount(const std::string& text);

}  // namespace orvo

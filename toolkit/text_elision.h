// Cutting a text to a width with an ellipsis, as a list shows a name too
// long for its column.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvo {

// U+2026 HORIZONTAL ELLIPSIS, which ends a line that was cut.
inline constexpr std::string_view ellipsis = "\xE2\x80\xA6";

// Every line of the text (lines break at "\r\n", "\n" and "\r", and the
// breaks are kept) that measureLine finds wider than width becomes its
// longest beginning that fits with the ellipsis after it; spaces before the
// ellipsis are dropped. The cut falls between characters as a reader sees
// them: a base letter keeps its combining marks, an emoji its modifiers and
// joined parts. A line in which not even the ellipsis fits becomes empty, so
// every line of the result fits.
std::string elidedText(const std::string& text, int64_t width,
                       const std::function<int64_t(const std::string&)>& measureLine);

}  // namespace orvo

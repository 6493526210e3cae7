// The extent of one line of text as the system measures it.
#pragma once

#include <cstdint>

namespace orvo {

// 64 bits: a long line in a large font is wider than 32 bits hold.
struct TextSize {
    int64_t width = 0;
    int64_t height = 0;
};

}  // namespace orvo

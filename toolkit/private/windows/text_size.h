// The extent of one line of text as the system measures it.
#pragma once

#include <cstdint>

namespace orvo {

struct TextSize {
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace orvo

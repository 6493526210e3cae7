#include "int32_range.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace orvo {

int32_t pToInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("Value " + std::to_string(value) + " is out of the signed 32-bit range.");
    return static_cast<int32_t>(value);
}

}  // namespace orvo

#include "int32_range.h"

#include <limits>
#include <string>

#include "app.h"

namespace orvo {

int32_t pToInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        raiseError("Value " + std::to_string(value) + " is out of the signed 32-bit range.");
    return static_cast<int32_t>(value);
}

}  // namespace orvo

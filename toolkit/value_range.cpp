/*
 * Two ways to hold a 64-bit value to the signed 32-bit range: one raises for a value outside it,
 * the other returns the nearer bound, so 3000000000 becomes 2147483647.
 */
#include "value_range.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app.h"

namespace orvo {

namespace {
constexpr int64_t smallest = std::numeric_limits<int32_t>::min();
constexpr int64_t largest = std::numeric_limits<int32_t>::max();
}  // namespace

int64_t checkInt32Range(int64_t value) {
    if (value < smallest || value > largest)
        raiseError("Value " + std::to_string(value) + " is out of the signed 32-bit range.");
    return value;
}

int64_t limitToInt32Range(int64_t value) { return std::clamp(value, smallest, largest); }

}  // namespace orvo

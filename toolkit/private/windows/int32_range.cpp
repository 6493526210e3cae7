/*
 * Checks the range before narrowing, so 2147483647 passes and 2147483648 raises.
 */
#include "int32_range.h"

#include "value_range.h"

namespace orvo {

int32_t pToInt32(int64_t value) { return static_cast<int32_t>(checkInt32Range(value)); }

}  // namespace orvo

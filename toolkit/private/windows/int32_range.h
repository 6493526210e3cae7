// The system takes coordinates, sizes and scroll values as signed 32-bit
// numbers; the toolkit keeps 64-bit ones. A value that does not fit is a
// range error raised before the system is called, never a silent truncation.
#pragma once

#include <cstdint>

namespace orvo {

// Raises orvo::Exception ("Value <n> is out of the signed 32-bit range.")
// when value does not fit.
int32_t pToInt32(int64_t value);

}  // namespace orvo

// Positions, sizes, limits, paddings and scroll positions reach the system
// as signed 32-bit numbers; the toolkit keeps them as 64-bit ones.
#pragma once

#include <cstdint>

namespace orvo {

// A value a program gives: raises orvo::Exception ("Value <n> is out of the
// signed 32-bit range.") when it does not fit, so a setter can refuse it
// before it stores anything.
int64_t checkInt32Range(int64_t value);

// A value the layout derives (sums of sizes, paddings and spacings) may
// outgrow the range although every part fits; it is limited to the range,
// where nothing is visible any longer anyway.
int64_t limitToInt32Range(int64_t value);

}  // namespace orvo

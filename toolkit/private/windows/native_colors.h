// A Color in the two packings the system takes.
#pragma once

#include <cstdint>

#include "types.h"

namespace orvo {

// GDI+ colour: alpha, red, green, blue from the top byte down.
uint32_t pColorToARGB(Color color);
// GDI colour reference: 0, blue, green, red from the top byte down; alpha is dropped.
uint32_t pColorToRGB32(Color color);

}  // namespace orvo

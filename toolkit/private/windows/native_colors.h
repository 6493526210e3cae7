// A Color in the two packings the system takes, and the system's colours
// as Colors.
#pragma once

#include <cstdint>

#include "types.h"

namespace orvo {

// GDI+ colour: alpha, red, green, blue from the top byte down.
uint32_t pColorToARGB(Color color);
// GDI colour reference: 0, blue, green, red from the top byte down; alpha is dropped.
uint32_t pColorToRGB32(Color color);
// One of the system's colours (COLOR_WINDOW …), opaque: text drawn on a
// canvas in it must show, and every colour the toolkit picks itself reads
// alike.
Color pSystemColor(int index);

}  // namespace orvo

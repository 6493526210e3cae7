/*
 * Packs a Color into the integers GDI+ and GDI take, and unpacks system colours.
 */
#include "native_colors.h"

#include "system_functions.h"

namespace orvo {

uint32_t pColorToARGB(Color color) {
    return uint32_t{color.alpha} << 24 | uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

uint32_t pColorToRGB32(Color color) {
    // Red 255, green 128, blue 0 gives 0x000080FF.
    return uint32_t{color.blue} << 16 | uint32_t{color.green} << 8 | color.red;
}

Color pSystemColor(int index) {
    DWORD value = sys::GetSysColor(index);
    return Color{GetRValue(value), GetGValue(value), GetBValue(value), 255};
}

}  // namespace orvo

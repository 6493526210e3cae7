/*
 * Checks a font size and raises an error that quotes a refused value.
 */
#include "font_size.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app.h"

namespace orvo {

void checkFontSize(double size) {
    // NaN and infinity fail isfinite; 32767 itself passes.
    if (std::isfinite(size) && size > 0 && size <= maxFontSize) return;
    char text[64];
    std::snprintf(text, sizeof text, "%g", size);
    raiseError("Invalid font size: " + std::string(text) +
               ". A font size is a number of pixels greater than 0 and at most 32767.");
}

}  // namespace orvo

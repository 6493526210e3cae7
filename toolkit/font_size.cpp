#include "font_size.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app.h"

namespace orvo {

void checkFontSize(double size) {
    constexpr double limit = 2147483648.0;
    if (std::isfinite(size) && size > 0 && size < limit) return;
    char text[64];
    std::snprintf(text, sizeof text, "%g", size);
    raiseError("Invalid font size: " + std::string(text) +
               ". A font size is a number of pixels greater than 0 and less than 2147483648.");
}

}  // namespace orvo

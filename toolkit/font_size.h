// Font sizes given by the program, for controls and canvases alike.
#pragma once

namespace orvo {

// A font size is a finite number of pixels greater than 0 and less than
// 2^31 (the system's fonts take a 32-bit height); anything else raises an
// error naming the value.
void checkFontSize(double size);

}  // namespace orvo

// Font sizes given by the program, for controls and canvases alike.
#pragma once

namespace orvo {

// The largest font size: a line of text no taller than the largest window
// the system's coordinates hold. Far larger sizes are taken by the system
// and drawn and measured 1 pixel high (Wine, past 65,536).
constexpr double maxFontSize = 32767;

// A font size is a finite number of pixels greater than 0 and at most
// maxFontSize; anything else raises an error naming the value.
void checkFontSize(double size);

}  // namespace orvo

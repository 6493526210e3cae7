// What the screen shows: a copy of a screen rectangle, taken at once, as
// every process's windows appear on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace orvo::test {

class ScreenPixels {
public:
    explicit ScreenPixels(const RECT& screenArea);

    // x and y relative to the rectangle's top left corner.
    COLORREF at(int x, int y) const;
    int width() const { return fWidth; }
    int height() const { return fHeight; }

private:
    int fWidth;
    int fHeight;
    std::vector<uint32_t> fPixels;  // top-down rows of 0x00RRGGBB
};

}  // namespace orvo::test

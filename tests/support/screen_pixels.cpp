/*
 * Copies a screen rectangle into memory through a bitmap when constructed, so that later reads see
 * one moment and no longer touch the screen.
 */
#include "screen_pixels.h"

#include <stdexcept>

namespace orvo::test {

ScreenPixels::ScreenPixels(const RECT& screenArea)
    : fWidth(screenArea.right - screenArea.left),
      fHeight(screenArea.bottom - screenArea.top),
      fPixels(size_t(fWidth) * size_t(fHeight)) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, fWidth, fHeight);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    bool copied = BitBlt(memory, 0, 0, fWidth, fHeight, screen, screenArea.left, screenArea.top, SRCCOPY);
    // GetDIBits needs the bitmap selected into no device context, so it is taken out before the
    // read.
    SelectObject(memory, previous);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = fWidth;
    format.bmiHeader.biHeight = -fHeight;  // top-down rows
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    bool read = copied && GetDIBits(memory, bitmap, 0, UINT(fHeight), fPixels.data(), &format, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // Raised only after the GDI objects are released, so a failure leaks none.
    if (!read) throw std::runtime_error("cannot copy the screen");
}

COLORREF ScreenPixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) throw std::out_of_range("pixel outside the copied area");
    // With a width of 100, (5, 2) is element 205. A pixel 0x00FF8000 becomes RGB(255, 128, 0), as
    // COLORREF keeps red in the low byte.
    uint32_t pixel = fPixels[size_t(y) * size_t(fWidth) + size_t(x)];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace orvo::test

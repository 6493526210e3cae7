/*
 * Works on the GDI+ bitmap behind an image's canvas directly, pixel by pixel, so that what the
 * toolkit drew is checked without going through its own drawing code.
 */
#include "image_pixels.h"

#include <stdexcept>
#include <string>

#include "canvas_impl.h"

namespace orvo::test {

std::shared_ptr<Image> whiteImage(int64_t width, int64_t height) {
    auto image = newImage();
    image->resize(width, height);
    // The cast to a reference throws std::bad_cast if the canvas is of another kind, instead of
    // yielding null.
    auto& canvas = dynamic_cast<CanvasImpl&>(*image->canvas());
    // Straight into the bitmap, so that no test depends on the canvas to
    // prepare its paper.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Gdiplus::DllExports::GdipBitmapSetPixel(canvas.fBitmap.get(), x, y, 0xFFFFFFFF);
    return image;
}

Color pixelAt(Image& image, int x, int y) {
    auto& canvas = dynamic_cast<CanvasImpl&>(*image.canvas());
    Gdiplus::ARGB value = 0;
    auto status = Gdiplus::DllExports::GdipBitmapGetPixel(canvas.fBitmap.get(), x, y, &value);
    if (status != Gdiplus::Ok) throw std::runtime_error("GdipBitmapGetPixel: " + std::to_string(status));
    // The value is packed as ARGB: 0xFF102030 gives red 0x10, green 0x20, blue 0x30 and alpha
    // 0xFF.
    return Color{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value),
                 static_cast<uint8_t>(value >> 24)};
}

int countPixels(Image& image, int left, int top, int right, int bottom, const std::function<bool(Color)>& predicate) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (predicate(pixelAt(image, x, y))) ++count;
    return count;
}

// All three channels must be below 128, so pure red is not dark. Alpha is ignored.
bool isDark(Color color) { return color.red < 128 && color.green < 128 && color.blue < 128; }

}  // namespace orvo::test

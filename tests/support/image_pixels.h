// Reading back what the toolkit drew into an image.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "canvas.h"

namespace orvo::test {

// A new image of that size, every pixel opaque white.
std::shared_ptr<Image> whiteImage(int64_t width, int64_t height);

// The pixel as GDI+ reports it, with alpha not premultiplied.
Color pixelAt(Image& image, int x, int y);

// How many pixels from (left, top) up to, not including, (right, bottom)
// satisfy the predicate.
int countPixels(Image& image, int left, int top, int right, int bottom, const std::function<bool(Color)>& predicate);

bool isDark(Color color);

}  // namespace orvo::test

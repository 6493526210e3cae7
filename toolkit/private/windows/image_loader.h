// Image files as GDI+ bitmaps, owned so that they are always disposed.
#pragma once

#include <memory>
#include <string>

#include "system_functions.h"

namespace orvo {

struct BitmapRelease {
    void operator()(Gdiplus::GpBitmap* bitmap) const { sys::GdipDisposeImage(bitmap); }
};

using OwnedBitmap = std::unique_ptr<Gdiplus::GpBitmap, BitmapRelease>;

// Raises the image loader's errors for a missing or undecodable file.
OwnedBitmap pLoadBitmapFromFile(const std::string& path);

}  // namespace orvo

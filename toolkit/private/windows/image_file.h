// Reading image files into GDI+ bitmaps, for images and window icons.
#pragma once

#include <string>

#include "gdiplus_object.h"

namespace orvo {

// Loads any format GDI+ decodes into bitmap. A missing file raises
// "Faild to load image from file '<path>': File does not exist"; a file GDI+
// cannot read raises that text up to the path's closing quote, followed by
// the GDI+ status.
void pGdipCreateBitmapFromFileWrapped(const std::string& filename, GdiplusBitmap& bitmap);

}  // namespace orvo

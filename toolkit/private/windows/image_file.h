// Reading image files into GDI+ bitmaps, for images and window icons.
#pragma once

#include <string>

#include "gdiplus_object.h"

namespace orvo {

// Loads any format GDI+ decodes into bitmap; the bitmap keeps the file open.
// A missing file raises "Failed to load image from file '<path>': File does
// not exist"; a file the system cannot open gives that text up to the path's
// closing quote with the system's reason, and one GDI+ cannot decode
// "...: The file is not an image the system can decode. (GDI+ Status: <n>)".
// A path that is not valid UTF-8 is refused before anything is opened.
void pGdipCreateBitmapFromFileWrapped(const std::string& filename, GdiplusBitmap& bitmap);

// Why an image file cannot be written there (GDI+ gives only a status): an
// empty path, a directory or a read-only file, and with tryOpening the
// system's reason for not opening it for writing. Empty when nothing is found
// wrong.
std::string pImageWriteFailure(const std::string& filename, bool tryOpening);

}  // namespace orvo

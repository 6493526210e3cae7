#include "image_file.h"

#include "app.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// A directory is no image file: it counts as missing.
bool isFile(const std::string& path) {
    DWORD attributes = GetFileAttributesW(pUtf8ToUtf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void pGdipCreateBitmapFromFileWrapped(const std::string& filename, GdiplusBitmap& bitmap) {
    auto status = sys::GdipCreateBitmapFromFile(pUtf8ToUtf16(filename).c_str(), bitmap.out());
    if (status == Gdiplus::Ok) return;
    // GDI+ gives one status for missing and for undecodable files alike.
    std::string message = "Faild to load image from file '" + filename + "'";
    if (!isFile(filename)) raiseError(message + ": File does not exist");
    pCheckGdiplusStatus(status, message);
}

}  // namespace orvo

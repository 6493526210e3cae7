#include "image_file.h"

#include "app.h"
#include "platform.h"
#include "text_conversion.h"

namespace orvo {

void pGdipCreateBitmapFromFileWrapped(const std::string& filename, GdiplusBitmap& bitmap) {
    auto status = sys::GdipCreateBitmapFromFile(pUtf8ToUtf16(filename).c_str(), bitmap.out());
    if (status == Gdiplus::Ok) return;
    // GDI+ gives one status for missing and for undecodable files alike.
    std::string message = "Faild to load image from file '" + filename + "'";
    // A directory is no image file: it counts as missing.
    if (!fileExists(filename)) raiseError(message + ": File does not exist");
    pCheckGdiplusStatus(status, message);
}

}  // namespace orvo

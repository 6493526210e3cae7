/*
 * Decodes an image file through GDI+ into a bitmap that its owner disposes, and looks for the
 * cause only after a failure.
 */
#include "image_loader.h"

#include "app.h"
#include "platform.h"
#include "system_errors.h"
#include "text_conversion.h"

namespace orvo {

OwnedBitmap pLoadBitmapFromFile(const std::string& path) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    std::wstring pathUtf16 = pUtf8ToUtf16(path);
    int status = sys::GdipCreateBitmapFromFile(pathUtf16.c_str(), &bitmap);
    if (status == Gdiplus::Ok) return OwnedBitmap(bitmap);
    std::string message = "Faild to load image from file '" + path + "'";
    // The GDI+ status alone does not tell a missing file from an undecodable one.
    if (!fileExists(path)) raiseError(message + ": File does not exist");
    pCheckGdiplusStatus(status, message);
    return nullptr;
}

}  // namespace orvo

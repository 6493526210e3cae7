// The image on GDI+: a bitmap in its canvas, drawn into through the canvas's
// graphics object.
#pragma once

#include <cstdint>
#include <string>

#include "canvas.h"
#include "canvas_impl.h"
#include "native_handles.h"
#include "win32.h"

namespace orvo {

class ImageImpl : public Image {
public:
    // Releases the bitmap and every native object of the canvas, also when
    // someone else still holds the canvas.
    ~ImageImpl() override;

    void resize(int64_t width, int64_t height) override;
    void loadFromFile(const std::string& filePath) override;
    void saveToBitmapFile(const std::string& filePath) override;
    void saveToPngFile(const std::string& filePath) override;
    // quality: 0 (smallest file) to 100 (best picture); values outside are
    // taken as the nearest end.
    void saveToJpegFile(const std::string& filePath, int64_t quality) override;
    uint8_t* beginPixelDataAccess() override;
    void endPixelDataAccess() override;
    // An icon of the image's pixels, transparency kept; null for an image
    // without pixels.
    OwnedIcon makeIcon();
    // The same, scaled once to side × side: a large image is not made into
    // an icon of its own size for the system to shrink.
    OwnedIcon makeIcon(int32_t side);

    // The lock held between beginPixelDataAccess and endPixelDataAccess.
    Gdiplus::BitmapData bitmapDataLockBits{};

private:
    CanvasImpl& nativeCanvas();
    void pSave(const std::string& filePath, const CLSID& encoder, const Gdiplus::EncoderParameters* parameters);
};

}  // namespace orvo

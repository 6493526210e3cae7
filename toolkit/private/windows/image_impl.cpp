#include "image_impl.h"

#include <algorithm>
#include <utility>

#include "image_file.h"
#include "int32_range.h"
#include "text_conversion.h"

namespace orvo {

namespace {

using namespace Gdiplus;

// The system's image encoders.
constexpr CLSID bmpEncoder = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID jpegEncoder = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID pngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
// The JPEG encoder's quality parameter (a LONG from 0 to 100).
constexpr GUID qualityParameter = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

// A memory device context compatible with the screen.
class MemoryDC {
public:
    MemoryDC() : fDC(sys::CreateCompatibleDC(nullptr)) {
        if (!fDC) pRaiseLastOSError();
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() { sys::DeleteDC(fDC); }
    HDC get() const { return fDC; }

private:
    HDC fDC;
};

// A bitmap in the screen's format: GDI+ takes the format from a graphics
// object on a screen-compatible device.
GdiplusBitmap screenCompatibleBitmap(int32_t width, int32_t height) {
    MemoryDC dc;
    GdiplusGraphics graphics;
    pCheckGdiplusStatus(sys::GdipCreateFromHDC(dc.get(), graphics.out()));
    GdiplusBitmap bitmap;
    pCheckGdiplusStatus(sys::GdipCreateBitmapFromGraphics(width, height, graphics.get(), bitmap.out()));
    graphics.reset();
    return bitmap;
}

GdiplusGraphics graphicsOf(const GdiplusBitmap& bitmap) {
    GdiplusGraphics graphics;
    pCheckGdiplusStatus(sys::GdipGetImageGraphicsContext(bitmap.get(), graphics.out()));
    return graphics;
}

// The old bitmap goes before its replacement is made, and the new one is
// taken only when every step worked: a failure leaves the image without one.
void dropBitmap(CanvasImpl& canvas) {
    canvas.fGraphics.reset();
    canvas.fBitmap.reset();
}

}  // namespace

std::shared_ptr<Image> newImage() {
    auto image = std::make_shared<ImageImpl>();
    image->fCanvas = newCanvas();
    return image;
}

ImageImpl::~ImageImpl() {
    if (auto* canvas = dynamic_cast<CanvasImpl*>(fCanvas.get())) canvas->pReleaseNativeObjects();
}

void ImageImpl::resize(int64_t width, int64_t height) {
    int32_t nativeWidth = pToInt32(width), nativeHeight = pToInt32(height);
    CanvasImpl& canvas = nativeCanvas();
    dropBitmap(canvas);
    GdiplusBitmap bitmap = screenCompatibleBitmap(nativeWidth, nativeHeight);
    GdiplusGraphics graphics = graphicsOf(bitmap);
    // Text on images is smoothed; control canvases keep the system's hint.
    pCheckGdiplusStatus(sys::GdipSetTextRenderingHint(graphics.get(), TextRenderingHintAntiAlias));
    canvas.fBitmap = std::move(bitmap);
    canvas.fGraphics = std::move(graphics);
    canvas.fWidth = width;
    canvas.fHeight = height;
}

void ImageImpl::loadFromFile(const std::string& filePath) {
    CanvasImpl& canvas = nativeCanvas();
    dropBitmap(canvas);
    canvas.fWidth = 0;
    canvas.fHeight = 0;
    GdiplusBitmap bitmap;
    pGdipCreateBitmapFromFileWrapped(filePath, bitmap);
    GdiplusGraphics graphics = graphicsOf(bitmap);
    UINT width = 0, height = 0;
    pCheckGdiplusStatus(sys::GdipGetImageWidth(bitmap.get(), &width));
    pCheckGdiplusStatus(sys::GdipGetImageHeight(bitmap.get(), &height));
    canvas.fBitmap = std::move(bitmap);
    canvas.fGraphics = std::move(graphics);
    canvas.fWidth = width;
    canvas.fHeight = height;
}

void ImageImpl::saveToBitmapFile(const std::string& filePath) { pSave(filePath, bmpEncoder, nullptr); }

void ImageImpl::saveToPngFile(const std::string& filePath) { pSave(filePath, pngEncoder, nullptr); }

void ImageImpl::saveToJpegFile(const std::string& filePath, int64_t quality) {
    ULONG value = static_cast<ULONG>(std::clamp<int64_t>(quality, 0, 100));
    EncoderParameters parameters{};
    parameters.Count = 1;
    parameters.Parameter[0] = {qualityParameter, 1, EncoderParameterValueTypeLong, &value};
    pSave(filePath, jpegEncoder, &parameters);
}

uint8_t* ImageImpl::beginPixelDataAccess() {
    CanvasImpl& canvas = nativeCanvas();
    Rect whole(0, 0, pToInt32(width()), pToInt32(height()));
    pCheckGdiplusStatus(sys::GdipBitmapLockBits(canvas.fBitmap.get(), &whole, ImageLockModeWrite,
                                                PixelFormat32bppARGB, &bitmapDataLockBits));
    return static_cast<uint8_t*>(bitmapDataLockBits.Scan0);
}

void ImageImpl::endPixelDataAccess() {
    pCheckGdiplusStatus(sys::GdipBitmapUnlockBits(nativeCanvas().fBitmap.get(), &bitmapDataLockBits));
}

CanvasImpl& ImageImpl::nativeCanvas() { return dynamic_cast<CanvasImpl&>(*fCanvas); }

void ImageImpl::pSave(const std::string& filePath, const CLSID& encoder, const EncoderParameters* parameters) {
    pCheckGdiplusStatus(
        sys::GdipSaveImageToFile(nativeCanvas().fBitmap.get(), pUtf8ToUtf16(filePath).c_str(), &encoder, parameters));
}

}  // namespace orvo

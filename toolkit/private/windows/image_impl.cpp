#include "image_impl.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "app.h"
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

GdiplusGraphics graphicsOf(const GdiplusBitmap& bitmap, const CanvasImpl& canvas) {
    GdiplusGraphics graphics;
    pCheckGdiplusStatus(sys::GdipGetImageGraphicsContext(bitmap.get(), graphics.out()));
    pCheckGdiplusStatus(sys::GdipSetTextRenderingHint(graphics.get(), canvas.fTextRenderingHint));
    return graphics;
}

// A lock on all of a bitmap's pixels as 32-bit ARGB.
class PixelLock {
public:
    PixelLock(GpBitmap* bitmap, UINT mode, int32_t width, int32_t height) : fBitmap(bitmap) {
        Rect whole(0, 0, width, height);
        pCheckGdiplusStatus(sys::GdipBitmapLockBits(bitmap, &whole, mode, PixelFormat32bppARGB, &fData));
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;
    ~PixelLock() {
        if (fBitmap) sys::GdipBitmapUnlockBits(fBitmap, &fData);
    }
    uint8_t* row(int32_t y) const { return static_cast<uint8_t*>(fData.Scan0) + ptrdiff_t{fData.Stride} * y; }
    // Unlocking writes the pixels back: a failure is raised.
    void unlock() { pCheckGdiplusStatus(sys::GdipBitmapUnlockBits(std::exchange(fBitmap, nullptr), &fData)); }

private:
    GpBitmap* fBitmap;
    BitmapData fData{};
};

// The pixels of a bitmap read from a file, in a 32-bit ARGB bitmap of their
// own: GDI+ gives no graphics object for palette formats, and the file's
// bitmap keeps the file open while it lives.
GdiplusBitmap argbCopy(const GdiplusBitmap& source, int32_t width, int32_t height) {
    GdiplusBitmap copy;
    pCheckGdiplusStatus(
        sys::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, copy.out()));
    PixelLock from(source.get(), ImageLockModeRead, width, height);
    PixelLock to(copy.get(), ImageLockModeWrite, width, height);
    for (int32_t y = 0; y < height; ++y) std::memcpy(to.row(y), from.row(y), size_t{4} * static_cast<size_t>(width));
    to.unlock();
    return copy;
}

// The longest side drawn on to its end. GDI+ takes coordinates as 32-bit
// floats, exact for whole numbers only up to 2^24: measured under Wine, the
// last pixel of a side of 2^24 is not drawn where it is asked for, that of a
// side of 2^23 is. (Far longer sides, though within the pixel count below,
// ended the process: 134,217,729 wide when let go, 268,435,455 high at the
// first line drawn.)
constexpr int64_t maxImageSide = int64_t{1} << 23;

// GDI+ counts a bitmap's bytes in 32 bits; under Wine a larger bitmap wraps
// that count and the first drawing ends the process. Both checks come before
// anything is allocated.
void checkImageSize(int64_t width, int64_t height) {
    std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) raiseError("Image size " + size + " is not positive.");
    if (width > maxImageSide || height > maxImageSide)
        raiseError("Image size " + size + " is too large for the system (at most " + std::to_string(maxImageSide) +
                   " pixels a side).");
    if (width * height > INT32_MAX / 4)
        raiseError("Image size " + size + " is too large for the system (at most " +
                   std::to_string(INT32_MAX / 4) + " pixels).");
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
    auto canvas = newCanvas();
    // Text on images is smoothed (an image has no pixel grid of a screen to
    // fit it to); control canvases keep the system's hint.
    canvas->fTextRenderingHint = TextRenderingHintAntiAlias;
    image->fCanvas = canvas;
    return image;
}

ImageImpl::~ImageImpl() {
    if (auto* canvas = dynamic_cast<CanvasImpl*>(fCanvas.get())) canvas->pReleaseNativeObjects();
}

void ImageImpl::resize(int64_t width, int64_t height) {
    int32_t nativeWidth = pToInt32(width), nativeHeight = pToInt32(height);
    checkImageSize(width, height);
    CanvasImpl& canvas = nativeCanvas();
    dropBitmap(canvas);
    GdiplusBitmap bitmap = screenCompatibleBitmap(nativeWidth, nativeHeight);
    GdiplusGraphics graphics = graphicsOf(bitmap, canvas);
    canvas.fBitmap = std::move(bitmap);
    canvas.fGraphics = std::move(graphics);
    canvas.fWidth = width;
    canvas.fHeight = height;
}

// The picture is read whole before the image changes: a file that cannot
// be read or decoded leaves the image as it was.
void ImageImpl::loadFromFile(const std::string& filePath) {
    GdiplusBitmap file;
    pGdipCreateBitmapFromFileWrapped(filePath, file);
    UINT width = 0, height = 0;
    pCheckGdiplusStatus(sys::GdipGetImageWidth(file.get(), &width));
    pCheckGdiplusStatus(sys::GdipGetImageHeight(file.get(), &height));
    GdiplusBitmap bitmap = argbCopy(file, static_cast<int32_t>(width), static_cast<int32_t>(height));
    file.reset();
    CanvasImpl& canvas = nativeCanvas();
    GdiplusGraphics graphics = graphicsOf(bitmap, canvas);
    dropBitmap(canvas);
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
    pCheckGdiplusStatus(sys::GdipBitmapLockBits(canvas.fBitmap.get(), &whole, ImageLockModeRead | ImageLockModeWrite,
                                                PixelFormat32bppARGB, &bitmapDataLockBits));
    return static_cast<uint8_t*>(bitmapDataLockBits.Scan0);
}

void ImageImpl::endPixelDataAccess() {
    pCheckGdiplusStatus(sys::GdipBitmapUnlockBits(nativeCanvas().fBitmap.get(), &bitmapDataLockBits));
}

CanvasImpl& ImageImpl::nativeCanvas() { return dynamic_cast<CanvasImpl&>(*fCanvas); }

OwnedIcon ImageImpl::makeIcon() {
    GpBitmap* bitmap = nativeCanvas().fBitmap.get();
    if (!bitmap) return nullptr;
    HICON icon = nullptr;
    pCheckGdiplusStatus(sys::GdipCreateHICONFromBitmap(bitmap, &icon));
    return OwnedIcon(icon);
}

OwnedIcon ImageImpl::makeIcon(int32_t side) {
    GpBitmap* bitmap = nativeCanvas().fBitmap.get();
    if (!bitmap) return nullptr;
    if (width() == side && height() == side) return makeIcon();
    GdiplusBitmap scaled;
    pCheckGdiplusStatus(
        sys::GdipCreateBitmapFromScan0(side, side, 0, PixelFormat32bppARGB, nullptr, scaled.out()));
    {
        GdiplusGraphics graphics;
        pCheckGdiplusStatus(sys::GdipGetImageGraphicsContext(scaled.get(), graphics.out()));
        pCheckGdiplusStatus(sys::GdipDrawImageRectI(graphics.get(), bitmap, 0, 0, side, side));
    }
    HICON icon = nullptr;
    pCheckGdiplusStatus(sys::GdipCreateHICONFromBitmap(scaled.get(), &icon));
    return OwnedIcon(icon);
}

void ImageImpl::pSave(const std::string& filePath, const CLSID& encoder, const EncoderParameters* parameters) {
    std::wstring path = pUtf8PathToUtf16(filePath);
    GpBitmap* bitmap = nativeCanvas().fBitmap.get();
    std::string message = "Failed to save image to file '" + pQuotedPath(filePath) + "': ";
    if (bitmap) {
        std::string refusal = pImageWriteFailure(filePath, false);
        if (!refusal.empty()) raiseError(message + refusal);
    }
    auto status = sys::GdipSaveImageToFile(bitmap, path.c_str(), &encoder, parameters);
    if (status == Ok || !bitmap) pCheckGdiplusStatus(status);
    std::string failure = pImageWriteFailure(filePath, true);
    if (!failure.empty()) raiseError(message + failure);
    pCheckGdiplusStatus(status, message + "The system could not write the image.");
}

}  // namespace orvo

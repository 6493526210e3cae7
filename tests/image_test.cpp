#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app.h"
#include "canvas_impl.h"
#include "image_impl.h"
#include "image_pixels.h"
#include "system_intercept.h"
#include "text_conversion.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::pixelAt;
using test::errorOf;
using test::whiteImage;

CanvasImpl& canvasOf(Image& image) { return dynamic_cast<CanvasImpl&>(*image.canvas()); }

std::string fileStart(const std::string& path, size_t count) {
    std::ifstream file(std::filesystem::path(pUtf8ToUtf16(path)), std::ios::binary);
    std::string bytes(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

// A fresh directory per test for the files it writes.
class Images : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }

    void SetUp() override {
        fDirectory = std::filesystem::temp_directory_path() /
                     ("orvo-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(fDirectory);
        std::filesystem::create_directories(fDirectory);
    }
    void TearDown() override { std::filesystem::remove_all(fDirectory); }

    std::string path(const std::string& name) const { return pUtf16ToUtf8((fDirectory / name).wstring(), false); }

    std::filesystem::path fDirectory;
};

TEST_F(Images, NewImageHasAnEmptyCanvasWithTheApplicationDefaults) {
    auto image = newImage();
    auto canvas = std::dynamic_pointer_cast<CanvasImpl>(image->canvas());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(image->width(), 0);
    EXPECT_EQ(image->height(), 0);
    EXPECT_FALSE(canvas->fBitmap || canvas->fGraphics);
    EXPECT_EQ(canvas->fontFamily(), app.defaultFontFamily());
    EXPECT_EQ(canvas->textColor(), app.defaultTextColor());
}

TEST_F(Images, ResizeGivesABitmapOfThatSizeReadyForDrawing) {
    auto image = newImage();
    image->resize(37, 21);
    EXPECT_EQ(image->width(), 37);
    EXPECT_EQ(image->height(), 21);
    EXPECT_EQ(image->canvas()->width(), 37);
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(canvasOf(*image).fBitmap.get(), &width);
    Gdiplus::DllExports::GdipGetImageHeight(canvasOf(*image).fBitmap.get(), &height);
    EXPECT_EQ(width, 37u);
    EXPECT_EQ(height, 21u);
    Gdiplus::TextRenderingHint hint{};
    Gdiplus::DllExports::GdipGetTextRenderingHint(canvasOf(*image).fGraphics.get(), &hint);
    EXPECT_EQ(hint, Gdiplus::TextRenderingHintAntiAlias);

    image->canvas()->areaColor(rgb(0, 0, 255));
    image->canvas()->drawRectArea(36, 20, 1, 1);
    EXPECT_EQ(pixelAt(*image, 36, 20), rgb(0, 0, 255));

    image->resize(5, 6);
    EXPECT_EQ(image->width(), 5);
    EXPECT_EQ(image->height(), 6);
}

TEST_F(Images, ResizeOutOfRangeKeepsTheImage) {
    auto image = whiteImage(8, 8);
    for (auto [width, height] : {std::pair<int64_t, int64_t>{int64_t{1} << 31, 10}, {10, -(int64_t{1} << 31) - 1}}) {
        EXPECT_THROW(image->resize(width, height), std::out_of_range);
        EXPECT_EQ(image->width(), 8);
        EXPECT_EQ(pixelAt(*image, 7, 7), rgb(255, 255, 255));
    }
}

TEST_F(Images, SaversWriteTheirFormatWhateverTheExtension) {
    struct Case {
        const char* name;
        std::function<void(Image&, const std::string&)> save;
        std::string magic;
    };
    const Case cases[] = {
        {"png.jpg", [](Image& image, const std::string& path) { image.saveToPngFile(path); },
         "\x89PNG\r\n\x1A\n"},
        {"bmp.png", [](Image& image, const std::string& path) { image.saveToBitmapFile(path); }, "BM"},
        {"jpeg.bmp", [](Image& image, const std::string& path) { image.saveToJpegFile(path, 80); },
         "\xFF\xD8\xFF"},
    };
    auto image = whiteImage(16, 8);
    for (const auto& [name, save, magic] : cases) {
        save(*image, path(name));
        EXPECT_EQ(fileStart(path(name), magic.size()), magic) << name;
    }
}

TEST_F(Images, SavedFilesLoadBackWithTheirPixels) {
    auto image = whiteImage(12, 7);
    image->canvas()->setPixel(3, 2, rgb(200, 10, 20));
    image->canvas()->setPixel(11, 6, rgb(0, 0, 0));
    for (auto save : {&Image::saveToPngFile, &Image::saveToBitmapFile}) {
        std::string file = path("round trip");
        (image.get()->*save)(file);
        auto loaded = newImage();
        loaded->loadFromFile(file);
        EXPECT_EQ(loaded->width(), 12);
        EXPECT_EQ(loaded->height(), 7);
        EXPECT_EQ(pixelAt(*loaded, 3, 2), rgb(200, 10, 20));
        EXPECT_EQ(pixelAt(*loaded, 11, 6), rgb(0, 0, 0));
        EXPECT_EQ(pixelAt(*loaded, 0, 0), rgb(255, 255, 255));
        EXPECT_TRUE(canvasOf(*loaded).fGraphics) << "a loaded image can be drawn on";
    }
}

TEST_F(Images, JpegQualityGoesToTheEncoder) {
    struct Case {
        int64_t quality;
        ULONG passed;
    };
    static ULONG passedQuality;
    static bool qualityGiven;
    static decltype(sys::GdipSaveImageToFile) save;
    save = sys::GdipSaveImageToFile;
    struct Restore {
        ~Restore() { sys::GdipSaveImageToFile = save; }
    } restore;
    sys::GdipSaveImageToFile = [](Gdiplus::GpImage* image, const WCHAR* file, const CLSID* encoder,
                                  const Gdiplus::EncoderParameters* parameters) {
        // {1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}: the encoder's quality.
        constexpr GUID quality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
        qualityGiven = parameters && parameters->Count == 1 && parameters->Parameter[0].Guid == quality &&
                       parameters->Parameter[0].NumberOfValues == 1 &&
                       parameters->Parameter[0].Type == Gdiplus::EncoderParameterValueTypeLong;
        if (qualityGiven) passedQuality = *static_cast<ULONG*>(parameters->Parameter[0].Value);
        return save(image, file, encoder, parameters);
    };
    auto image = whiteImage(8, 8);
    for (auto [quality, passed] : {Case{75, 75}, Case{0, 0}, Case{100, 100}, Case{150, 100}, Case{-5, 0}}) {
        qualityGiven = false;
        image->saveToJpegFile(path("quality.jpg"), quality);
        EXPECT_TRUE(qualityGiven) << quality;
        EXPECT_EQ(passedQuality, passed) << quality;
    }
}

TEST_F(Images, MissingFilesAndDirectoriesDoNotExist) {
    std::filesystem::create_directory(fDirectory / "folder.png");
    for (const std::string& missing : {path("nothing here.png"), path("folder.png")}) {
        auto image = newImage();
        EXPECT_EQ(errorOf([&] { image->loadFromFile(missing); }),
                  "Faild to load image from file '" + missing + "': File does not exist");
    }
}

TEST_F(Images, UndecodableFileReportsTheGdiplusStatus) {
    std::string file = path("corrupt.png");
    std::ofstream(std::filesystem::path(pUtf8ToUtf16(file)), std::ios::binary) << "\x89PNG but nothing else";
    auto image = newImage();
    std::string error = errorOf([&] { image->loadFromFile(file); });
    std::string expected = "Faild to load image from file '" + file + "' (GDI+ Status: ";
    EXPECT_EQ(error.substr(0, expected.size()), expected);
    EXPECT_NE(error, expected + "0)");
    EXPECT_EQ(error.back(), ')');
}

TEST_F(Images, FailedLoadLeavesNoBitmap) {
    auto image = whiteImage(8, 8);
    EXPECT_THROW(image->loadFromFile(path("missing.png")), Exception);
    EXPECT_EQ(image->width(), 0);
    EXPECT_EQ(image->height(), 0);
    EXPECT_FALSE(canvasOf(*image).fBitmap || canvasOf(*image).fGraphics);
    EXPECT_EQ(errorOf([&] { image->canvas()->drawLine(0, 0, 1, 1); }), "Canvas is not in drawing state.");
}

TEST_F(Images, WithoutBitmapSavingAndLockingAreGdiplusErrors) {
    const std::pair<const char*, std::function<void(Image&)>> operations[] = {
        {"png", [&](Image& image) { image.saveToPngFile(path("a.png")); }},
        {"bmp", [&](Image& image) { image.saveToBitmapFile(path("a.bmp")); }},
        {"jpeg", [&](Image& image) { image.saveToJpegFile(path("a.jpg"), 50); }},
        {"lock", [](Image& image) { image.beginPixelDataAccess(); }},
    };
    for (const auto& [name, operation] : operations) {
        auto image = newImage();
        EXPECT_EQ(errorOf([&] { operation(*image); }), "A GDI+ error occured. (GDI+ Status: 2)") << name;
    }
}

TEST_F(Images, PixelDataWrittenDuringAccessAppearsAfterwards) {
    auto image = whiteImage(10, 10);
    auto& lock = dynamic_cast<ImageImpl&>(*image).bitmapDataLockBits;
    uint8_t* pixels = image->beginPixelDataAccess();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(lock.Width, 10u);
    EXPECT_EQ(lock.Height, 10u);
    EXPECT_EQ(lock.Stride, 40);
    // Blue, green, red, alpha; each pixel's colour tells its place.
    for (int i = 0; i < 100; ++i) {
        pixels[4 * i + 0] = static_cast<uint8_t>(i);
        pixels[4 * i + 1] = static_cast<uint8_t>(2 * i);
        pixels[4 * i + 2] = static_cast<uint8_t>(255 - i);
        pixels[4 * i + 3] = 255;
    }
    image->endPixelDataAccess();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            int i = 10 * y + x;
            ASSERT_EQ(pixelAt(*image, x, y), rgb(255 - i, 2 * i, i)) << x << ", " << y;
        }
}

}  // namespace
}  // namespace orvo

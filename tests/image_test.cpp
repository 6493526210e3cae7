/*
 * Checks images against the real GDI+: sizing, drawing, loading, saving and raw pixel access, down
 * to the wording of errors. A test usually makes an image with newImage or whiteImage, acts on it,
 * then reads single pixels back or reloads the file it wrote. Files go in a directory named after
 * the running test, made before it and deleted after it. Where the public interface shows too
 * little, a test looks at the canvas's own bitmap and graphics, or counts or replaces calls in the
 * sys function table. That table is shared by the whole process, so a replaced entry has to be put
 * back before the test ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "app.h"
#include "canvas_impl.h"
#include "dialogs.h"
#include "image_impl.h"
#include "image_pixels.h"
#include "native_objects.h"
#include "system_intercept.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "window.h"

namespace orvo {
namespace {

using namespace std::string_literals;
using test::Intercept;
using test::pixelAt;
using test::errorOf;
using test::whiteImage;

// Gives the tests the implementation's fBitmap and fGraphics. The cast is to a reference, so a
// canvas of another type throws std::bad_cast instead of giving null. The result doesn't keep the
// canvas alive: use it while the image still holds that canvas.
CanvasImpl& canvasOf(Image& image) { return dynamic_cast<CanvasImpl&>(*image.canvas()); }

// Reads at most count bytes. The buffer is made full size and then cut to what was really read, so
// a shorter file comes back whole and one that can't be opened gives an empty string, not an
// error. Asking for 10 bytes of a file holding "old" gives "old".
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
    // Runs once, before the first test of this fixture, not before each one.
    static void SetUpTestSuite() { test::startToolkit(); }

    // Clears the directory before making it, since a run that was killed never reached TearDown
    // and may have left files there. Several tests count the directory's files, so leftovers would
    // make them fail.
    void SetUp() override {
        fDirectory = std::filesystem::temp_directory_path() /
                     ("orvo-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(fDirectory);
        std::filesystem::create_directories(fDirectory);
    }
    void TearDown() override { std::filesystem::remove_all(fDirectory); }

    // Gives the full path as UTF-8, the form the image methods take. An empty name gives the
    // directory with a trailing separator, so path("") + name can append raw bytes that must not
    // pass through the UTF-16 conversion here.
    std::string path(const std::string& name) const {
        return pUtf16ToUtf8((fDirectory / std::filesystem::path(pUtf8ToUtf16(name))).wstring(), false);
    }

    // Binary mode keeps line feeds in the bytes as they are. The stream is a temporary, closed at
    // the end of the statement, so the file is complete and no longer held when the next call
    // opens it.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(fDirectory / std::filesystem::path(pUtf8ToUtf16(name)), std::ios::binary) << bytes;
    }

    std::filesystem::path fDirectory;
};

// Counts every bitmap GDI+ creates or disposes and every GDI object, to show
// that a failure leaves nothing behind.
struct ObjectLedger {
    // The three ways a bitmap comes into being here are counted apart but all end in
    // GdipDisposeImage, so expectNothingLeft compares their sum with that one count. Make the
    // ledger just before the operation under test: a bitmap made earlier and disposed of during it
    // would upset the balance.
    Intercept<sys::GdipCreateBitmapFromFile> bitmapsLoaded;
    Intercept<sys::GdipCreateBitmapFromScan0> bitmapsMade;
    Intercept<sys::GdipCreateBitmapFromGraphics> bitmapsCreated;
    Intercept<sys::GdipGetImageGraphicsContext> graphicsMade;
    Intercept<sys::GdipDeleteGraphics> graphicsDeleted;
    Intercept<sys::GdipDisposeImage> bitmapsDisposed;
    // The count when the ledger is made, which expectNothingLeft compares with the count at its
    // own call.
    size_t gdiObjects = test::liveGdiObjects();

    // Creations count by their successes, as a failed call leaves nothing to release, and releases
    // by their calls. The totals match only when whatever was made since the ledger began is gone
    // again, so this suits operations that fail, not a load whose image still holds its new
    // bitmap.
    void expectNothingLeft(const std::string& when) const {
        EXPECT_EQ(bitmapsLoaded.successes() + bitmapsMade.successes() + bitmapsCreated.successes(),
                  bitmapsDisposed.calls())
            << when;
        EXPECT_EQ(graphicsMade.successes(), graphicsDeleted.calls()) << when;
        EXPECT_EQ(test::liveGdiObjects(), gdiObjects) << when;
    }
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
    // The size is asked of GDI+ itself as well, so an image that merely remembered the numbers it
    // was given would not pass.
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(canvasOf(*image).fBitmap.get(), &width);
    Gdiplus::DllExports::GdipGetImageHeight(canvasOf(*image).fBitmap.get(), &height);
    EXPECT_EQ(width, 37u);
    EXPECT_EQ(height, 21u);
    Gdiplus::TextRenderingHint hint{};
    Gdiplus::DllExports::GdipGetTextRenderingHint(canvasOf(*image).fGraphics.get(), &hint);
    EXPECT_EQ(hint, Gdiplus::TextRenderingHintAntiAlias);

    image->canvas()->areaColor(rgb(0, 0, 255));
    // (36, 20) is the last pixel of a 37 x 21 image: drawing there shows that the bitmap reaches
    // its full size in both directions.
    image->canvas()->drawRectArea(36, 20, 1, 1);
    EXPECT_EQ(pixelAt(*image, 36, 20), rgb(0, 0, 255));

    image->resize(5, 6);
    EXPECT_EQ(image->width(), 5);
    EXPECT_EQ(image->height(), 6);
}

TEST_F(Images, ResizeOutOfRangeKeepsTheImage) {
    auto image = whiteImage(8, 8);
    // Each pair has one side just outside the range of a 32-bit int. Cut to 32 bits, 2^31 would
    // become -2147483648 and -2^31 - 1 would become 2147483647, a positive size, so the range has
    // to be checked before any narrowing.
    for (auto [width, height] : {std::pair<int64_t, int64_t>{int64_t{1} << 31, 10}, {10, -(int64_t{1} << 31) - 1}}) {
        EXPECT_THROW(image->resize(width, height), Exception);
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
    // Each name carries the extension of another format, so a saver that chose its encoder by the
    // extension would write the wrong first bytes. The length of magic also decides how many bytes
    // are read back for the comparison.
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
    // PNG and bitmap files keep colours exactly, so pixels can be compared for equality; JPEG is
    // lossy and is left out. Both passes use one file name without an extension, so the second
    // save replaces the first file and loading has to recognise the format by content.
    for (auto save : {&Image::saveToPngFile, &Image::saveToBitmapFile}) {
        std::string file = path("round trip");
        (image.get()->*save)(file);
        auto loaded = newImage();
        loaded->loadFromFile(file);
        EXPECT_EQ(loaded->width(), 12);
        EXPECT_EQ(loaded->height(), 7);
        // (3, 2) is off the diagonal and off centre, so a picture loaded mirrored or with its axes
        // swapped would show white here.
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
    // Static, because the replacement below must be a lambda without captures to convert to a
    // plain function pointer, and such a lambda can still reach static locals.
    static ULONG passedQuality;
    static bool qualityGiven;
    static decltype(sys::GdipSaveImageToFile) save;
    save = sys::GdipSaveImageToFile;
    // Puts the real function back when the test leaves its scope, also by an exception. Without
    // it, later tests would go on saving through the replacement.
    struct Restore {
        ~Restore() { sys::GdipSaveImageToFile = save; }
    } restore;
    // Notes the quality and then makes the real call with the same arguments, so the file is still
    // written and the save reports its true result.
    sys::GdipSaveImageToFile = [](Gdiplus::GpImage* image, const WCHAR* file, const CLSID* encoder,
                                  const Gdiplus::EncoderParameters* parameters) {
        // {1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}: the encoder's quality.
        constexpr GUID quality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
        // The order matters: parameters is tested for null before it is read, and the number and
        // type of values are confirmed before Value is read as a ULONG.
        qualityGiven = parameters && parameters->Count == 1 && parameters->Parameter[0].Guid == quality &&
                       parameters->Parameter[0].NumberOfValues == 1 &&
                       parameters->Parameter[0].Type == Gdiplus::EncoderParameterValueTypeLong;
        if (qualityGiven) passedQuality = *static_cast<ULONG*>(parameters->Parameter[0].Value);
        return save(image, file, encoder, parameters);
    };
    auto image = whiteImage(8, 8);
    // Qualities outside 0 to 100 are brought to the nearest end: 150 is passed on as 100 and -5 as
    // 0.
    for (auto [quality, passed] : {Case{75, 75}, Case{0, 0}, Case{100, 100}, Case{150, 100}, Case{-5, 0}}) {
        // Cleared for each case, because passedQuality keeps its last value: if a save passed no
        // quality at all, the number from the case before could still match.
        qualityGiven = false;
        image->saveToJpegFile(path("quality.jpg"), quality);
        EXPECT_TRUE(qualityGiven) << quality;
        EXPECT_EQ(passedQuality, passed) << quality;
    }
}

TEST_F(Images, MissingFilesAndDirectoriesDoNotExist) {
    // A directory exists on disk, even under an image's name, but is reported in the same words as
    // a missing file.
    std::filesystem::create_directory(fDirectory / "folder.png");
    for (const std::string& missing : {path("nothing here.png"), path("folder.png")}) {
        auto image = newImage();
        EXPECT_EQ(errorOf([&] { image->loadFromFile(missing); }),
                  "Failed to load image from file '" + missing + "': File does not exist");
    }
}

// A load that fails loses nothing: the picture the image held stays, whole
// and drawable, and an image without one stays without.
TEST_F(Images, AFailedLoadLeavesTheImageAsItWas) {
    auto image = whiteImage(8, 6);
    image->canvas()->areaColor(rgb(200, 20, 90));
    image->canvas()->fill();
    // The text starts with a PNG signature, so a glance at the first bytes would accept it and the
    // failure comes when the rest is decoded. The missing file fails in another way, and both must
    // leave the picture alone.
    write("corrupt.png", "\x89PNG\r\n\x1A\n but nothing else"s);
    for (const char* name : {"missing.png", "corrupt.png"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(image->loadFromFile(path(name)), Exception);
        EXPECT_EQ(image->width(), 8);
        EXPECT_EQ(image->height(), 6);
        EXPECT_EQ(pixelAt(*image, 7, 5), rgb(200, 20, 90));
        // Reading a pixel doesn't show that the canvas can still be drawn on; this line does.
        EXPECT_EQ(errorOf([&] { image->canvas()->drawLine(0, 0, 1, 1); }), "no error");
    }
    auto empty = newImage();
    EXPECT_THROW(empty->loadFromFile(path("missing.png")), Exception);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_FALSE(canvasOf(*empty).fBitmap || canvasOf(*empty).fGraphics);
}

TEST_F(Images, WithoutBitmapSavingAndLockingAreGdiplusErrors) {
    const std::pair<const char*, std::function<void(Image&)>> operations[] = {
        {"png", [&](Image& image) { image.saveToPngFile(path("a.png")); }},
        {"bmp", [&](Image& image) { image.saveToBitmapFile(path("a.bmp")); }},
        {"jpeg", [&](Image& image) { image.saveToJpegFile(path("a.jpg"), 50); }},
        {"lock", [](Image& image) { image.beginPixelDataAccess(); }},
    };
    for (const auto& [name, operation] : operations) {
        // A new image for each operation, so none can profit from something an earlier one left
        // behind.
        auto image = newImage();
        EXPECT_EQ(errorOf([&] { operation(*image); }), "A GDI+ error occurred. (GDI+ Status: 2)") << name;
    }
}

TEST_F(Images, PixelDataWrittenDuringAccessAppearsAfterwards) {
    auto image = whiteImage(10, 10);
    // A reference to the image's own lock data, taken before the access begins; the checks below
    // read what beginPixelDataAccess has put there.
    auto& lock = dynamic_cast<ImageImpl&>(*image).bitmapDataLockBits;
    uint8_t* pixels = image->beginPixelDataAccess();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(lock.Width, 10u);
    EXPECT_EQ(lock.Height, 10u);
    // 10 pixels of 4 bytes make 40, so the rows follow each other without padding. The loop below
    // relies on this when it treats the buffer as one run of 100 pixels.
    EXPECT_EQ(lock.Stride, 40);
    // Blue, green, red, alpha; each pixel's colour tells its place.
    for (int i = 0; i < 100; ++i) {
        // With i at most 99, 2 * i reaches 198 and 255 - i falls to 156, so no cast loses
        // anything. Pixel (3, 2) is i = 23 and must read back as red 232, green 46, blue 23.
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

TEST_F(Images, PixelsLeftAloneDuringAccessKeepTheirColour) {
    auto image = whiteImage(6, 4);
    image->canvas()->setPixel(5, 3, rgb(10, 200, 30));
    uint8_t* pixels = image->beginPixelDataAccess();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 255) << "the buffer holds the current pixels";
    // The buffer has to be filled on the way in and written back on the way out: were it only
    // written back, the pixels not touched here would lose their colours.
    pixels[0] = 40;  // blue of (0, 0) only
    image->endPixelDataAccess();
    EXPECT_EQ(pixelAt(*image, 0, 0), rgb(255, 255, 40));
    EXPECT_EQ(pixelAt(*image, 5, 3), rgb(10, 200, 30));
    // 6 x 4 gives 24 pixels, less the two that were changed.
    EXPECT_EQ(test::countPixels(*image, 0, 0, 6, 4, [](Color c) { return c == rgb(255, 255, 255); }), 22);
}

TEST_F(Images, PaletteImagesLoadAndLetGoOfTheirFile) {
    struct Case {
        const char* name;
        std::string bytes;
        Color topRight, bottomRight;
    };
    const Color red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255), white = rgb(255, 255, 255);
    // 2 x 2 pixels: red, green over blue, white (1 bit: red, blue over blue, red).
    const Case cases[] = {
        {"8 bit.bmp",
            "\x42\x4D\x4E\x00\x00\x00\x00\x00\x00\x00\x46\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00"
            "\x00\x00\x01\x00\x08\x00\x00\x00\x00\x00\x08\x00\x00\x00\x13\x0B\x00\x00\x13\x0B\x00\x00\x04\x00"
            "\x00\x00\x00\x00\x00\x00\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00\x02\x03"
            "\x00\x00\x00\x01\x00\x00"s, green, white},
        {"4 bit.bmp",
            "\x42\x4D\x4E\x00\x00\x00\x00\x00\x00\x00\x46\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00"
            "\x00\x00\x01\x00\x04\x00\x00\x00\x00\x00\x08\x00\x00\x00\x13\x0B\x00\x00\x13\x0B\x00\x00\x04\x00"
            "\x00\x00\x00\x00\x00\x00\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00\x23\x00"
            "\x00\x00\x01\x00\x00\x00"s, green, white},
        {"1 bit.bmp",
            "\x42\x4D\x46\x00\x00\x00\x00\x00\x00\x00\x3E\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00"
            "\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00\x08\x00\x00\x00\x13\x0B\x00\x00\x13\x0B\x00\x00\x02\x00"
            "\x00\x00\x00\x00\x00\x00\x00\x00\xFF\x00\xFF\x00\x00\x00\x80\x00\x00\x00\x40\x00\x00\x00"s, blue, red},
        {"8 bit.png",
            "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02"
            "\x08\x03\x00\x00\x00\x45\x68\xFD\x16\x00\x00\x00\x0C\x50\x4C\x54\x45\xFF\x00\x00\x00\xFF\x00\x00"
            "\x00\xFF\xFF\xFF\xFF\xFB\x00\x60\xF6\x00\x00\x00\x0E\x49\x44\x41\x54\x78\x9C\x63\x60\x60\x64\x60"
            "\x62\x06\x00\x00\x11\x00\x07\x9E\xA2\x2A\x12\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82"s,
         green, white},
        {"画像 Ünïcode.gif",
            "\x47\x49\x46\x38\x39\x61\x02\x00\x02\x00\x81\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF"
            "\xFF\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x04\x04\x43\x71\x05\x00\x3B"s, green, white},
    };
    for (const auto& [name, bytes, topRight, bottomRight] : cases) {
        write(name, bytes);
        std::string file = path(name);
        auto image = newImage();
        ASSERT_EQ(errorOf([&] { image->loadFromFile(file); }), "no error") << name;
        EXPECT_EQ(image->width(), 2) << name;
        EXPECT_EQ(image->height(), 2) << name;
        EXPECT_EQ(pixelAt(*image, 0, 0), red) << name;
        EXPECT_EQ(pixelAt(*image, 1, 0), topRight) << name;
        EXPECT_EQ(pixelAt(*image, 0, 1), blue) << name;
        EXPECT_EQ(pixelAt(*image, 1, 1), bottomRight) << name;
        // GDI+ gives no graphics for a bitmap with a palette, so drawing works only if the loaded
        // picture is held in another pixel format. The line below covers the bottom row, which is
        // why just the top row is compared after reloading.
        image->canvas()->setPixel(0, 0, white);
        image->canvas()->drawLine(0, 1, 1, 1);
        // Saved over the file it came from while the image lives.
        EXPECT_EQ(errorOf([&] { image->saveToPngFile(file); }), "no error") << name;
        auto reloaded = newImage();
        reloaded->loadFromFile(file);
        EXPECT_EQ(pixelAt(*reloaded, 0, 0), white) << name;
        EXPECT_EQ(pixelAt(*reloaded, 1, 0), topRight) << name;
        // Both images are still alive here. If either kept the file open, Windows would normally
        // refuse the deletion and remove would throw.
        EXPECT_TRUE(std::filesystem::remove(fDirectory / std::filesystem::path(pUtf8ToUtf16(name)))) << name;
    }
}

TEST_F(Images, BadFilesGiveAnErrorNamingThePathAndLeaveNothingBehind) {
    std::string png;
    {
        auto image = whiteImage(40, 30);
        image->saveToPngFile(path("whole.png"));
        // The limit of 1 MiB is far more than a 40 x 30 picture needs, so this reads the whole
        // file. Half of it then serves as the truncated one.
        png = fileStart(path("whole.png"), 1 << 20);
    }
    write("truncated.png", png.substr(0, png.size() / 2));
    write("corrupt.png", "\x89PNG\r\n\x1A\n but nothing else"s);
    write("画像 corrupt ü.bmp", "BM and nothing else");
    write("empty.png", "");
    std::filesystem::create_directory(fDirectory / "folder.png");
    struct Case {
        std::string name, reason;
    };
    // Ends before the status number: it is left unchecked, and the comparison below takes only as
    // much of the error as is expected.
    const std::string notDecodable = "The file is not an image the system can decode. (GDI+ Status: ";
    const Case cases[] = {
        {"truncated.png", notDecodable}, {"corrupt.png", notDecodable}, {"画像 corrupt ü.bmp", notDecodable},
        {"empty.png", notDecodable},     {"folder.png", "File does not exist"},
        {"missing.png", "File does not exist"}, {"画像 missing ü.png", "File does not exist"},
    };
    for (const auto& [name, reason] : cases) {
        std::string file = path(name);
        auto image = newImage();
        std::string error;
        {
            // Made after the image and confined to this block, so it counts the load alone.
            ObjectLedger ledger;
            error = errorOf([&] { image->loadFromFile(file); });
            ledger.expectNothingLeft(name);
        }
        std::string expected = "Failed to load image from file '" + file + "': " + reason;
        EXPECT_EQ(error.substr(0, expected.size()), expected) << name;
        EXPECT_FALSE(canvasOf(*image).fBitmap || canvasOf(*image).fGraphics) << name;
    }
}

TEST_F(Images, SaveFailuresNameThePathAndTheReason) {
    write("read-only.png", "old");
    ASSERT_TRUE(SetFileAttributesW((fDirectory / "read-only.png").c_str(), FILE_ATTRIBUTE_READONLY));
    write("held.png", "old");
    // Share mode 0 keeps others from opening the file while this handle lives, so saving over it
    // fails with the sharing violation, error 32.
    HANDLE held = CreateFileW((fDirectory / "held.png").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    struct Case {
        std::string file, reason;
    };
    // path("") ends in a separator and names the directory itself, while the wholly empty path is
    // a case of its own with its own message.
    const Case cases[] = {
        {path("no such folder\\a.png"), "(OS Error Code: 3)"},
        {path(""), "The path is a directory."},
        {"", "The path is empty."},
        {path("read-only.png"), "The file is read-only."},
        {path("held.png"), "(OS Error Code: 32)"},
    };
    auto image = whiteImage(4, 4);
    for (const auto& [file, reason] : cases) {
        std::string error = errorOf([&] { image->saveToPngFile(file); });
        std::string expected = "Failed to save image to file '" + file + "': ";
        EXPECT_EQ(error.substr(0, expected.size()), expected) << file;
        // The reason is compared with the end of the error. The min keeps the unsigned subtraction
        // from wrapping when the error is shorter than the reason: the start is then 0 and the
        // comparison fails with a readable message.
        EXPECT_EQ(error.substr(error.size() - std::min(error.size(), reason.size())), reason) << file;
    }
    // Has to come before the checks below, as fileStart could not open held.png while this handle
    // refuses to share it.
    CloseHandle(held);
    EXPECT_EQ(fileStart(path("read-only.png"), 10), "old");
    EXPECT_EQ(fileStart(path("held.png"), 10), "old");
    EXPECT_FALSE(std::filesystem::exists(fDirectory / "no such folder"));
    // Windows doesn't delete a read-only file in the ordinary way, so the attribute is taken off
    // before TearDown removes the directory.
    SetFileAttributesW((fDirectory / "read-only.png").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Images, PathsThatAreNotUtf8AreRefused) {
    struct Case {
        std::string name, shown;
    };
    // Four ways of being invalid: a byte that UTF-8 never uses, a lead byte without its
    // continuation, an overlong form, and a three-byte character cut short. The error shows the
    // offending bytes as hexadecimal escapes, so it is itself readable text.
    const Case cases[] = {
        {"a\xFF.png", "a\\xFF.png"},
        {"\xC3(.png", "\\xC3(.png"},
        {"\xC0\xAF.png", "\\xC0\\xAF.png"},
        {"\xE7\x94.png", "\\xE7\\x94.png"},
    };
    auto image = whiteImage(4, 4);
    // Its name holds U+FFFD, the character a lenient conversion puts in place of a bad byte. If
    // a\xFF.png were converted that way, the save would land on this file, which must still be
    // empty at the end.
    write("a\xEF\xBF\xBD.png", "");  // what the lost byte used to become
    for (const auto& [name, shown] : cases) {
        std::string file = path("") + name, expected = "The path '" + path("") + shown + "' is not valid UTF-8.";
        EXPECT_EQ(errorOf([&] { image->saveToPngFile(file); }), expected) << shown;
        EXPECT_EQ(errorOf([&] { image->loadFromFile(file); }), expected) << shown;
    }
    using Files = std::filesystem::directory_iterator;
    EXPECT_EQ(std::distance(Files(fDirectory), Files()), 1) << "nothing was written";
    EXPECT_EQ(fileStart(path("a\xEF\xBF\xBD.png"), 4), "");
}

// A path as long as a buffer passed by mistake is quoted by its first and
// last 200 bytes, not repeated in full: the error stays readable.
TEST_F(Images, AnErrorQuotesALongPathByItsStartAndEnd) {
    std::string file = path("") + std::string(1 << 20, 'x') + ".png";
    // The first and last 200 bytes stay, so the number in the middle is the full size less 400.
    std::string quoted = file.substr(0, 200) + "[... " + std::to_string(file.size() - 400) + " bytes ...]" +
                         file.substr(file.size() - 200);
    auto image = whiteImage(4, 4);
    std::string loadError = errorOf([&] { image->loadFromFile(file); });
    EXPECT_EQ(loadError.rfind("Failed to load image from file '" + quoted + "': ", 0), 0u) << loadError.substr(0, 600);
    EXPECT_LT(loadError.size(), 1000u);
    std::string saveError = errorOf([&] { image->saveToPngFile(file); });
    EXPECT_EQ(saveError.rfind("Failed to save image to file '" + quoted + "': ", 0), 0u) << saveError.substr(0, 600);
    EXPECT_LT(saveError.size(), 1000u);
    // A path of 512 bytes is quoted whole.
    std::string whole = path("") + std::string(512 - path("").size() - 4, 'w') + ".png";
    ASSERT_EQ(whole.size(), 512u);
    EXPECT_EQ(errorOf([&] { image->loadFromFile(whole); }).rfind("Failed to load image from file '" + whole + "': ", 0), 0u);
}

// The cut falls between characters, wherever the 200th byte lies in one:
// what is quoted is valid UTF-8.
TEST_F(Images, ALongPathIsCutBetweenCharacters) {
    // One byte of padding at each end moves both cuts by one. Before ".png", the last 200 bytes
    // hold 196 bytes of two-byte characters without padding, so the cut falls between two of them;
    // with it they hold 195 and the cut falls inside one. The first cut shifts likewise while the
    // directory is shorter than 200 bytes.
    for (size_t pad : {0u, 1u}) {
        SCOPED_TRACE(pad);
        std::string name;
        for (int i = 0; i < 600; ++i) name += "\xC3\xA9";  // U+00E9, two bytes
        std::string file = path("") + std::string(pad, 'p') + name + std::string(pad, 'q') + ".png";
        auto image = whiteImage(4, 4);
        std::string error = errorOf([&] { image->loadFromFile(file); });
        EXPECT_NE(error.find(" bytes ...]"), std::string::npos) << error;
        // With MB_ERR_INVALID_CHARS the conversion returns 0 for invalid UTF-8 instead of
        // replacing bytes. No output buffer is given, so it just measures.
        EXPECT_NE(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, error.data(), static_cast<int>(error.size()),
                                      nullptr, 0),
                  0)
            << "the quoted path is no valid UTF-8";
    }
}

// The system would end the path at the zero byte and use another file.
TEST_F(Images, PathsWithAZeroByteAreRefused) {
    auto image = whiteImage(4, 4);
    image->saveToPngFile(path("good.png"));
    // The zero byte is added as a string of length one, since a literal would end there. What
    // stands before it is the path of a real image, so a call that stopped at the zero byte would
    // succeed and show no error.
    std::string file = path("good.png") + std::string(1, '\0') + "junk.png";
    std::string expected = "The path '" + path("good.png") + "\\x00junk.png' contains a zero byte.";
    auto other = whiteImage(2, 2);
    EXPECT_EQ(errorOf([&] { other->loadFromFile(file); }), expected);
    EXPECT_EQ(errorOf([&] { other->saveToPngFile(file); }), expected);
    auto window = newWindow();
    EXPECT_EQ(errorOf([&] { window->iconPath(file); }), expected);
    window->dispose();
    OpenFileDialog dialog{"", fDirectory.string() + std::string(1, '\0') + "x", false, {}};
    EXPECT_NE(errorOf([&] { run(dialog); }).find("contains a zero byte"), std::string::npos) << "refused before the dialog opens";
    using Files = std::filesystem::directory_iterator;
    EXPECT_EQ(std::distance(Files(fDirectory), Files()), 1) << "good.png alone, unchanged";
}

// The longest side taken, either way, is filled and drawn on to its end.
TEST_F(Images, TheLongestSideTakenIsDrawnOnToItsEnd) {
    constexpr int64_t side = 8388608;
    for (auto [width, height] : {std::pair<int64_t, int64_t>{side, 1}, {1, side}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        auto image = newImage();
        image->resize(width, height);
        image->canvas()->areaColor(rgb(255, 0, 0));
        image->canvas()->fill();
        image->canvas()->areaColor(rgb(0, 0, 255));
        // The fill comes first, so the blue pixel at the far end and the red one at the start show
        // that both calls reached where they should.
        image->canvas()->drawRectArea(width - 1, height - 1, 1, 1);
        EXPECT_EQ(pixelAt(*image, width - 1, height - 1), rgb(0, 0, 255));
        EXPECT_EQ(pixelAt(*image, 0, 0), rgb(255, 0, 0));
    }
}

TEST_F(Images, SizesTheSystemCannotHoldAreRefusedAndKeepTheImage) {
    struct Case {
        int64_t width, height;
        std::string error;
    };
    // The sides are tested one by one, since -1 x -1 has the positive product 1. The pixel count
    // needs 64 bits: 100000 x 100000 is 10000000000. 65536 x 8193 is 536936448, just over the
    // limit, while 1 x 536870911 meets it exactly and so gets as far as the limit on a side.
    const Case cases[] = {
        {0, 0, "Image size 0 x 0 is not positive."},
        {1, 0, "Image size 1 x 0 is not positive."},
        {-1, -1, "Image size -1 x -1 is not positive."},
        {0, 5, "Image size 0 x 5 is not positive."},
        {100000, 100000, "Image size 100000 x 100000 is too large for the system (at most 536870911 pixels)."},
        {65536, 8193, "Image size 65536 x 8193 is too large for the system (at most 536870911 pixels)."},
        // Within the pixels, too long a side to draw on.
        {1, 536870911, "Image size 1 x 536870911 is too large for the system (at most 8388608 pixels a side)."},
        {8388609, 1, "Image size 8388609 x 1 is too large for the system (at most 8388608 pixels a side)."},
    };
    auto image = whiteImage(8, 8);
    for (const auto& [width, height, error] : cases) {
        // A new ledger for each case, made after the image, so the bitmap the image keeps is not
        // taken for one left behind.
        ObjectLedger ledger;
        EXPECT_EQ(errorOf([&] { image->resize(width, height); }), error);
        EXPECT_EQ(image->width(), 8);
        EXPECT_EQ(image->height(), 8);
        EXPECT_EQ(pixelAt(*image, 7, 7), rgb(255, 255, 255));
        ledger.expectNothingLeft(error);
    }
}

}  // namespace
}  // namespace orvo

/*
 * Counts the GDI+ objects and device contexts that images and their canvases create and delete,
 * and checks that the two sides match. Each test puts a ledger of intercepted system calls in
 * place, works an image through its public methods, then compares the counts. A ledger sees just
 * the calls made while it lives, so where it stands in a test decides what is counted. The failure
 * tests make one intercepted call fail and check that whatever was created before it is still
 * released.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

#include "app.h"
#include "canvas_impl.h"
#include "image_impl.h"
#include "system_intercept.h"
#include "text_conversion.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::Intercept;

// Every creation and deletion of the GDI+ objects a canvas holds.
struct GdiplusLedger {
    Intercept<sys::GdipCreateFont> fontsCreated;
    Intercept<sys::GdipDeleteFont> fontsDeleted;
    Intercept<sys::GdipCreateFontFamilyFromName> familiesCreated;
    Intercept<sys::GdipDeleteFontFamily> familiesDeleted;
    Intercept<sys::GdipCreateSolidFill> brushesCreated;
    Intercept<sys::GdipDeleteBrush> brushesDeleted;
    Intercept<sys::GdipCreatePen1> pensCreated;
    Intercept<sys::GdipDeletePen> pensDeleted;
    Intercept<sys::GdipCreateFromHDC> graphicsOnDevices;
    Intercept<sys::GdipGetImageGraphicsContext> graphicsOnImages;
    Intercept<sys::GdipDeleteGraphics> graphicsDeleted;
    Intercept<sys::GdipCreateBitmapFromGraphics> bitmapsCreated;
    Intercept<sys::GdipCreateBitmapFromFile> bitmapsLoaded;
    Intercept<sys::GdipCreateBitmapFromScan0> bitmapsMade;
    Intercept<sys::GdipDisposeImage> bitmapsDisposed;
    Intercept<sys::CreateCompatibleDC> devicesCreated;
    Intercept<sys::DeleteDC> devicesDeleted;

    // Compares successful creations with deletion calls, since a creation that failed leaves
    // nothing to delete. Sums stand where one delete function serves several creators:
    // GdipDeleteGraphics for graphics on a device or an image, GdipDisposeImage for bitmaps from
    // three sources. Call it once the objects are gone; a live image still holds some, and the
    // counts would differ.
    void expectBalanced(const char* when) const {
        EXPECT_EQ(fontsCreated.successes(), fontsDeleted.calls()) << when;
        EXPECT_EQ(familiesCreated.successes(), familiesDeleted.calls()) << when;
        EXPECT_EQ(brushesCreated.successes(), brushesDeleted.calls()) << when;
        EXPECT_EQ(pensCreated.successes(), pensDeleted.calls()) << when;
        EXPECT_EQ(graphicsOnDevices.successes() + graphicsOnImages.successes(), graphicsDeleted.calls()) << when;
        EXPECT_EQ(bitmapsCreated.successes() + bitmapsLoaded.successes() + bitmapsMade.successes(), bitmapsDisposed.calls()) << when;
        EXPECT_EQ(devicesCreated.successes(), devicesDeleted.calls()) << when;
    }
};

// Uses every kind of object an image canvas builds.
void drawWithEverything(Canvas& canvas) {
    canvas.drawText("a", 0, 0);
    canvas.drawLine(0, 0, 5, 5);
    canvas.drawRectArea(0, 0, 5, 5);
    canvas.drawRectOutline(0, 0, 5, 5);
    canvas.drawArcOutline(5, 5, 3.0, 0.0, std::numbers::pi);
}

class CanvasResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }
};

TEST_F(CanvasResources, ImageReleasesEverythingWhenDestroyed) {
    // Declared outside the block, so it is still counting when the image is destroyed at the
    // block's end.
    GdiplusLedger ledger;
    {
        auto image = newImage();
        image->resize(20, 20);
        drawWithEverything(*image->canvas());
        image->resize(30, 30);
        drawWithEverything(*image->canvas());
    }
    EXPECT_EQ(ledger.bitmapsCreated.successes(), 2);
    // One line pen serves both rounds, even across the resize, while each of the two rounds draws
    // two outlines with a pen of their own: 1 + 2 * 2 = 5.
    EXPECT_EQ(ledger.pensCreated.successes(), 5) << "the line pen and one per outline";
    ledger.expectBalanced("after the image");
}

TEST_F(CanvasResources, ImageReleasesItsCanvasObjectsEvenWhileTheCanvasLivesOn) {
    GdiplusLedger ledger;
    std::shared_ptr<Canvas> kept;
    {
        auto image = newImage();
        image->resize(20, 20);
        drawWithEverything(*image->canvas());
        // The shared pointer keeps the canvas alive past its image, so the release has to come
        // from the image's end and not from the canvas's destructor.
        kept = image->canvas();
    }
    ledger.expectBalanced("after the image");
    auto& canvas = dynamic_cast<CanvasImpl&>(*kept);
    EXPECT_FALSE(canvas.fBitmap || canvas.fGraphics || canvas.fFont || canvas.fFontBrush || canvas.fLinePen ||
                 canvas.fAreaBrush);
    // Without its bitmap the canvas raises an Exception on drawing instead of handing GDI+ a null
    // object.
    EXPECT_THROW(canvas.drawLine(0, 0, 1, 1), Exception);
}

TEST_F(CanvasResources, LoadedImageReleasesItsBitmap) {
    auto file = std::filesystem::temp_directory_path() / "orvo-resources.png";
    {
        auto image = newImage();
        image->resize(4, 4);
        image->saveToPngFile(pUtf16ToUtf8(file.wstring(), false));
    }
    // Starts after the image that wrote the file is gone, so the objects of that image stay out of
    // the counts.
    GdiplusLedger ledger;
    {
        auto image = newImage();
        image->loadFromFile(pUtf16ToUtf8(file.wstring(), false));
        // The second load replaces the first bitmap while the image lives on; the balance below
        // holds only if the replaced one is disposed too.
        image->loadFromFile(pUtf16ToUtf8(file.wstring(), false));
    }
    std::filesystem::remove(file);
    EXPECT_EQ(ledger.bitmapsLoaded.successes(), 2);
    EXPECT_EQ(ledger.bitmapsMade.successes(), 2) << "each file's pixels copied to a bitmap of their own";
    ledger.expectBalanced("after loading twice");
}

// An outline whose drawing fails still deletes its pen.
template <auto& drawFunction>
void expectOutlinePenReleasedOnFailure(const std::function<void(Canvas&)>& draw, const std::string& drawn) {
    auto image = newImage();
    image->resize(20, 20);
    // Comes after the resize, so the single pen expected below is the outline's own.
    GdiplusLedger ledger;
    Intercept<drawFunction> failing;
    // GenericError has the value 1, which is the status the expected message ends with.
    failing.failWith(Gdiplus::GenericError);
    try {
        draw(*image->canvas());
        // Records a failure without throwing, so the catch below does not swallow it.
        ADD_FAILURE() << "the failed drawing must raise";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Canvas cannot draw " + drawn + ": GDI+ failed and gave no reason. (GDI+ Status: 1)");
    }
    EXPECT_EQ(failing.calls(), 1);
    EXPECT_EQ(ledger.pensCreated.successes(), 1);
    EXPECT_EQ(ledger.pensDeleted.calls(), 1);
}

TEST_F(CanvasResources, OutlinePensAreReleasedWhenDrawingFails) {
    expectOutlinePenReleasedOnFailure<sys::GdipDrawRectangleI>(
        [](Canvas& canvas) { canvas.drawRectOutline(0, 1, 5, 6); }, "a rectangle outline of 5 x 6 pixels at 0, 1");
    expectOutlinePenReleasedOnFailure<sys::GdipDrawEllipseI>(
        [](Canvas& canvas) { canvas.drawEllipseOutline(0, 1, 5, 6); }, "an ellipse outline of 5 x 6 pixels at 0, 1");
    expectOutlinePenReleasedOnFailure<sys::GdipDrawArc>(
        [](Canvas& canvas) { canvas.drawArcOutline(5, 6, 3.0, 0.0, 1.0); }, "an arc of radius 3 around 5, 6");
}

TEST_F(CanvasResources, ResizeReleasesItsTemporariesWhenTheBitmapFails) {
    auto image = newImage();
    GdiplusLedger ledger;
    // The bitmap is made from a temporary graphics on a temporary device context. Both exist by
    // the time this call fails, so both have to be released on the way out by the exception.
    ledger.bitmapsCreated.failWith(Gdiplus::OutOfMemory);
    EXPECT_THROW(image->resize(20, 20), Exception);
    EXPECT_EQ(ledger.bitmapsCreated.calls(), 1);
    EXPECT_EQ(ledger.devicesCreated.successes(), 1);
    EXPECT_EQ(ledger.graphicsOnDevices.successes(), 1);
    ledger.expectBalanced("after the failed resize");
    EXPECT_FALSE(dynamic_cast<CanvasImpl&>(*image->canvas()).fBitmap);
}

TEST_F(CanvasResources, ResizeReleasesItsTemporariesAndTheOldBitmap) {
    auto image = newImage();
    GdiplusLedger ledger;
    image->resize(20, 20);
    image->resize(10, 10);
    EXPECT_EQ(ledger.devicesCreated.successes(), 2);
    EXPECT_EQ(ledger.devicesDeleted.calls(), 2);
    // Only the 20 x 20 bitmap is disposed, by the second resize. The image still holds the 10 x 10
    // one here, which is why this test counts by hand and does not call expectBalanced.
    EXPECT_EQ(ledger.bitmapsDisposed.calls(), 1);
    EXPECT_EQ(ledger.graphicsDeleted.calls(), 3) << "two temporary ones and the first bitmap's";
}

}  // namespace
}  // namespace orvo

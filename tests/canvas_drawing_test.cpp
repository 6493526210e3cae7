/*
 * Draws on small in-memory images and counts or samples their pixels to check what a canvas
 * paints, measures, caches and refuses. Most tests start from a white image, whose canvas is ready
 * to draw, while canvases from newCanvas have nothing to draw on until a device context is
 * attached. The tests also look at the canvas's cached font, brushes and pen: these are built by
 * the first drawing that needs them and dropped by the setters that make them stale. Refused calls
 * are checked twice, for their error and for leaving the image or the cache untouched. Pixel
 * ranges run from the left and top up to, but not including, the right and bottom.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <tuple>
#include <numbers>
#include <stdexcept>
#include <string>

#include "app.h"
#include "canvas_impl.h"
#include "control.h"
#include "image_pixels.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::countPixels;
using test::isDark;
using test::pixelAt;
using test::errorOf;
using test::whiteImage;

// This is 2147483648, one above the largest signed 32-bit value. The shift is done in 64 bits
// because an int couldn't hold the result. Its negative still fits 32 bits, so a test of the lower
// end has to subtract one more.
constexpr int64_t beyondInt32 = int64_t{1} << 31;

// The three colour tests leave a wide gap for blended edge pixels, which belong to none of them:
// (255, 128, 128) is neither white nor red.
bool isWhite(Color c) { return c.red > 200 && c.green > 200 && c.blue > 200; }
bool isRed(Color c) { return c.red > 200 && c.green < 60 && c.blue < 60; }
bool isBlue(Color c) { return c.blue > 200 && c.red < 60 && c.green < 60; }

// A dark pixel within one pixel of (x, y).
bool darkNear(Image& image, int x, int y) { return countPixels(image, x - 1, y - 1, x + 2, y + 2, isDark) > 0; }

// The cast reaches the cached drawing objects, which the Canvas interface doesn't offer, and
// throws if the canvas is of another class. The result is a plain reference and doesn't keep the
// canvas alive, so the image must outlive its use.
CanvasImpl& canvasOf(Image& image) { return dynamic_cast<CanvasImpl&>(*image.canvas()); }

class CanvasDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }
};

TEST_F(CanvasDrawing, NewCanvasWithoutControlTakesTheApplicationDefaults) {
    auto canvas = newCanvas();
    EXPECT_EQ(canvas->fontFamily(), app.defaultFontFamily());
    EXPECT_DOUBLE_EQ(canvas->fontSize(), app.defaultFontSize());
    EXPECT_EQ(canvas->textColor(), app.defaultTextColor());
    EXPECT_FALSE(canvas->fontBold());
    EXPECT_EQ(canvas->lineColor(), rgb(0, 0, 0, 255));
    EXPECT_EQ(canvas->areaColor(), rgb(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(canvas->lineWidth(), 1.0);
    EXPECT_EQ(canvas->width(), 0);
    EXPECT_EQ(canvas->height(), 0);
    // Creating a canvas must not create any system object. They come with the first drawing that
    // needs them.
    EXPECT_FALSE(canvas->fDC || canvas->fBitmap || canvas->fGraphics || canvas->fFont || canvas->fFontBrush ||
                 canvas->fLinePen || canvas->fAreaBrush);
}

TEST_F(CanvasDrawing, NewCanvasWithControlCopiesItsStyleAndBecomesItsCanvas) {
    auto control = std::make_shared<Control>();
    // The control's fields are set directly, so the canvas can only have got these values by
    // copying them from the control.
    control->fFontFamily.set("Courier New");
    control->fFontSize.set(11.5);
    control->fFontBold = true;
    control->fTextColor.set(rgb(10, 20, 30));
    control->fWidth = 120;
    control->fHeight = 45;
    auto canvas = newCanvas(control.get());
    // Creating the canvas also stores it in the control, so both names must lead to the same
    // object and not to two equal ones.
    EXPECT_EQ(control->canvas(), canvas);
    EXPECT_EQ(canvas->fontFamily(), "Courier New");
    EXPECT_DOUBLE_EQ(canvas->fontSize(), 11.5);
    EXPECT_EQ(canvas->textColor(), rgb(10, 20, 30));
    EXPECT_EQ(canvas->width(), 120);
    EXPECT_EQ(canvas->height(), 45);
    EXPECT_FALSE(canvas->fontBold()) << "boldness is the canvas's own";
    EXPECT_EQ(canvas->lineColor(), rgb(0, 0, 0, 255));
    EXPECT_EQ(canvas->areaColor(), rgb(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(canvas->lineWidth(), 1.0);
}

TEST_F(CanvasDrawing, ColourPackingAndAngles) {
    // The four components differ, so a swap would show. This form puts alpha on top, then red,
    // green and blue.
    EXPECT_EQ(pColorToARGB(rgb(0x12, 0x34, 0x56, 0x78)), 0x78123456u);
    // The second form is the system's own layout, with blue above green above red and the alpha
    // dropped: 0x12, 0x34, 0x56 becomes 0x00563412.
    EXPECT_EQ(pColorToRGB32(rgb(0x12, 0x34, 0x56, 0x78)), 0x00563412u);
    EXPECT_DOUBLE_EQ(pRadToDegree(std::numbers::pi), 180.0);
    EXPECT_DOUBLE_EQ(pRadToDegree(-std::numbers::pi / 2), -90.0);
}

TEST_F(CanvasDrawing, ArcFromZeroSweepingPiIsTheLowerHalf) {
    auto image = whiteImage(100, 100);
    // Angles start on the right, and y grows downwards, so a positive sweep runs clockwise on
    // screen: from (70, 50) through (50, 70) to (30, 50).
    image->canvas()->drawArcOutline(50, 50, 20.0, 0.0, std::numbers::pi);
    // The range ends before row 49, which leaves a little room for the pen's width and blending at
    // the two ends on row 50.
    EXPECT_EQ(countPixels(*image, 0, 0, 100, 49, isDark), 0) << "nothing above the centre";
    EXPECT_TRUE(darkNear(*image, 70, 50)) << "starts on the right";
    EXPECT_TRUE(darkNear(*image, 50, 70)) << "passes the bottom";
    EXPECT_TRUE(darkNear(*image, 30, 50)) << "ends on the left";
    // The arc spans columns 30 to 70. The ranges stop at column 27 and start again at 73, so a
    // slightly blended edge is tolerated but a wrong radius isn't.
    EXPECT_EQ(countPixels(*image, 0, 0, 28, 100, isDark) + countPixels(*image, 73, 0, 100, 100, isDark), 0)
        << "radius 20";
}

TEST_F(CanvasDrawing, LineWidthChangeReplacesTheCachedPen) {
    auto image = whiteImage(100, 100);
    auto canvas = image->canvas();
    // This first line makes the canvas build its pen. If lineWidth didn't drop that pen, the
    // second line would still be one pixel thick.
    canvas->drawLine(10, 20, 90, 20);
    canvas->lineWidth(5);
    canvas->drawLine(10, 60, 90, 60);
    // A strip one column wide crosses each horizontal line once, so the number of dark pixels in
    // it is the line's thickness.
    EXPECT_EQ(countPixels(*image, 50, 0, 51, 40, isDark), 1);
    EXPECT_EQ(countPixels(*image, 50, 40, 51, 100, isDark), 5);
}

TEST_F(CanvasDrawing, OutlinesTakeTheLineStyleCurrentAtTheCall) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    // Each outline's left edge crosses row 50 at x = 20.
    const Case cases[] = {
        {"rectangle", [](Canvas& canvas) { canvas.drawRectOutline(20, 20, 60, 60); }},
        {"ellipse", [](Canvas& canvas) { canvas.drawEllipseOutline(20, 20, 60, 60); }},
        {"arc", [](Canvas& canvas) { canvas.drawArcOutline(50, 50, 30.0, 0.0, 2 * std::numbers::pi); }},
    };
    for (const auto& [name, draw] : cases) {
        auto image = whiteImage(100, 100);
        auto& canvas = canvasOf(*image);
        canvas.lineColor(rgb(255, 0, 0));
        // A red line is drawn first so that a red pen is already cached when the style changes. An
        // outline that reused it would come out red and one pixel wide.
        canvas.drawLine(0, 0, 5, 0);
        canvas.lineColor(rgb(0, 0, 255));
        canvas.lineWidth(3);
        draw(canvas);
        // The range covers only the left edge, so three blue pixels confirm both the new colour
        // and the new width.
        EXPECT_EQ(countPixels(*image, 10, 50, 30, 51, isBlue), 3) << name;
        // The count starts at row 10, so the red line drawn on row 0 doesn't disturb it.
        EXPECT_EQ(countPixels(*image, 0, 10, 100, 100, isRed), 0) << name;
        // The setters dropped the pen of the red line, and it must still be absent here. It would
        // be present if the outline had gone through the cached pen.
        EXPECT_FALSE(canvas.fLinePen) << name << ": outlines leave the line pen alone";
    }
}

TEST_F(CanvasDrawing, DrawImageScalesToTheTargetSize) {
    struct Case {
        int64_t sourceWidth, sourceHeight, width, height, drawnWidth, drawnHeight;
    };
    // A size of -1 means "not given". With only a width of 30, the height is 33 * 30 / 100 = 9.9
    // and becomes 9. With only a height, the width stays that of the source, so the aspect ratio
    // is not kept.
    const Case cases[] = {
        {100, 50, 200, -1, 200, 100},  // a width alone keeps the aspect ratio
        {100, 33, 30, -1, 30, 9},      // 9.9 truncates
        {100, 50, -1, 80, 100, 80},    // a height alone leaves the width
        {100, 50, -1, -1, 100, 50},
        {100, 50, 40, 70, 40, 70},
    };
    constexpr int left = 10, top = 20;
    for (const auto& c : cases) {
        auto source = whiteImage(c.sourceWidth, c.sourceHeight);
        source->canvas()->areaColor(rgb(255, 0, 0));
        source->canvas()->fill();
        auto target = whiteImage(300, 200);
        target->canvas()->drawImage(source, left, top, c.width, c.height);
        // Both edges lie one past the last drawn pixel. In the case of 9.9 the bottom is 20 + 9 =
        // 29: row 27 must be red and row 29 white, so rounding the height up to 10 would fail.
        int right = left + static_cast<int>(c.drawnWidth), bottom = top + static_cast<int>(c.drawnHeight);
        int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
        auto where = ::testing::Message() << c.width << " x " << c.height << " of " << c.sourceWidth << " x "
                                          << c.sourceHeight;
        // Scaling may blend the outermost pixels; the ones inside are pure.
        EXPECT_TRUE(isRed(pixelAt(*target, right - 2, middleY))) << where;
        EXPECT_TRUE(isRed(pixelAt(*target, middleX, bottom - 2))) << where;
        EXPECT_TRUE(isRed(pixelAt(*target, left + 1, top + 1))) << where;
        // The four white samples lie just outside each side, so an image drawn too large or
        // shifted is caught as well as one drawn too small.
        EXPECT_TRUE(isWhite(pixelAt(*target, right, middleY))) << where;
        EXPECT_TRUE(isWhite(pixelAt(*target, middleX, bottom))) << where;
        EXPECT_TRUE(isWhite(pixelAt(*target, left - 1, middleY))) << where;
        EXPECT_TRUE(isWhite(pixelAt(*target, middleX, top - 1))) << where;
    }
}

TEST_F(CanvasDrawing, SetPixelOnAnImageKeepsTheAlpha) {
    auto image = whiteImage(4, 4);
    image->canvas()->setPixel(2, 1, rgb(255, 0, 0, 128));
    Color pixel = pixelAt(*image, 2, 1);
    EXPECT_EQ(pixel.alpha, 128);
    EXPECT_NEAR(pixel.red, 255, 1);  // the bitmap stores premultiplied values
    EXPECT_EQ(pixel.green, 0);
    EXPECT_EQ(pixel.blue, 0);
    // The pixel next to it must be exactly as before, so the call neither blends into nor
    // overwrites its neighbour.
    EXPECT_EQ(pixelAt(*image, 1, 1), rgb(255, 255, 255, 255));
}

// A 32-bit white bitmap selected into a memory device context, standing in
// for a window's paint device context.
class MemoryPaintTarget {
public:
    MemoryPaintTarget() {
        BITMAPINFO info{};
        // The negative height makes a top-down bitmap, so row 0 is the top row. Width and height
        // match the rectangle that is filled below.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        fBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        fDC = CreateCompatibleDC(nullptr);
        // The object that was selected before is kept because it has to be put back before the
        // bitmap can be deleted.
        fPrevious = SelectObject(fDC, fBitmap);
        RECT all{0, 0, 20, 20};
        // A new bitmap section starts out as zeros, which is black. Painting it white makes
        // untouched pixels recognisable.
        FillRect(fDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryPaintTarget() {
        // The order matters: a bitmap can't be deleted properly while it is selected into a device
        // context, so the old object goes back first. The context and the bitmap belong to this
        // class and are both released here.
        SelectObject(fDC, fPrevious);
        DeleteDC(fDC);
        DeleteObject(fBitmap);
    }
    HDC dc() const { return fDC; }

private:
    HBITMAP fBitmap;
    HDC fDC;
    HGDIOBJ fPrevious;
};

TEST_F(CanvasDrawing, AttachedDeviceContextIsDrawnOnAndGetsOpaquePixels) {
    MemoryPaintTarget target;
    auto canvas = newCanvas();
    canvas->pAttachDeviceContext(target.dc());
    EXPECT_EQ(canvas->fDC, target.dc());
    EXPECT_TRUE(canvas->fGraphics);
    canvas->setPixel(3, 4, rgb(255, 0, 0, 128));
    canvas->areaColor(rgb(0, 0, 255));
    canvas->drawRectArea(10, 10, 5, 5);
    // Detaching takes the device context away from the canvas without destroying it. The target
    // still owns it, which is why its pixels can be read below.
    canvas->pDetachDeviceContext();
    EXPECT_FALSE(canvas->fDC);
    EXPECT_FALSE(canvas->fGraphics);
    EXPECT_EQ(GetPixel(target.dc(), 3, 4), RGB(255, 0, 0)) << "alpha is ignored on a window";
    EXPECT_EQ(GetPixel(target.dc(), 12, 12), RGB(0, 0, 255));
    // Column 9 lies just left of the rectangle that starts at 10, so this checks that the area
    // doesn't spread beyond its edge.
    EXPECT_EQ(GetPixel(target.dc(), 9, 12), RGB(255, 255, 255));
    // A detached canvas must be back in the state of a new one, and refuse to draw instead of
    // using the old context.
    EXPECT_EQ(errorOf([&] { canvas->setPixel(3, 4, rgb(0, 0, 0)); }), "Canvas is not in drawing state.");
}

TEST_F(CanvasDrawing, DrawingOutsideDrawingStateFailsAndBuildsNothing) {
    auto image = whiteImage(10, 10);
    const std::pair<const char*, std::function<void(Canvas&)>> operations[] = {
        {"drawText", [](Canvas& canvas) { canvas.drawText("a", 0, 0); }},
        {"drawLine", [](Canvas& canvas) { canvas.drawLine(0, 0, 5, 5); }},
        {"drawRectArea", [](Canvas& canvas) { canvas.drawRectArea(0, 0, 5, 5); }},
        {"drawRectOutline", [](Canvas& canvas) { canvas.drawRectOutline(0, 0, 5, 5); }},
        {"drawEllipseArea", [](Canvas& canvas) { canvas.drawEllipseArea(0, 0, 5, 5); }},
        {"drawEllipseOutline", [](Canvas& canvas) { canvas.drawEllipseOutline(0, 0, 5, 5); }},
        {"drawArcOutline", [](Canvas& canvas) { canvas.drawArcOutline(5, 5, 3.0, 0.0, 1.0); }},
        {"drawImage", [&](Canvas& canvas) { canvas.drawImage(image, 0, 0, 20); }},
        {"setPixel", [](Canvas& canvas) { canvas.setPixel(1, 1, rgb(0, 0, 0)); }},
        {"fill", [](Canvas& canvas) { canvas.fill(); }},
    };
    for (const auto& [name, operation] : operations) {
        // Each operation gets a new canvas, so an object built by one can't be mistaken for the
        // work of the next.
        auto canvas = newCanvas();
        EXPECT_EQ(errorOf([&] { operation(*canvas); }), "Canvas is not in drawing state.") << name;
        // The refusal must come before the font, brush or pen is created. A canvas that can't draw
        // would otherwise be left holding objects it never used.
        EXPECT_FALSE(canvas->fFont || canvas->fFontBrush || canvas->fLinePen || canvas->fAreaBrush) << name;
    }
}

// Measuring doesn't ask whether the canvas is in drawing state. It goes on to GDI+ without a
// graphics object, and the library's error comes back. drawTextCentered is listed here and not
// among the drawing calls because it fails while measuring, before it draws.
TEST_F(CanvasDrawing, MeasuringWithoutGraphicsIsAGdiplusError) {
    const std::pair<const char*, std::function<void(Canvas&)>> operations[] = {
        {"getTextLineHeight", [](Canvas& canvas) { canvas.getTextLineHeight(); }},
        {"getTextLineWidth", [](Canvas& canvas) { canvas.getTextLineWidth("abc"); }},
        {"getTextWidth", [](Canvas& canvas) { canvas.getTextWidth("a\nb"); }},
        {"drawTextCentered", [](Canvas& canvas) { canvas.drawTextCentered("abc", 0, 0); }},
    };
    for (const auto& [name, operation] : operations) {
        auto canvas = newCanvas();
        EXPECT_EQ(errorOf([&] { operation(*canvas); }), "A GDI+ error occured. (GDI+ Status: 2)") << name;
    }
}

TEST_F(CanvasDrawing, AFamilyTheSystemLacksIsDrawnInTheGenericSansSerif) {
    auto image = whiteImage(40, 30);
    auto& canvas = canvasOf(*image);
    canvas.fontFamily("No Such Family Orvo");
    canvas.fontSize(20);
    canvas.textColor(rgb(0, 0, 0));
    // errorOf gives "no error" when nothing was raised, so this line demands that the fallback
    // works silently. The pixel count below then shows that the text was really drawn.
    EXPECT_EQ(errorOf([&] { canvas.drawText("W", 2, 2); }), "no error");
    EXPECT_TRUE(canvas.fFont);
    EXPECT_GT(countPixels(*image, 0, 0, 40, 30, isDark), 0) << "the text is on the image";
    // Measuring must use the fallback too. Otherwise text in a missing family could be drawn but
    // not laid out.
    EXPECT_GT(canvas.getTextLineHeight(), 0);
}

TEST_F(CanvasDrawing, MeasuresInTheCurrentFont) {
    auto image = whiteImage(10, 10);
    auto canvas = image->canvas();
    int64_t hello = canvas->getTextLineWidth("Hello");
    EXPECT_GT(canvas->getTextLineWidth("Hi"), 0);
    EXPECT_GT(hello, canvas->getTextLineWidth("Hi"));
    // The width of a text is that of its widest line, here "Hello". Equality also shows that the
    // carriage return adds nothing and that the empty line after the final break does no harm.
    EXPECT_EQ(canvas->getTextWidth("Hi\r\nHello\n"), hello);
    int64_t lineHeight = canvas->getTextLineHeight();
    EXPECT_GT(lineHeight, 0);

    // The font has already been built by the measuring above, so a wider result proves that the
    // setter made the canvas build a new one.
    canvas->fontBold(true);
    EXPECT_GT(canvas->getTextLineWidth("Hello"), hello);
    canvas->fontSize(canvas->fontSize() * 2);
    // Doubling the size should roughly double the height. The bound of one and a half leaves room
    // for rounding and for a font that doesn't scale exactly.
    EXPECT_GT(canvas->getTextLineHeight(), lineHeight * 3 / 2);
}

TEST_F(CanvasDrawing, TextInTheDefaultColourShows) {
    auto image = whiteImage(80, 40);
    auto canvas = image->canvas();
    // With an alpha of 0 the text would be drawn without error and stay invisible, so the alpha is
    // checked apart from the pixels.
    EXPECT_EQ(canvas->textColor().alpha, 255);
    canvas->drawText("Hello", 2, 2);
    EXPECT_GT(countPixels(*image, 0, 0, 80, 40, isDark), 0);
}

TEST_F(CanvasDrawing, TextIsDrawnFromItsTopLeftCorner) {
    auto image = whiteImage(100, 60);
    auto canvas = image->canvas();
    canvas->textColor(rgb(255, 0, 0));
    canvas->drawText("H", 30, 20);
    // The box is measured in the same font that drew the letter, so the test depends on no
    // particular font size.
    int right = 30 + static_cast<int>(canvas->getTextLineWidth("H"));
    int bottom = 20 + static_cast<int>(canvas->getTextLineHeight());
    auto notWhite = [](Color c) { return !isWhite(c); };
    EXPECT_GT(countPixels(*image, 30, 20, right, bottom, isRed), 0);
    // Equal counts over the whole image and over the box mean that no coloured pixel, however
    // faint, lies outside the box.
    EXPECT_EQ(countPixels(*image, 0, 0, 100, 60, notWhite), countPixels(*image, 30, 20, right, bottom, notWhite))
        << "nothing outside the measured box";
}

TEST_F(CanvasDrawing, FillPaintsEverythingAndLeavesTheLineColour) {
    auto image = whiteImage(30, 20);
    auto canvas = image->canvas();
    canvas->areaColor(rgb(0, 128, 0));
    canvas->fill();
    // The second colour replaces the brush that the green fill has just used. A stale brush would
    // leave the image green.
    canvas->areaColor(rgb(255, 255, 255));
    canvas->fill();
    // The comparison is exact, unlike isWhite, so even an edge pixel that kept a trace of green
    // would fail.
    EXPECT_EQ(countPixels(*image, 0, 0, 30, 20, [](Color c) { return c == rgb(255, 255, 255); }), 30 * 20);
    EXPECT_EQ(canvas->lineColor(), rgb(0, 0, 0, 255));
}

TEST_F(CanvasDrawing, StyleSettersDropOnlyTheObjectBuiltFromThem) {
    enum Cached { Font, FontBrush, LinePen, AreaBrush };
    struct Case {
        const char* name;
        std::function<void(Canvas&)> change;
        // Names the one cached object the setter must drop. The checks below expect the other
        // three to survive.
        Cached dropped;
    };
    const Case cases[] = {
        {"fontFamily", [](Canvas& canvas) { canvas.fontFamily("Arial"); }, Font},
        {"fontSize", [](Canvas& canvas) { canvas.fontSize(20); }, Font},
        {"fontBold", [](Canvas& canvas) { canvas.fontBold(true); }, Font},
        {"textColor", [](Canvas& canvas) { canvas.textColor(rgb(1, 2, 3)); }, FontBrush},
        {"lineColor", [](Canvas& canvas) { canvas.lineColor(rgb(1, 2, 3)); }, LinePen},
        {"lineWidth", [](Canvas& canvas) { canvas.lineWidth(2); }, LinePen},
        {"areaColor", [](Canvas& canvas) { canvas.areaColor(rgb(1, 2, 3)); }, AreaBrush},
    };
    for (const auto& [name, change, dropped] : cases) {
        auto image = whiteImage(10, 10);
        auto& canvas = canvasOf(*image);
        // These three calls fill the whole cache: text builds the font and its brush, the line
        // builds the pen and the rectangle builds the area brush. Without them an object that was
        // never built would look like one that was dropped.
        canvas.drawText("a", 0, 0);
        canvas.drawLine(0, 0, 1, 1);
        canvas.drawRectArea(0, 0, 1, 1);
        change(canvas);
        // Each check works in both directions. For textColor the font must still be there and the
        // font brush must be gone, so a setter that drops too much fails as well as one that drops
        // too little.
        EXPECT_EQ(bool(canvas.fFont), dropped != Font) << name;
        EXPECT_EQ(bool(canvas.fFontBrush), dropped != FontBrush) << name;
        EXPECT_EQ(bool(canvas.fLinePen), dropped != LinePen) << name;
        EXPECT_EQ(bool(canvas.fAreaBrush), dropped != AreaBrush) << name;
    }
}

TEST_F(CanvasDrawing, DestroyReleasesTheDrawingObjects) {
    auto image = whiteImage(10, 10);
    auto& canvas = canvasOf(*image);
    canvas.drawText("a", 0, 0);
    canvas.drawLine(0, 0, 1, 1);
    canvas.drawRectArea(0, 0, 1, 1);
    // destroy must release the graphics object along with the cached ones, which is why the next
    // drawing call is refused and doesn't start building them again.
    canvas.destroy();
    EXPECT_FALSE(canvas.fGraphics || canvas.fFont || canvas.fFontBrush || canvas.fLinePen || canvas.fAreaBrush);
    EXPECT_EQ(errorOf([&] { canvas.drawLine(0, 0, 1, 1); }), "Canvas is not in drawing state.");
}

TEST_F(CanvasDrawing, CoordinatesBeyondInt32AreRejectedBeforeDrawing) {
    auto source = whiteImage(10, 10);
    // Each case puts one value out of range and keeps the others small, so the error can only come
    // from that value. For the image width of 2^62, multiplying by the source height of 10 to find
    // the matching height would overflow even 64 bits, so the range has to be checked before that.
    const std::pair<const char*, std::function<void(Canvas&)>> operations[] = {
        {"drawLine", [](Canvas& canvas) { canvas.drawLine(0, 0, beyondInt32, 5); }},
        {"drawRectArea", [](Canvas& canvas) { canvas.drawRectArea(-beyondInt32 - 1, 0, 5, 5); }},
        {"drawRectOutline", [](Canvas& canvas) { canvas.drawRectOutline(0, 0, beyondInt32, 5); }},
        {"drawEllipseArea", [](Canvas& canvas) { canvas.drawEllipseArea(0, beyondInt32, 5, 5); }},
        {"drawEllipseOutline", [](Canvas& canvas) { canvas.drawEllipseOutline(0, 0, 5, beyondInt32); }},
        {"drawImage at", [&](Canvas& canvas) { canvas.drawImage(source, beyondInt32, 0); }},
        {"drawImage width", [&](Canvas& canvas) { canvas.drawImage(source, 0, 0, int64_t{1} << 62); }},
        {"drawImage height", [&](Canvas& canvas) { canvas.drawImage(source, 0, 0, 5, beyondInt32); }},
        {"setPixel", [](Canvas& canvas) { canvas.setPixel(0, beyondInt32, rgb(0, 0, 0)); }},
    };
    for (const auto& [name, operation] : operations) {
        auto image = whiteImage(10, 10);
        EXPECT_THROW(operation(*image->canvas()), Exception) << name;
        // All 100 pixels still white means that the call was refused as a whole, not after part of
        // the shape had been drawn.
        EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 100) << name;
    }
}

TEST_F(CanvasDrawing, MissingImagesAndShapesTooLargeOrNotFiniteAreRefused) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The limit applies to the sides of the shape's box, and 16385 is the first size refused. An
    // arc's box is twice its radius wide, so a radius of 50000 is reported as 100000 x 100000.
    const std::string curveLimit = " pixels: curves are limited to 16384 pixels a side.";
    const std::tuple<std::function<void(Canvas&)>, std::string> cases[] = {
        {[](Canvas& canvas) { canvas.drawImage(nullptr, 0, 0); }, "Canvas cannot draw a missing image."},
        {[](Canvas& canvas) { canvas.drawImage(nullptr, 0, 0, 5, 5); }, "Canvas cannot draw a missing image."},
        {[](Canvas& canvas) { canvas.drawEllipseOutline(0, 0, 50000, 50000); },
         "Canvas cannot draw an ellipse outline of 50000 x 50000" + curveLimit},
        {[](Canvas& canvas) { canvas.drawEllipseOutline(-20000, 0, 16385, 5); },
         "Canvas cannot draw an ellipse outline of 16385 x 5" + curveLimit},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, 50000, 0, std::numbers::pi); },
         "Canvas cannot draw an arc of 100000 x 100000" + curveLimit},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, 1e9, 0, 1); },
         "Canvas cannot draw an arc of 2e+09 x 2e+09" + curveLimit},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, nan, 0, 1); }, "Canvas cannot draw with radius nan."},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, inf, 0, 1); }, "Canvas cannot draw with radius inf."},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, 3, -inf, 1); }, "Canvas cannot draw with start angle -inf."},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, 3, 0, nan); }, "Canvas cannot draw with sweep angle nan."},
    };
    for (const auto& [operation, error] : cases) {
        auto image = whiteImage(10, 10);
        EXPECT_EQ(errorOf([&] { operation(*image->canvas()); }), error);
        // The messages name the offending value, and the untouched image shows that it was caught
        // before anything was drawn.
        EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 100) << error;
    }
}

// A shape far outside the target is clipped away like any other part of a
// drawing outside it: nothing drawn, no error.
TEST_F(CanvasDrawing, ShapesFarOutsideTheTargetDrawNothing) {
    // These coordinates fit 32 bits and the curves stay below 16384 a side, so neither limit
    // applies. Distance alone must not be an error, even at -1000000000.
    const std::tuple<const char*, std::function<void(Canvas&)>> cases[] = {
        {"an ellipse outline at 12000", [](Canvas& canvas) { canvas.drawEllipseOutline(12000, 12000, 100, 100); }},
        {"an ellipse area at 30000", [](Canvas& canvas) { canvas.drawEllipseArea(30000, 30000, 100, 100); }},
        {"an arc centred at 20000", [](Canvas& canvas) { canvas.drawArcOutline(20000, 20000, 50, 0, 1); }},
        {"an arc centred at -2000000", [](Canvas& canvas) { canvas.drawArcOutline(-2000000, 5, 50, 0, 6); }},
        {"an ellipse outline at -1000000000",
         [](Canvas& canvas) { canvas.drawEllipseOutline(-1000000000, 0, 16000, 16000); }},
    };
    for (const auto& [name, operation] : cases) {
        SCOPED_TRACE(name);
        auto image = whiteImage(10, 10);
        EXPECT_EQ(errorOf([&] { operation(*image->canvas()); }), "no error");
        EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 100);
    }
    // One that reaches in from far away draws its part.
    auto image = whiteImage(10, 10);
    // The box runs from -7995 to 8005, so its centre is at (5, 5) and its radius is 8000. The
    // small image lies deep inside the ellipse, and every one of its pixels must be painted.
    EXPECT_EQ(errorOf([&] { image->canvas()->drawEllipseArea(-7995, -7995, 16000, 16000); }), "no error");
    EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 0);
}

}  // namespace
}  // namespace orvo

/*
 * Tests the canvas by what it leaves behind: pixels counted or compared on small white images,
 * cached GDI+ objects, measured sizes and the texts of errors. A canvas draws in drawing state
 * alone, which an image's bitmap or an attached device context gives it, while measuring works
 * without; several tests set the two against each other. Many run a table of operations and give
 * each its own image or canvas, so that no cached object or pixel carries over. Two need a
 * different stage: a control painted on the real screen, and far-off curves drawn in a child
 * process on a small stack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <functional>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>
#include <numbers>
#include <stdexcept>
#include <string>

#include "app.h"
#include "canvas_impl.h"
#include "control.h"
#include "font_size.h"
#include "image_pixels.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "toolkit_session.h"
#include "window.h"

namespace orvo {
namespace {

using test::countPixels;
using test::isDark;
using test::pixelAt;
using test::errorOf;
using test::whiteImage;

// 2147483648, the first value above the signed 32-bit range. Its negation still fits, so a test of
// the lower end subtracts one more.
constexpr int64_t beyondInt32 = int64_t{1} << 31;

// The thresholds leave room for blended edges but keep the colours apart: a half-blended red of
// 255, 128, 128 counts neither as white nor as red. Alpha is not looked at by these three.
bool isWhite(Color c) { return c.red > 200 && c.green > 200 && c.blue > 200; }
bool isRed(Color c) { return c.red > 200 && c.green < 60 && c.blue < 60; }
bool isBlue(Color c) { return c.blue > 200 && c.red < 60 && c.green < 60; }

// A dark pixel within one pixel of (x, y).
bool darkNear(Image& image, int x, int y) { return countPixels(image, x - 1, y - 1, x + 2, y + 2, isDark) > 0; }

// Gives the tests access to the cached objects. The cast throws if the canvas is of another type,
// and the reference keeps nothing alive, so the image has to outlive its use.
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
    // Nothing native exists yet: font, brushes and pen are built when a drawing first needs them,
    // and creating a canvas must not do it.
    EXPECT_FALSE(canvas->fDC || canvas->fBitmap || canvas->fGraphics || canvas->fFont || canvas->fFontBrush ||
                 canvas->fLinePen || canvas->fAreaBrush);
}

TEST_F(CanvasDrawing, NewCanvasWithControlCopiesItsStyleAndBecomesItsCanvas) {
    auto control = std::make_shared<Control>();
    // The fields are written directly, so the control needs neither init nor a window to have a
    // style that differs from the defaults.
    control->fFontFamily.set("Courier New");
    control->fFontSize.set(11.5);
    control->fFontBold = true;
    control->fTextColor.set(rgb(10, 20, 30));
    control->fWidth = 120;
    control->fHeight = 45;
    auto canvas = newCanvas(control.get());
    // newCanvas does two things with a control: it returns the canvas and installs it as the
    // control's own.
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
    // Four different bytes show every swap. GDI+ takes alpha, red, green, blue from the top byte
    // down, which gives 0x78123456; GDI's COLORREF has blue above green above red and no alpha,
    // which gives 0x00563412.
    EXPECT_EQ(pColorToARGB(rgb(0x12, 0x34, 0x56, 0x78)), 0x78123456u);
    EXPECT_EQ(pColorToRGB32(rgb(0x12, 0x34, 0x56, 0x78)), 0x00563412u);
    EXPECT_DOUBLE_EQ(pRadToDegree(std::numbers::pi), 180.0);
    EXPECT_DOUBLE_EQ(pRadToDegree(-std::numbers::pi / 2), -90.0);
}

TEST_F(CanvasDrawing, ArcFromZeroSweepingPiIsTheLowerHalf) {
    auto image = whiteImage(100, 100);
    // The y axis points down, so a positive sweep runs clockwise on screen: from (70, 50) through
    // (50, 70) to (30, 50).
    image->canvas()->drawArcOutline(50, 50, 20.0, 0.0, std::numbers::pi);
    // The right and bottom bounds of countPixels are exclusive, so this covers rows 0 to 48 and
    // leaves row 49 to the thickness of the line's ends.
    EXPECT_EQ(countPixels(*image, 0, 0, 100, 49, isDark), 0) << "nothing above the centre";
    EXPECT_TRUE(darkNear(*image, 70, 50)) << "starts on the right";
    EXPECT_TRUE(darkNear(*image, 50, 70)) << "passes the bottom";
    EXPECT_TRUE(darkNear(*image, 30, 50)) << "ends on the left";
    EXPECT_EQ(countPixels(*image, 0, 0, 28, 100, isDark) + countPixels(*image, 73, 0, 100, 100, isDark), 0)
        << "radius 20";
}

TEST_F(CanvasDrawing, LineWidthChangeReplacesTheCachedPen) {
    auto image = whiteImage(100, 100);
    auto canvas = image->canvas();
    // Drawing once builds the pen with width 1. If the later width did not drop it, the second
    // line would be 1 pixel thick as well.
    canvas->drawLine(10, 20, 90, 20);
    canvas->lineWidth(5);
    canvas->drawLine(10, 60, 90, 60);
    // A strip one column wide cuts across a horizontal line, so the number of dark pixels in it is
    // the line's thickness.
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
        // Leaves a red pen of width 1 in the cache before the style changes, so an outline that
        // used a stale pen would show up red or thin.
        canvas.drawLine(0, 0, 5, 0);
        canvas.lineColor(rgb(0, 0, 255));
        canvas.lineWidth(3);
        draw(canvas);
        // Columns 10 to 29 of row 50 cross the left edge alone, so the count is the pen's width of
        // 3.
        EXPECT_EQ(countPixels(*image, 10, 50, 30, 51, isBlue), 3) << name;
        // Starts at row 10 to leave out the red line drawn along the top.
        EXPECT_EQ(countPixels(*image, 0, 10, 100, 100, isRed), 0) << name;
        // The style setters dropped the pen, and it is still missing here because an outline does
        // not put one into the cache.
        EXPECT_FALSE(canvas.fLinePen) << name << ": outlines leave the line pen alone";
    }
}

TEST_F(CanvasDrawing, DrawImageScalesToTheTargetSize) {
    struct Case {
        int64_t sourceWidth, sourceHeight, width, height, drawnWidth, drawnHeight;
    };
    // -1 stands for a size not given. With a width alone the height follows from it, as 50 * 200 /
    // 100 = 100; with a height alone the source's width is kept, so the picture is stretched.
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
        // The first column and row past the picture. In the case of 30 x 9 these are 40 and 29, so
        // (25, 27) must be red and (25, 29) white.
        int right = left + static_cast<int>(c.drawnWidth), bottom = top + static_cast<int>(c.drawnHeight);
        int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
        auto where = ::testing::Message() << c.width << " x " << c.height << " of " << c.sourceWidth << " x "
                                          << c.sourceHeight;
        // Scaling may blend the outermost pixels; the ones inside are pure.
        EXPECT_TRUE(isRed(pixelAt(*target, right - 2, middleY))) << where;
        EXPECT_TRUE(isRed(pixelAt(*target, middleX, bottom - 2))) << where;
        EXPECT_TRUE(isRed(pixelAt(*target, left + 1, top + 1))) << where;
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
    // Alpha is stored as given, but the colour is multiplied by it for storage and divided again
    // on reading, so red may come back off by one.
    EXPECT_EQ(pixel.alpha, 128);
    EXPECT_NEAR(pixel.red, 255, 1);  // the bitmap stores premultiplied values
    EXPECT_EQ(pixel.green, 0);
    EXPECT_EQ(pixel.blue, 0);
    EXPECT_EQ(pixelAt(*image, 1, 1), rgb(255, 255, 255, 255));
}

// A 32-bit white bitmap selected into a memory device context, standing in
// for a window's paint device context.
class MemoryPaintTarget {
public:
    MemoryPaintTarget() {
        BITMAPINFO info{};
        // The negative height makes the rows run from the top down, at 32 bits a pixel.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        fBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        fDC = CreateCompatibleDC(nullptr);
        // The bitmap that was selected before is kept, because the destructor has to put it back.
        fPrevious = SelectObject(fDC, fBitmap);
        RECT all{0, 0, 20, 20};
        // A new DIB section is filled with zeros, which is black, so it is painted white before
        // use.
        FillRect(fDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryPaintTarget() {
        // The order matters: a bitmap cannot be deleted while it is selected into a device
        // context, so the old one goes back in first.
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
    // Detaching drops the GDI+ graphics, so the pixels read below are what reached the bitmap. The
    // device context itself stays with the target, which deletes it.
    canvas->pDetachDeviceContext();
    EXPECT_FALSE(canvas->fDC);
    EXPECT_FALSE(canvas->fGraphics);
    EXPECT_EQ(GetPixel(target.dc(), 3, 4), RGB(255, 0, 0)) << "alpha is ignored on a window";
    EXPECT_EQ(GetPixel(target.dc(), 12, 12), RGB(0, 0, 255));
    // Column 9 lies just left of the rectangle, which starts at 10.
    EXPECT_EQ(GetPixel(target.dc(), 9, 12), RGB(255, 255, 255));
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
        {"drawTextInRect", [](Canvas& canvas) { canvas.drawTextInRect("a", 0, 0, 5, 5); }},
    };
    for (const auto& [name, operation] : operations) {
        // A new canvas for each operation: a pen or font built by an earlier one would hide that
        // this one built something before it failed.
        auto canvas = newCanvas();
        // errorOf runs the call and returns the text of what it raised, or "no error"; the checks
        // below rely on both.
        EXPECT_EQ(errorOf([&] { operation(*canvas); }), "Canvas is not in drawing state.") << name;
        EXPECT_FALSE(canvas->fFont || canvas->fFontBrush || canvas->fLinePen || canvas->fAreaBrush) << name;
    }
    // Text placed by its measure is measured first, which works anywhere;
    // the drawing is refused all the same.
    auto canvas = newCanvas();
    EXPECT_EQ(errorOf([&] { canvas->drawTextCentered("abc", 0, 0, 50, 20); }), "Canvas is not in drawing state.");
    EXPECT_EQ(errorOf([&] { canvas->drawTextInRect("abc", 0, 0, 5, 5, TextOverflow_Ellipsis); }),
              "Canvas is not in drawing state.");
}

struct CanvasFont {
    const char* family;
    double size;
    bool bold;
};

// Sizes, weights and families differ, and the texts add multi-byte UTF-8 and a line break, so
// agreement in one simple case cannot carry the test.
const CanvasFont measuredFonts[] = {{"Arial", 15, false}, {"Arial", 40, true}, {"Consolas", 60, false}};
const char* const measuredTexts[] = {"Hello", "Pages read this year", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                     "two\nlines, the second longer"};

void useFont(Canvas& canvas, const CanvasFont& font) {
    canvas.fontFamily(font.family);
    canvas.fontSize(font.size);
    canvas.fontBold(font.bold);
}

// A program lays its drawing out before it draws: a canvas outside drawing
// state, an image's without a bitmap or a control's between its paints,
// measures as the drawing would.
TEST_F(CanvasDrawing, MeasuringOutsideDrawingStateGivesWhatTheDrawingMeasures) {
    for (const auto& font : measuredFonts) {
        // The inner parentheses make a std::string first; the family is a plain character pointer,
        // which could not be joined to another.
        SCOPED_TRACE(font.family + (" " + std::to_string(font.size)));
        auto unbacked = newImage();
        auto backed = whiteImage(8, 8);
        auto between = newCanvas();  // a control's canvas, and a paint of it
        MemoryPaintTarget target;
        auto painting = newCanvas();
        // Puts this canvas into drawing state, as a paint does for a control's, while the one
        // named between stays outside it.
        painting->pAttachDeviceContext(target.dc());
        for (Canvas* canvas : std::initializer_list<Canvas*>{unbacked->canvas().get(), backed->canvas().get(),
                                                             between.get(), painting.get()})
            useFont(*canvas, font);
        for (const char* text : measuredTexts) {
            TextExtent drawn = backed->canvas()->measureText(text);
            EXPECT_GT(drawn.width, 0) << text;
            EXPECT_EQ(unbacked->canvas()->measureText(text), drawn) << text;
            EXPECT_EQ(unbacked->canvas()->getTextLineWidth(text), backed->canvas()->getTextLineWidth(text)) << text;
            // Like is compared with like: the bitmap-less image with one that has a bitmap, and
            // the detached canvas with the one on a device context.
            EXPECT_EQ(between->measureText(text), painting->measureText(text)) << text;
        }
        EXPECT_EQ(unbacked->canvas()->getTextLineHeight(), backed->canvas()->getTextLineHeight());
        // The canvas must let go of the device context before the target deletes it at the end of
        // the round.
        painting->pDetachDeviceContext();
        EXPECT_FALSE(canvasOf(*unbacked).fGraphics) << "measuring leaves the canvas outside drawing state";
        EXPECT_EQ(errorOf([&] { unbacked->canvas()->drawText("a", 0, 0); }), "Canvas is not in drawing state.");
    }
}

TEST_F(CanvasDrawing, MeasureTextIsTheWidestLineByItsLinesHeight) {
    auto canvas = newImage()->canvas();
    int64_t line = canvas->getTextLineHeight();
    // Three lines: "Hi", "Hello" and the empty one after the last line break. The carriage return
    // adds no width, and the widest line decides.
    EXPECT_EQ(canvas->measureText("Hi\r\nHello\n"),
              (TextExtent{canvas->getTextLineWidth("Hello"), 3 * line}));
    // An empty text has no width but still counts as one line, so its height is not 0.
    EXPECT_EQ(canvas->measureText(""), (TextExtent{0, line}));
}

// A line wider than 32 bits hold measures its width, in and outside
// drawing state: each letter's advance, from the difference of two and one.
TEST_F(CanvasDrawing, ALineWiderThan32BitsMeasuresItsWidth) {
    for (bool drawing : {false, true}) {
        SCOPED_TRACE(drawing ? "in drawing state" : "outside drawing state");
        auto image = drawing ? whiteImage(10, 10) : newImage();
        auto canvas = image->canvas();
        canvas->fontSize(maxFontSize);
        // Any padding around the text is the same for one and for two letters, so the difference
        // leaves the bare advance of one W.
        int64_t advance = canvas->getTextLineWidth("WW") - canvas->getTextLineWidth("W");
        ASSERT_GT(advance, 0);
        const int64_t letters = 160000;
        int64_t expected = letters * advance;
        // Guards the test itself: 160000 letters pass 2^32 once a W is at least 26844 pixels wide,
        // and a smaller maxFontSize would make the case meaningless.
        ASSERT_GT(expected, int64_t{1} << 32) << "the case is past 32 bits";
        TextExtent extent = canvas->measureText(std::string(letters, 'W'));
        // One percent of slack is left for rounding over so many letters, far less than the error
        // a width wrapped at 32 bits would show.
        EXPECT_NEAR(static_cast<double>(extent.width), static_cast<double>(expected), expected * 0.01);
        EXPECT_EQ(extent.height, canvas->getTextLineHeight());
        EXPECT_EQ(canvas->getTextWidth(std::string(letters, 'W')), extent.width);
    }
}

TEST_F(CanvasDrawing, AFamilyTheSystemLacksIsDrawnInTheGenericSansSerif) {
    auto image = whiteImage(40, 30);
    auto& canvas = canvasOf(*image);
    canvas.fontFamily("No Such Family Orvo");
    canvas.fontSize(20);
    canvas.textColor(rgb(0, 0, 0));
    // A missing family must neither raise nor leave the canvas without a font, so the text drawn
    // and the measured height are checked as well.
    EXPECT_EQ(errorOf([&] { canvas.drawText("W", 2, 2); }), "no error");
    EXPECT_TRUE(canvas.fFont);
    EXPECT_GT(countPixels(*image, 0, 0, 40, 30, isDark), 0) << "the text is on the image";
    EXPECT_GT(canvas.getTextLineHeight(), 0);
}

TEST_F(CanvasDrawing, MeasuresInTheCurrentFont) {
    auto image = whiteImage(10, 10);
    auto canvas = image->canvas();
    int64_t hello = canvas->getTextLineWidth("Hello");
    EXPECT_GT(canvas->getTextLineWidth("Hi"), 0);
    EXPECT_GT(hello, canvas->getTextLineWidth("Hi"));
    // Of several lines getTextWidth gives the widest, so this equals "Hello" measured alone.
    EXPECT_EQ(canvas->getTextWidth("Hi\r\nHello\n"), hello);
    int64_t lineHeight = canvas->getTextLineHeight();
    EXPECT_GT(lineHeight, 0);

    canvas->fontBold(true);
    EXPECT_GT(canvas->getTextLineWidth("Hello"), hello);
    canvas->fontSize(canvas->fontSize() * 2);
    // Twice the size should give about twice the height; 3/2 leaves room for rounding to whole
    // pixels and still fails if the old font stays in use.
    EXPECT_GT(canvas->getTextLineHeight(), lineHeight * 3 / 2);
}

TEST_F(CanvasDrawing, TextInTheDefaultColourShows) {
    auto image = whiteImage(80, 40);
    auto canvas = image->canvas();
    // A default colour with alpha 0 would draw without an error and show nothing, so the alpha is
    // checked apart from the ink.
    EXPECT_EQ(canvas->textColor().alpha, 255);
    canvas->drawText("Hello", 2, 2);
    EXPECT_GT(countPixels(*image, 0, 0, 80, 40, isDark), 0);
}

TEST_F(CanvasDrawing, TextIsDrawnFromItsTopLeftCorner) {
    auto image = whiteImage(100, 60);
    auto canvas = image->canvas();
    canvas->textColor(rgb(255, 0, 0));
    canvas->drawText("H", 30, 20);
    int right = 30 + static_cast<int>(canvas->getTextLineWidth("H"));
    int bottom = 20 + static_cast<int>(canvas->getTextLineHeight());
    // Catches faint edges too, which isRed would miss.
    auto notWhite = [](Color c) { return !isWhite(c); };
    EXPECT_GT(countPixels(*image, 30, 20, right, bottom, isRed), 0);
    // If the count over the whole image equals the count inside the measured box, no ink lies
    // outside the box.
    EXPECT_EQ(countPixels(*image, 0, 0, 100, 60, notWhite), countPixels(*image, 30, 20, right, bottom, notWhite))
        << "nothing outside the measured box";
}

TEST_F(CanvasDrawing, FillPaintsEverythingAndLeavesTheLineColour) {
    auto image = whiteImage(30, 20);
    auto canvas = image->canvas();
    canvas->areaColor(rgb(0, 128, 0));
    canvas->fill();
    canvas->areaColor(rgb(255, 255, 255));
    // The second fill has to use a new brush: the green one, cached by the first, would leave the
    // image green.
    canvas->fill();
    // Compared exactly and not with isWhite, so that a trace of the green would count as a
    // failure.
    EXPECT_EQ(countPixels(*image, 0, 0, 30, 20, [](Color c) { return c == rgb(255, 255, 255); }), 30 * 20);
    EXPECT_EQ(canvas->lineColor(), rgb(0, 0, 0, 255));
}

TEST_F(CanvasDrawing, StyleSettersDropOnlyTheObjectBuiltFromThem) {
    enum Cached { Font, FontBrush, LinePen, AreaBrush };
    struct Case {
        const char* name;
        std::function<void(Canvas&)> change;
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
        // These three calls fill all four slots, as drawText builds both the font and its brush.
        // After the change exactly one of them must be empty.
        canvas.drawText("a", 0, 0);
        canvas.drawLine(0, 0, 1, 1);
        canvas.drawRectArea(0, 0, 1, 1);
        change(canvas);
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
    // Unlike a style setter, destroy also drops the graphics, so the canvas is outside drawing
    // state afterwards and the next line is refused.
    canvas.destroy();
    EXPECT_FALSE(canvas.fGraphics || canvas.fFont || canvas.fFontBrush || canvas.fLinePen || canvas.fAreaBrush);
    EXPECT_EQ(errorOf([&] { canvas.drawLine(0, 0, 1, 1); }), "Canvas is not in drawing state.");
}

// Every pixel of the image that differs from the other's.
int differingPixels(Image& one, Image& other) {
    // Walks the first image's size, so both images have to be equally large.
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (pixelAt(one, x, y) != pixelAt(other, x, y)) ++differing;
    return differing;
}

// The longest text handed to GDI+ to draw while it lives.
class DrawnTextLengths {
public:
    DrawnTextLengths() {
        // Puts the recorder in place of the bound function and keeps the original in a static, as
        // a plain function pointer carries no object. One instance may live at a time: a second
        // would save the recorder as the original, which would then call itself.
        sOriginal = std::exchange(sys::GdipDrawString, &record);
        sLongest = 0;
    }
    // A copy's destructor would take the recorder out while the other object still counts.
    DrawnTextLengths(const DrawnTextLengths&) = delete;
    DrawnTextLengths& operator=(const DrawnTextLengths&) = delete;
    ~DrawnTextLengths() { sys::GdipDrawString = sOriginal; }
    size_t longest() const { return sLongest; }

private:
    static Gdiplus::GpStatus WINGDIPAPI record(Gdiplus::GpGraphics* graphics, const WCHAR* text, INT length,
                                              const Gdiplus::GpFont* font, const Gdiplus::RectF* layout,
                                              const Gdiplus::GpStringFormat* format, const Gdiplus::GpBrush* brush) {
        // GDI+ takes a negative length to mean a text that ends at its null character, so it is
        // counted here.
        sLongest = std::max(sLongest, length < 0 ? std::wcslen(text) : static_cast<size_t>(length));
        return sOriginal(graphics, text, length, font, layout, format, brush);
    }
    static inline decltype(sys::GdipDrawString) sOriginal = nullptr;
    static inline size_t sLongest = 0;
};

// A text of a million characters draws what can show of it, as a short
// text with the same beginning draws it, and GDI+ is handed no more than
// a few thousand characters of it: for one long line, many lines, and a
// line in a box.
TEST_F(CanvasDrawing, AHugeTextHandsGdiplusOnlyWhatCanShow) {
    // Both grow past a million characters, one without a line break and one with a break after
    // every four letters.
    std::string line, lines;
    while (line.size() < 1000000) line += "Wide lines ";
    while (lines.size() < 1000000) lines += "line\n";
    using Draw = std::function<void(Canvas&, const std::string&)>;
    // Each beginning already runs past the 300 x 60 image: 400 characters of one line, or 300
    // characters, which are 60 lines. What follows it cannot show, so both drawings have to match
    // pixel for pixel.
    const std::tuple<const char*, std::string, std::string, Draw> cases[] = {
        {"one line drawn", line, line.substr(0, 400), [](Canvas& canvas, const std::string& text) {
             canvas.drawText(text, 5, 5);
         }},
        {"many lines drawn", lines, lines.substr(0, 300), [](Canvas& canvas, const std::string& text) {
             canvas.drawText(text, 5, 5);
         }},
        {"one line in a box", line, line.substr(0, 400), [](Canvas& canvas, const std::string& text) {
             canvas.drawTextInRect(text, 20, 10, 150, 30);
         }},
        {"many lines in a box", lines, lines.substr(0, 300), [](Canvas& canvas, const std::string& text) {
             canvas.drawTextInRect(text, 20, -5, 150, 50);
         }},
        {"one line from beyond the top", line, line.substr(0, 400), [](Canvas& canvas, const std::string& text) {
             // A single line this far above the image shows nothing at all, and it must not be
             // handed over whole for that.
             canvas.drawText(text, 5, -200);
         }},
    };
    for (const auto& [name, text, beginning, draw] : cases) {
        SCOPED_TRACE(name);
        auto huge = whiteImage(300, 60), shortText = whiteImage(300, 60);
        for (auto* image : {&huge, &shortText}) (*image)->canvas()->textColor(rgb(0, 0, 0));
        draw(*shortText->canvas(), beginning);
        // Made after the short text is drawn, so the recorded length comes from the huge one
        // alone.
        DrawnTextLengths handed;
        draw(*huge->canvas(), text);
        EXPECT_LE(handed.longest(), 4096u);
        EXPECT_EQ(differingPixels(*huge, *shortText), 0);
    }
    // The short beginnings draw something, so the comparison compares ink.
    auto image = whiteImage(300, 60);
    image->canvas()->textColor(rgb(0, 0, 0));
    image->canvas()->drawText(line.substr(0, 400), 5, 5);
    EXPECT_GT(countPixels(*image, 0, 0, 300, 60, isDark), 100);
}

TEST_F(CanvasDrawing, TextInARectIsTheTextCutAtTheRectAndLaterDrawingIsWhole) {
    auto cut = whiteImage(200, 80), whole = whiteImage(200, 80);
    for (auto* image : {&cut, &whole}) {
        auto canvas = (*image)->canvas();
        canvas->fontSize(40);
        canvas->textColor(rgb(0, 0, 0));
    }
    whole->canvas()->drawText("WWWWWWWW", 10, 10);
    cut->canvas()->drawTextInRect("WWWWWWWW", 10, 10, 60, 25);
    int inside = 0, outside = 0, changed = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            // The box has exclusive right and bottom edges: columns 10 to 69 and rows 10 to 34,
            // from 60 x 25 at (10, 10).
            bool inBox = x >= 10 && x < 70 && y >= 10 && y < 35;
            Color pixel = pixelAt(*cut, x, y);
            if (!inBox && !isWhite(pixel)) ++outside;
            if (inBox && isDark(pixel)) ++inside;
            if (inBox && pixel != pixelAt(*whole, x, y)) ++changed;
        }
    EXPECT_GT(inside, 50) << "the text shows in the box";
    EXPECT_EQ(outside, 0) << "nothing outside it";
    EXPECT_EQ(changed, 0) << "in the box, the pixels drawText draws";
    // Without this a text that happened to fit the box would pass the other checks with nothing
    // cut.
    EXPECT_GT(countPixels(*whole, 70, 0, 200, 80, isDark), 0) << "the text is wider than the box";

    cut->canvas()->areaColor(rgb(255, 0, 0));
    cut->canvas()->drawRectArea(150, 50, 20, 20);
    // 20 x 20 = 400 solid pixels outside the text's box: a clip left on the canvas would have
    // swallowed them.
    EXPECT_EQ(countPixels(*cut, 150, 50, 170, 70, isRed), 400) << "the cut ends with the call";
}

TEST_F(CanvasDrawing, TextInARectWithAnEllipsisDrawsTheLongestBeginningThatFitsAndTheEllipsis) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const std::string dots = "\xE2\x80\xA6";
    for (const auto& font : measuredFonts) {
        SCOPED_TRACE(font.family + (" " + std::to_string(font.size)));
        auto measuring = newImage()->canvas();
        useFont(*measuring, font);
        // Half the text's width, so that some of it must go and some can stay. The extra 10 pixels
        // of height below keep the line from being cut at the bottom.
        int64_t width = measuring->getTextLineWidth(text) / 2;
        int64_t height = measuring->getTextLineHeight() + 10;
        auto elided = whiteImage(width + 20, height + 10), drawn = whiteImage(width + 20, height + 10);
        for (auto* image : {&elided, &drawn}) {
            useFont(*(*image)->canvas(), font);
            (*image)->canvas()->textColor(rgb(0, 0, 0));
        }
        auto canvas = elided->canvas();
        std::string shortened = canvas->elideText(text, width);
        // Asserted before the substr calls: a result shorter than the ellipsis would make the
        // unsigned subtraction wrap around.
        ASSERT_GT(shortened.size(), dots.size());
        ASSERT_EQ(shortened.substr(shortened.size() - dots.size()), dots);
        std::string kept = shortened.substr(0, shortened.size() - dots.size());
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << shortened;
        EXPECT_LE(canvas->getTextLineWidth(shortened), width);
        // Counts up to and including the next visible letter and steps over spaces, since a space
        // is no letter gained. If "The quick" was kept, position 9 is a space, the b is at 10, and
        // next is 11.
        size_t next = text.find_first_not_of(' ', kept.size()) + 1;
        EXPECT_GT(canvas->getTextLineWidth(text.substr(0, next) + dots), width) << "one letter more is too wide";

        canvas->drawTextInRect(text, 5, 5, width, height, TextOverflow_Ellipsis);
        drawn->canvas()->drawText(shortened, 5, 5);
        // The box with an ellipsis must look just like elideText's result drawn plainly at the
        // same place, so the two share one idea of what fits.
        EXPECT_EQ(differingPixels(*elided, *drawn), 0) << shortened;
        // Begins 2 pixels early, as the ink of the ellipsis need not start exactly at the rounded
        // width of the kept text.
        int dotsLeft = 5 + static_cast<int>(canvas->getTextLineWidth(kept)) - 2;
        EXPECT_GT(countPixels(*elided, dotsLeft, 5, 5 + static_cast<int>(width), 5 + static_cast<int>(height), isDark), 0)
            << "the ellipsis shows at the end";
    }
}

TEST_F(CanvasDrawing, TextInARectWithoutAreaDrawsNothing) {
    // Zero and negative sizes, each on either side: they count as a box that shows nothing and not
    // as an error.
    const std::pair<int64_t, int64_t> boxes[] = {{0, 20}, {20, 0}, {-5, 20}, {20, -5}};
    for (const auto& [width, height] : boxes)
        for (TextOverflow overflow : {TextOverflow_Clip, TextOverflow_Ellipsis}) {
            auto image = whiteImage(30, 30);
            image->canvas()->textColor(rgb(0, 0, 0));
            EXPECT_EQ(errorOf([&] { image->canvas()->drawTextInRect("WWW", 2, 2, width, height, overflow); }),
                      "no error");
            EXPECT_EQ(countPixels(*image, 0, 0, 30, 30, isWhite), 900) << width << " x " << height;
        }
}

class CanvasOnScreen : public test::NativeWindowTest {};

// On a window the text is cut where the rectangle ends, and what the
// handler draws after it is whole.
TEST_F(CanvasOnScreen, ScreenTextInARectOnAControlStaysInTheRect) {
    auto window = makeWindow();
    auto control = newControl();
    control->width(240);
    control->height(90);
    control->onDraw([](DrawEvent& event) {
        auto canvas = event.control->canvas();
        canvas->areaColor(rgb(255, 255, 255));
        canvas->fill();
        canvas->fontSize(40);
        canvas->textColor(rgb(255, 0, 0));
        canvas->drawTextInRect("WWWWWWWW", 10, 10, 100, 30, TextOverflow_Ellipsis);
        canvas->areaColor(rgb(0, 0, 255));
        canvas->drawRectArea(200, 50, 20, 20);
    });
    window->add(control);
    window->show();
    // The test reads the screen itself, so the window is put above the others that could cover it.
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, 400, 200, 0);
    // Red has to lead both other channels by more than 80. That takes in blended letter edges and
    // leaves out white, where the lead is 0, and blue.
    auto reddish = [](COLORREF pixel) { return GetRValue(pixel) - std::max(GetGValue(pixel), GetBValue(pixel)) > 80; };
    RECT area{};
    int inside = 0, outside = 0, previous = -1;
    bool blue = false;
    // Two copies of the screen in a row agree once the paint is done.
    ASSERT_TRUE(test::pumpUntil([&] {
        // Read again at each attempt, as the control may still be moving to its place.
        GetWindowRect(test::handleOf(control), &area);
        test::ScreenPixels pixels(area);
        if (pixels.width() < 240 || pixels.height() < 90) return false;
        // Saves the last attempt's count for the comparison and starts the new one at zero.
        int shown = std::exchange(inside, 0);
        outside = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 240; ++x) {
                if (!reddish(pixels.at(x, y))) continue;
                bool inBox = x >= 10 && x < 110 && y >= 10 && y < 40;
                ++(inBox ? inside : outside);
            }
        // (210, 60) lies in the blue rectangle, which the handler draws last, so blue there means
        // that the text before it is done too.
        blue = pixels.at(210, 60) == RGB(0, 0, 255);
        // The first attempt cannot settle: it compares with 0 ink inside, which is ruled out, and
        // with -1 outside.
        bool settled = blue && inside > 0 && inside == shown && outside == previous;
        previous = outside;
        return settled;
    }));
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(blue) << "drawing after the text is not cut";
}

TEST_F(CanvasDrawing, CoordinatesBeyondInt32AreRejectedBeforeDrawing) {
    auto source = whiteImage(10, 10);
    // Each value is just past the 32-bit range, but for drawImage's width of 2^62: the height
    // follows from a width alone, and that value times the source's 10 pixels would overflow 64
    // bits as well.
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
        {"drawTextInRect at", [](Canvas& canvas) { canvas.drawTextInRect("a", beyondInt32, 0, 5, 5); }},
        {"drawTextInRect width", [](Canvas& canvas) { canvas.drawTextInRect("a", 0, 0, beyondInt32, 5); }},
    };
    for (const auto& [name, operation] : operations) {
        // A new white image each time, so the count of 100 shows that this operation drew nothing
        // before it was refused.
        auto image = whiteImage(10, 10);
        EXPECT_THROW(operation(*image->canvas()), Exception) << name;
        EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 100) << name;
    }
}

TEST_F(CanvasDrawing, MissingImagesAndShapesTooLargeOrNotFiniteAreRefused) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::string curveLimit = " pixels: curves are limited to 16384 pixels a side.";
    // The limit is on size and not on place: 16385 is the first side refused, even for a shape
    // partly outside the image. An arc is judged by its diameter, so a radius of 50000 is reported
    // as 100000. Values that are not finite get a message of their own, naming the argument.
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
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, 0, 0, 1); },
         "Canvas cannot draw an arc of radius 0: a radius is greater than 0."},
        {[](Canvas& canvas) { canvas.drawArcOutline(5, 5, -2.5, 0, 1); },
         "Canvas cannot draw an arc of radius -2.5: a radius is greater than 0."},
    };
    for (const auto& [operation, error] : cases) {
        auto image = whiteImage(10, 10);
        EXPECT_EQ(errorOf([&] { operation(*image->canvas()); }), error);
        EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 100) << error;
    }
}

// What the system refuses to draw is raised with what was drawn and what
// the system found wrong with it, not a bare status.
TEST_F(CanvasDrawing, ADrawingTheSystemRefusesSaysWhatAndWhy) {
    // INT32_MAX still fits 32 bits and areas have no limit of 16384, so the first call gets as far
    // as GDI+. The second passes an image without a bitmap, which is not the same as a missing
    // one.
    const std::tuple<std::function<void(Canvas&)>, std::string> cases[] = {
        {[](Canvas& canvas) { canvas.drawEllipseArea(0, 0, INT32_MAX, INT32_MAX); },
         "Canvas cannot draw an ellipse area of 2147483647 x 2147483647 pixels at 0, 0: GDI+ ran out of memory "
         "drawing it, as it does for shapes far larger than the target. (GDI+ Status: 3)"},
        {[](Canvas& canvas) { canvas.drawImage(newImage(), 1, 2, 3, 4); },
         "Canvas cannot draw an image of 3 x 4 pixels at 1, 2: GDI+ refused its arguments. (GDI+ Status: 2)"},
    };
    for (const auto& [operation, error] : cases) {
        auto image = whiteImage(10, 10);
        EXPECT_EQ(errorOf([&] { operation(*image->canvas()); }), error);
    }
}

// Curves far from the origin, drawn where the stack is small, as a thread's:
// Wine's GDI+ flattened them by a recursion that grew with the distance
// and overflowed the stack. Each is drawn near the origin too, by GDI+'s
// own curve, and the far one must cover about as many pixels. Run in a
// child process, which the overflow ended.
struct FarCurve {
    const char* name;
    // Draws the curve inside the square of 100 pixels whose top left corner is (at, at), so that
    // one window of pixels fits every curve.
    std::function<void(Canvas&, int64_t at)> draw;
};

const FarCurve farCurves[] = {
    {"an ellipse outline", [](Canvas& canvas, int64_t at) { canvas.drawEllipseOutline(at, at, 100, 100); }},
    {"a wide-pen ellipse outline",
     [](Canvas& canvas, int64_t at) {
         // Changes the canvas's line width for good, which is harmless because each round draws on
         // a new image.
         canvas.lineWidth(3);
         canvas.drawEllipseOutline(at + 20, at, 60, 100);
     }},
    {"an arc", [](Canvas& canvas, int64_t at) { canvas.drawArcOutline(at + 50, at + 50, 50, 0.5, 3); }},
    {"a whole circle of arc",
     [](Canvas& canvas, int64_t at) { canvas.drawArcOutline(at + 50, at + 50, 40, 0, 2 * std::numbers::pi); }},
};

// What the thread needs, passed by address. It owns nothing: the starter keeps the object and the
// image until the thread has ended.
struct FarDrawing {
    Image* image;
    const FarCurve* curve;
    int64_t at;
};

DWORD WINAPI drawFarCurve(void* parameter) {
    auto* drawing = static_cast<FarDrawing*>(parameter);
    drawing->curve->draw(*drawing->image->canvas(), drawing->at);
    return 0;
}

// Exits with 0 when every curve draws as it does near the origin, else 10
// and the index of the first that does not.
[[noreturn]] void drawFarCurvesOnASmallStack() {
    // Near enough to the origin to serve as the pattern, and far enough from both distant places
    // for their windows not to overlap.
    constexpr int64_t closeBy = 200;
    for (size_t index = 0; index < std::size(farCurves); ++index) {
        for (int64_t farOut : {int64_t{8500}, int64_t{9500}}) {
            auto image = whiteImage(10000, 10000);
            farCurves[index].draw(*image->canvas(), closeBy);
            FarDrawing drawing{image.get(), &farCurves[index], farOut};
            // Without the flag the 256 KB would be the memory committed at the start, and the
            // reserved stack would keep the program's larger default, on which deep recursion
            // might pass.
            HANDLE thread = CreateThread(nullptr, 256 * 1024, drawFarCurve, &drawing,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
            // Waiting keeps the canvas with one thread at a time and the drawing data alive. Exit
            // code 2 tells a thread that could not be run from a curve that differs, which gives
            // 10 or more.
            if (!thread || WaitForSingleObject(thread, INFINITE) != WAIT_OBJECT_0) std::_Exit(2);
            CloseHandle(thread);
            // The window reaches 5 pixels beyond the square on each side for the pen's thickness.
            // The farthest ends at 9500 + 106 = 9606, inside the image's 10000.
            int nearInk = countPixels(*image, closeBy - 5, closeBy - 5, closeBy + 106, closeBy + 106, isDark);
            int farInk = countPixels(*image, farOut - 5, farOut - 5, farOut + 106, farOut + 106, isDark);
            // At least 100 dark pixels are required near the origin, so two empty drawings do not
            // count as equal. The far count may differ by a seventh: with 280 near, by up to 40.
            if (nearInk < 100 || std::abs(farInk - nearInk) > nearInk / 7) std::_Exit(10 + static_cast<int>(index));
        }
    }
    // _Exit ends the child at once and runs no destructors, so the exit code is the one thing it
    // reports.
    std::_Exit(0);
}

TEST_F(CanvasDrawing, CurvesFarFromTheOriginDrawAsNearItOnASmallStack) {
    EXPECT_EXIT(drawFarCurvesOnASmallStack(), ::testing::ExitedWithCode(0), "")
        << "exit 10 + n: curve n (" << farCurves[0].name << ", " << farCurves[1].name << ", " << farCurves[2].name
        << ", " << farCurves[3].name << ") draws otherwise far out";
}

// A shape far outside the target is clipped away like any other part of a
// drawing outside it: nothing drawn, no error.
TEST_F(CanvasDrawing, ShapesFarOutsideTheTargetDrawNothing) {
    // The sizes stay below the limit of 16384, so position alone is tested: moderate distances
    // first, then ones of millions and more.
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
    // The ellipse spans -7995 to 8005 both ways, so its centre is (5, 5) and its radius 8000: the
    // whole 10 x 10 image lies inside and no white pixel may remain.
    EXPECT_EQ(errorOf([&] { image->canvas()->drawEllipseArea(-7995, -7995, 16000, 16000); }), "no error");
    EXPECT_EQ(countPixels(*image, 0, 0, 10, 10, isWhite), 0);
}

}  // namespace
}  // namespace orvo

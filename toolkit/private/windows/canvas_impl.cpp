#include "canvas_impl.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "app.h"
#include "control.h"
#include "int32_range.h"
#include "text_conversion.h"
#include "text_lines.h"

namespace orvo {

namespace {

using namespace Gdiplus;

// The height that keeps the image's aspect ratio at the given width,
// truncated toward zero.
int64_t aspectHeight(int64_t imageWidth, int64_t imageHeight, int64_t width) {
    // An image without width has no bitmap to draw; GDI+ rejects it.
    if (imageWidth == 0) return 0;
    // Computed in double because the product of two 64-bit sizes can overflow. An image of 3 x 2
    // at width 100 gives 66.67, so 66.
    double height = static_cast<double>(imageHeight) * static_cast<double>(width) / static_cast<double>(imageWidth);
    // Saturate rather than overflow: the 32-bit check rejects such sizes.
    return static_cast<int64_t>(std::clamp(height, -0x1p62, 0x1p62));
}

// Wine's GDI+ overflows its stack flattening curves much larger than this
// (an ellipse outline of 29000 x 29000 pixels ends the process); far larger
// than any screen.
constexpr double largestCurve = 16384;

// The longest piece of a line measured at once, in UTF-16 units: at the
// largest font size even letters 16 ems wide stay below 2^31 pixels.
constexpr size_t longestMeasuredPiece = 4096;

// Texts up to this many bytes, and lines up to this many UTF-16 units, are
// handed to GDI+ whole; longer ones are cut to what can show.
constexpr size_t longestWholeText = 4096;
constexpr size_t longestWholeLine = 512;

// Default stream formatting keeps six significant digits and drops trailing zeros: 16384 stays
// "16384", 1234567 becomes "1.23457e+06".
std::string numberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A measured extent in pixels, truncated as the pixels are counted, in 64
// bits.
int64_t measuredPixels(double extent) { return static_cast<int64_t>(std::clamp<double>(extent, 0, 0x1p62)); }

void checkFinite(const char* name, double value) {
    if (!std::isfinite(value))
        raiseError("Canvas cannot draw with " + std::string(name) + " " + numberText(value) + ".");
}

// What a failed drawing's status says was wrong with it.
std::string drawingFailure(GpStatus status) {
    switch (status) {
        case InvalidParameter: return "GDI+ refused its arguments";
        case OutOfMemory: return "GDI+ ran out of memory drawing it, as it does for shapes far larger than the target";
        case ValueOverflow: return "its coordinates overflow GDI+'s range";
        case WrongState: return "the graphics object cannot draw now";
        case GenericError: return "GDI+ failed and gave no reason";
        default: return "GDI+ failed";
    }
}

// Raises a failed drawing with what was drawn and why it failed; a system
// error as the system words it.
void checkDrawing(GpStatus status, const std::string& drawn) {
    if (status == Ok || status == Win32Error) return pCheckGdiplusStatus(status);
    pCheckGdiplusStatus(status, "Canvas cannot draw " + drawn + ": " + drawingFailure(status) + ".");
}

// "an ellipse area of 10 x 20 pixels at 3, 4"
std::string shapeText(const char* shape, int64_t x, int64_t y, int64_t width, int64_t height) {
    return std::string(shape) + " of " + std::to_string(width) + " x " + std::to_string(height) + " pixels at " +
           std::to_string(x) + ", " + std::to_string(y);
}

// Sizes count by magnitude, since a negative one is possible, and the limit itself is allowed:
// 16384 passes, 16385 raises.
void checkCurveSize(const char* shape, double width, double height) {
    if (std::abs(width) <= largestCurve && std::abs(height) <= largestCurve) return;
    raiseError("Canvas cannot draw " + std::string(shape) + " of " + numberText(width) + " x " + numberText(height) +
               " pixels: curves are limited to " + numberText(largestCurve) + " pixels a side.");
}

// Wine's GDI+ flattens the Bézier curves of an ellipse or an arc by a
// recursion whose depth grows with the distance from the origin: a
// 100-pixel ellipse outline at 8,300 or an arc at 8,000 overflowed even a
// thread's 1 MB stack (and ended the process on a deep main-thread stack),
// however it is transformed, since the recursion works in device
// coordinates. Curves reaching this far out are handed to GDI+ as lines of
// the toolkit's own points instead, which GDI+ draws without flattening.
constexpr double farthestCurve = 4096;

bool reachesFar(double left, double top, double width, double height) {
    return std::max({std::abs(left), std::abs(top), std::abs(left + width), std::abs(top + height)}) > farthestCurve;
}

// Points on an ellipse around (centerX, centerY) from startAngle through
// sweepAngle (radians, clockwise on the screen), close enough that no
// segment strays more than a tenth of a pixel from the curve.
std::vector<PointF> curvePoints(double centerX, double centerY, double radiusX, double radiusY, double startAngle,
                                double sweepAngle) {
    double radius = std::max(std::abs(radiusX), std::abs(radiusY));
    double step = radius > 0.1 ? 2 * std::acos(1 - 0.1 / radius) : 1.0;
    sweepAngle = std::clamp(sweepAngle, -2 * 3.141592653589793, 2 * 3.141592653589793);
    auto segments = static_cast<size_t>(std::clamp(std::ceil(std::abs(sweepAngle) / step), 8.0, 100000.0));
    std::vector<PointF> points;
    points.reserve(segments + 1);
    for (size_t i = 0; i <= segments; ++i) {
        double angle = startAngle + sweepAngle * static_cast<double>(i) / static_cast<double>(segments);
        points.emplace_back(static_cast<REAL>(centerX + radiusX * std::cos(angle)),
                            static_cast<REAL>(centerY + radiusY * std::sin(angle)));
    }
    return points;
}

// Measuring outside drawing state: a graphics object on a bitmap of one
// pixel, which holds no GDI handle. Never destroyed: GDI+ stays up until the
// process ends.
GpGraphics* measuringGraphics(TextRenderingHint hint) {
    static GpGraphics* graphics = [] {
        GdiplusBitmap bitmap;
        pCheckGdiplusStatus(sys::GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, bitmap.out()));
        GdiplusGraphics made;
        pCheckGdiplusStatus(sys::GdipGetImageGraphicsContext(bitmap.get(), made.out()));
        bitmap.release();  // the graphics draws into it for as long as it lives
        return made.release();
    }();
    pCheckGdiplusStatus(sys::GdipSetTextRenderingHint(graphics, hint));
    return graphics;
}

// Drawing is cut off at a rectangle until the scope ends, then the graphics
// object's earlier state comes back.
class ClipScope {
public:
    ClipScope(GpGraphics* graphics, int32_t x, int32_t y, int32_t width, int32_t height) : fGraphics(graphics) {
        pCheckGdiplusStatus(sys::GdipSaveGraphics(graphics, &fState));
        GpStatus status = sys::GdipSetClipRectI(graphics, x, y, width, height, CombineModeIntersect);
        if (status != Ok) {
            sys::GdipRestoreGraphics(graphics, fState);
            pCheckGdiplusStatus(status);
        }
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope() { sys::GdipRestoreGraphics(fGraphics, fState); }

private:
    GpGraphics* fGraphics;
    GraphicsState fState = 0;
};

}  // namespace

// The fraction of a full turn times 360: pi gives 0.5 and so 180.
double pRadToDegree(double angleRad) { return angleRad * 0.5 / 3.141592653589793 * 360; }

std::shared_ptr<CanvasImpl> newCanvas(Control* control) {
    auto canvas = std::make_shared<CanvasImpl>();
    // The fields are set directly, not through the setters, because no native object exists yet
    // that could go stale. The size is the control's at this moment; reachesTarget later compares
    // curves with it.
    if (control) {
        canvas->fFontFamily = control->fontFamily();
        canvas->fFontSize = control->fontSize();
        canvas->fTextColor = control->textColor();
        canvas->fWidth = control->width();
        canvas->fHeight = control->height();
        control->fCanvas = canvas;
    } else {
        canvas->fFontFamily = app.defaultFontFamily();
        canvas->fFontSize = app.defaultFontSize();
        canvas->fTextColor = app.defaultTextColor();
    }
    return canvas;
}

// Leaves fBitmap alone; only pReleaseNativeObjects lets go of that.
void CanvasImpl::destroy() {
    Canvas::destroy();
    pDeleteFont();
    pDeleteFontBrush();
    pDeleteLinePen();
    pDeleteAreaBrush();
    fGraphics.reset();
}

// Family, size and boldness are all built into the one GDI+ font, so each of their setters must
// drop it. Without that, pUpdateFont would find fFont set and keep using the old font.
void CanvasImpl::fontFamily(const std::string& family) {
    Canvas::fontFamily(family);
    pDeleteFont();
}

void CanvasImpl::fontSize(double size) {
    Canvas::fontSize(size);
    pDeleteFont();
}

void CanvasImpl::fontBold(bool bold) {
    Canvas::fontBold(bold);
    pDeleteFont();
}

// The colour lives in the brush, not in the font, so the font stays cached.
void CanvasImpl::textColor(Color color) {
    Canvas::textColor(color);
    pDeleteFontBrush();
}

// The cached pen carries both colour and width, so both setters drop it. Only drawLine uses it;
// the outlines make a pen of their own for each call.
void CanvasImpl::lineColor(Color color) {
    Canvas::lineColor(color);
    pDeleteLinePen();
}

void CanvasImpl::lineWidth(double width) {
    Canvas::lineWidth(width);
    pDeleteLinePen();
}

// This brush is shared by the filled rectangles and the filled ellipses.
void CanvasImpl::areaColor(Color color) {
    Canvas::areaColor(color);
    pDeleteAreaBrush();
}

void CanvasImpl::drawText(const std::string& text, int64_t x, int64_t y) {
    pRequireDrawingState();
    pDrawTextWithin(text, x, y, TextArea{0, 0, fWidth, fHeight});
}

void CanvasImpl::drawClippedText(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height) {
    pRequireDrawingState();
    int32_t left = pToInt32(x), top = pToInt32(y), boxWidth = pToInt32(width), boxHeight = pToInt32(height);
    if (boxWidth <= 0 || boxHeight <= 0) return;
    ClipScope clip(fGraphics.get(), left, top, boxWidth, boxHeight);
    TextArea shown{std::max<int64_t>(left, 0), std::max<int64_t>(top, 0), std::min<int64_t>(int64_t{left} + boxWidth, fWidth),
                   std::min<int64_t>(int64_t{top} + boxHeight, fHeight)};
    pDrawTextWithin(text, x, y, shown);
}

void CanvasImpl::pDrawTextWithin(const std::string& text, int64_t x, int64_t y, const TextArea& shown) {
    pUpdateFont();
    if (!fFontBrush) pCheckGdiplusStatus(sys::GdipCreateSolidFill(pColorToARGB(textColor()), fFontBrush.out()));
    // A zero-sized layout box: (x, y) is the top-left corner, nothing wraps or
    // clips, and line breaks start new lines.
    RectF layout(static_cast<REAL>(x), static_cast<REAL>(y), 0, 0);
    checkDrawing(sys::GdipDrawString(fGraphics.get(), pShownText(text, x, y, shown).c_str(), -1, fFont.get(), &layout,
                                     nullptr, fFontBrush.get()),
                 "text at " + std::to_string(x) + ", " + std::to_string(y));
}

// GDI+ lays out and draws every character handed to it, shown or not (a
// line of a million characters took seconds). A long text is cut to what
// can reach the area: the lines above it are handed empty, those below it
// not at all, and each long line ends once its beginning reaches past the
// area's right edge. Short texts go whole, measured for nothing.
std::wstring CanvasImpl::pShownText(const std::string& text, int64_t x, int64_t y, const TextArea& shown) {
    if (text.size() <= longestWholeText) return pUtf8ToUtf16(text);
    double lineHeight = static_cast<double>(pGetTextSize("a").height);
    double reach = static_cast<double>(shown.right) - static_cast<double>(x);
    std::wstring result;
    double lineTop = static_cast<double>(y);
    bool below = false;
    forEachLine(text, [&](std::string_view line, std::string_view lineBreak) {
        if (below) return;
        if (lineTop >= static_cast<double>(shown.bottom)) {
            below = true;
            return;
        }
        if (lineTop + lineHeight > static_cast<double>(shown.top) && reach > 0)
            result += pShownBeginning(pUtf8ToUtf16(std::string(line)), reach);
        result += pUtf8ToUtf16(std::string(lineBreak));
        lineTop += lineHeight;
    });
    return result;
}

// The beginning of a line that reaches further than reach from its start:
// prefixes twice as long each time are measured, so the work is about
// twice what shows.
std::wstring CanvasImpl::pShownBeginning(std::wstring line, double reach) {
    if (line.size() <= longestWholeLine) return line;
    size_t length = longestWholeLine;
    while (length < line.size()) {
        if (IS_HIGH_SURROGATE(line[length - 1])) ++length;
        if (static_cast<double>(pMeasureLine(line.data(), length).width) > reach) break;
        length *= 2;
    }
    if (length < line.size()) line.resize(length);
    return line;
}

void CanvasImpl::drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    pRequireDrawingState();
    int32_t fromX = pToInt32(x1), fromY = pToInt32(y1), toX = pToInt32(x2), toY = pToInt32(y2);
    if (!fLinePen) fLinePen = pNewLinePen();
    checkDrawing(sys::GdipDrawLineI(fGraphics.get(), fLinePen.get(), fromX, fromY, toX, toY),
                 "a line from " + std::to_string(x1) + ", " + std::to_string(y1) + " to " + std::to_string(x2) + ", " +
                     std::to_string(y2));
}

void CanvasImpl::drawRectArea(int64_t x, int64_t y, int64_t width, int64_t height) {
    pRequireDrawingState();
    int32_t left = pToInt32(x), top = pToInt32(y), areaWidth = pToInt32(width), areaHeight = pToInt32(height);
    if (!fAreaBrush) pCheckGdiplusStatus(sys::GdipCreateSolidFill(pColorToARGB(areaColor()), fAreaBrush.out()));
    checkDrawing(sys::GdipFillRectangleI(fGraphics.get(), fAreaBrush.get(), left, top, areaWidth, areaHeight),
                 shapeText("a rectangle area", x, y, width, height));
}

void CanvasImpl::drawRectOutline(int64_t x, int64_t y, int64_t width, int64_t height) {
    pRequireDrawingState();
    int32_t left = pToInt32(x), top = pToInt32(y), outlineWidth = pToInt32(width), outlineHeight = pToInt32(height);
    GdiplusPen pen = pNewLinePen();
    checkDrawing(sys::GdipDrawRectangleI(fGraphics.get(), pen.get(), left, top, outlineWidth, outlineHeight),
                 shapeText("a rectangle outline", x, y, width, height));
    pen.reset();
}

// A curve outside the canvas draws nothing, so it is not handed to GDI+
// at all: Wine's GDI+ ends the process drawing an ellipse or an arc some
// 12,000 pixels or more outside a bitmap.
bool CanvasImpl::reachesTarget(double left, double top, double width, double height, double margin) {
    // The parameters are doubles, so adding two 32-bit values near their limit cannot overflow
    // here.
    double right = left + width;
    double bottom = top + height;
    // A negative size extends to the left or upwards: left 100 with width -40 gives right 60, and
    // the swap makes the span 60 to 100.
    if (width < 0) std::swap(left, right);
    if (height < 0) std::swap(top, bottom);
    // Touching the edge counts as reaching. On a canvas 200 wide with margin 3, a curve starting
    // at 203 is still drawn and one starting at 204 is skipped.
    return right + margin >= 0 && bottom + margin >= 0 && left - margin <= static_cast<double>(fWidth) &&
           top - margin <= static_cast<double>(fHeight);
}

void CanvasImpl::drawEllipseArea(int64_t x, int64_t y, int64_t width, int64_t height) {
    pRequireDrawingState();
    int32_t left = pToInt32(x), top = pToInt32(y), areaWidth = pToInt32(width), areaHeight = pToInt32(height);
    if (!reachesTarget(left, top, areaWidth, areaHeight, 1)) return;
    if (!fAreaBrush) pCheckGdiplusStatus(sys::GdipCreateSolidFill(pColorToARGB(areaColor()), fAreaBrush.out()));
    checkDrawing(sys::GdipFillEllipseI(fGraphics.get(), fAreaBrush.get(), left, top, areaWidth, areaHeight),
                 shapeText("an ellipse area", x, y, width, height));
}

void CanvasImpl::drawEllipseOutline(int64_t x, int64_t y, int64_t width, int64_t height) {
    pRequireDrawingState();
    int32_t left = pToInt32(x), top = pToInt32(y), outlineWidth = pToInt32(width), outlineHeight = pToInt32(height);
    checkCurveSize("an ellipse outline", outlineWidth, outlineHeight);
    if (!reachesTarget(left, top, outlineWidth, outlineHeight, lineWidth() / 2 + 1)) return;
    GdiplusPen pen = pNewLinePen();
    GpStatus status;
    if (reachesFar(left, top, outlineWidth, outlineHeight)) {
        // The last point closes the polygon on the first.
        std::vector<PointF> points = curvePoints(left + outlineWidth / 2.0, top + outlineHeight / 2.0,
                                                 outlineWidth / 2.0, outlineHeight / 2.0, 0, 2 * 3.141592653589793);
        points.pop_back();
        status = sys::GdipDrawPolygon(fGraphics.get(), pen.get(), points.data(), static_cast<INT>(points.size()));
    } else {
        status = sys::GdipDrawEllipseI(fGraphics.get(), pen.get(), left, top, outlineWidth, outlineHeight);
    }
    checkDrawing(status, shapeText("an ellipse outline", x, y, width, height));
    pen.reset();
}

void CanvasImpl::drawArcOutline(int64_t centerX, int64_t centerY, double radius, double startAngle,
                                double sweepAngle) {
    pRequireDrawingState();
    checkFinite("radius", radius);
    checkFinite("start angle", startAngle);
    checkFinite("sweep angle", sweepAngle);
    // GDI+ refuses an arc without size (InvalidParameter); said here as it is.
    if (radius <= 0)
        raiseError("Canvas cannot draw an arc of radius " + numberText(radius) + ": a radius is greater than 0.");
    double diameter = 2 * radius;
    checkCurveSize("an arc", diameter, diameter);
    if (!reachesTarget(static_cast<double>(centerX) - radius, static_cast<double>(centerY) - radius, diameter,
                       diameter, lineWidth() / 2 + 1))
        return;
    GdiplusPen pen = pNewLinePen();
    if (reachesFar(static_cast<double>(centerX) - radius, static_cast<double>(centerY) - radius, diameter, diameter)) {
        std::vector<PointF> points = curvePoints(static_cast<double>(centerX), static_cast<double>(centerY), radius,
                                                 radius, startAngle, sweepAngle);
        checkDrawing(sys::GdipDrawLines(fGraphics.get(), pen.get(), points.data(), static_cast<INT>(points.size())),
                     "an arc of radius " + numberText(radius) + " around " + std::to_string(centerX) + ", " +
                         std::to_string(centerY));
        pen.reset();
        return;
    }
    checkDrawing(sys::GdipDrawArc(fGraphics.get(), pen.get(), static_cast<REAL>(static_cast<double>(centerX) - radius),
                                  static_cast<REAL>(static_cast<double>(centerY) - radius), static_cast<REAL>(diameter),
                                  static_cast<REAL>(diameter), static_cast<REAL>(pRadToDegree(startAngle)),
                                  static_cast<REAL>(pRadToDegree(sweepAngle))),
                 "an arc of radius " + numberText(radius) + " around " + std::to_string(centerX) + ", " +
                     std::to_string(centerY));
    pen.reset();
}

void CanvasImpl::drawImage(const std::shared_ptr<Image>& image, int64_t x, int64_t y, int64_t width,
                           int64_t height) {
    if (!image) raiseError("Canvas cannot draw a missing image.");
    int64_t targetWidth = width;
    int64_t targetHeight = height;
    if (width == -1)
        targetWidth = image->width();
    else if (height == -1)
        targetHeight = aspectHeight(image->width(), image->height(), width);
    if (height == -1 && width == -1) targetHeight = image->height();
    pRequireDrawingState();
    int32_t left = pToInt32(x), top = pToInt32(y), nativeWidth = pToInt32(targetWidth),
            nativeHeight = pToInt32(targetHeight);
    auto* source = dynamic_cast<CanvasImpl*>(image->canvas().get());
    checkDrawing(sys::GdipDrawImageRectI(fGraphics.get(), source ? source->fBitmap.get() : nullptr, left, top,
                                         nativeWidth, nativeHeight),
                 shapeText("an image", x, y, targetWidth, targetHeight));
}

void CanvasImpl::setPixel(int64_t x, int64_t y, Color color) {
    // An image's bitmap takes pixels whether or not it has a graphics object.
    if (!fBitmap && !fDC) raiseError("Canvas is not in drawing state.");
    int32_t pixelX = pToInt32(x), pixelY = pToInt32(y);
    // The bitmap wins when both targets exist. A pixel outside it raises, while on a device
    // context the result of SetPixel is not read and such a pixel has no effect.
    if (fBitmap)
        pCheckGdiplusStatus(sys::GdipBitmapSetPixel(fBitmap.get(), pixelX, pixelY, pColorToARGB(color)));
    else
        sys::SetPixel(fDC, pixelX, pixelY, pColorToRGB32(color));
}

int64_t CanvasImpl::getTextLineWidth(const std::string& text) { return pGetTextSize(text).width; }

// The height of a line comes from the font, not from the letters, so any single letter will do.
int64_t CanvasImpl::getTextLineHeight() { return pGetTextSize("a").height; }

void CanvasImpl::pAttachDeviceContext(HDC dc) {
    // Built in a local first: if GDI+ refuses the device context, fDC and fGraphics stay as they
    // were.
    GdiplusGraphics graphics;
    pCheckGdiplusStatus(sys::GdipCreateFromHDC(dc, graphics.out()));
    fDC = dc;
    fGraphics = std::move(graphics);
}

// The device context belongs to the caller and is only forgotten here, not released. Later drawing
// calls raise until the next attach.
void CanvasImpl::pDetachDeviceContext() {
    fDC = nullptr;
    fGraphics.reset();
}

void CanvasImpl::pUpdateFont() {
    // Both drawing and measuring come through here, so text is measured with the font it is drawn
    // in.
    if (fFont) return;
    GdiplusFontFamily family;
    GpStatus status = sys::GdipCreateFontFamilyFromName(pUtf8ToUtf16(fontFamily()).c_str(), nullptr, family.out());
    // A family the system lacks is drawn in its generic sans-serif family,
    // as GDI's font mapper does for the text of the controls.
    if (status == FontFamilyNotFound) status = sys::GdipGetGenericFontFamilySansSerif(family.out());
    // Covers whichever call came last, the lookup by name or the fallback.
    pCheckGdiplusStatus(status);
    // A size is a line's height, the font's ascent and descent, as the
    // controls' fonts take it (CreateFontW with a positive height); GDI+
    // takes the em's height, which is a part of it.
    INT style = fontBold() ? FontStyleBold : FontStyleRegular;
    UINT16 em = 0, ascent = 0, descent = 0;
    pCheckGdiplusStatus(sys::GdipGetEmHeight(family.get(), style, &em));
    pCheckGdiplusStatus(sys::GdipGetCellAscent(family.get(), style, &ascent));
    pCheckGdiplusStatus(sys::GdipGetCellDescent(family.get(), style, &descent));
    // With em 2048, ascent 1854 and descent 434, size 15 gives 15 * 2048 / 2288, about 13.43. The
    // size is a double and is multiplied first, so no integer division takes place. A font
    // reporting no ascent and descent uses the size as it is, which avoids dividing by zero.
    double emSize = ascent + descent > 0 ? fontSize() * em / (ascent + descent) : fontSize();
    pCheckGdiplusStatus(
        sys::GdipCreateFont(family.get(), static_cast<REAL>(emSize), style, UnitPixel, fFont.out()));
    family.reset();
}

TextSize CanvasImpl::pGetTextSize(const std::string& text) {
    pUpdateFont();
    std::wstring wide = pUtf8ToUtf16(text);
    // As GDI+ reads the text: up to a null character.
    if (size_t null = wide.find(L'\0'); null != std::wstring::npos) wide.resize(null);
    return pMeasureLine(wide.data(), wide.size());
}

RectF CanvasImpl::pMeasure(const wchar_t* text, int length) {
    GpGraphics* graphics = fGraphics ? fGraphics.get() : measuringGraphics(fTextRenderingHint);
    RectF layout(0, 0, 0, 0);
    RectF bounds;
    pCheckGdiplusStatus(
        sys::GdipMeasureString(graphics, text, length, fFont.get(), &layout, nullptr, &bounds, nullptr, nullptr));
    return bounds;
}

// Wine's GDI+ measures with GDI's 32-bit extents: a line wider than 2^31
// pixels wraps (140,000 "W" at 32,767 pixels measured 419,357,088). A long
// line is measured in pieces that stay far below, never splitting a
// surrogate pair, and the margin GDI+ adds around each measured string is
// counted once.
TextSize CanvasImpl::pMeasureLine(const wchar_t* text, size_t length) {
    if (length <= longestMeasuredPiece) {
        // An empty text as a null-terminated one: the length GDI+ documents.
        RectF bounds = length == 0 ? pMeasure(L"", -1) : pMeasure(text, static_cast<int>(length));
        return {measuredPixels(bounds.Width), measuredPixels(bounds.Height)};
    }
    double margin = 2.0 * pMeasure(L"a", 1).Width - pMeasure(L"aa", 2).Width;
    double width = 0, height = 0;
    int pieces = 0;
    for (size_t start = 0; start < length; ++pieces) {
        size_t end = std::min(length, start + longestMeasuredPiece);
        if (end < length && IS_HIGH_SURROGATE(text[end - 1])) --end;
        RectF bounds = pMeasure(text + start, static_cast<int>(end - start));
        width += bounds.Width;
        height = std::max<double>(height, bounds.Height);
        start = end;
    }
    return {measuredPixels(width - margin * (pieces - 1)), measuredPixels(height)};
}

void CanvasImpl::pDeleteFont() { fFont.reset(); }

void CanvasImpl::pDeleteFontBrush() { fFontBrush.reset(); }

void CanvasImpl::pDeleteLinePen() { fLinePen.reset(); }

void CanvasImpl::pDeleteAreaBrush() { fAreaBrush.reset(); }

void CanvasImpl::pReleaseNativeObjects() noexcept {
    // An exception leaving a noexcept function would end the process, hence discard here where
    // destroy uses reset.
    fAreaBrush.discard();
    fLinePen.discard();
    fFontBrush.discard();
    fFont.discard();
    // The graphics draws into the bitmap: it goes first.
    fGraphics.discard();
    fBitmap.discard();
    fDC = nullptr;
}

void CanvasImpl::pRequireDrawingState() {
    // The graphics object is what marks the drawing state; a device context or bitmap alone is not
    // enough.
    if (!fGraphics) raiseError("Canvas is not in drawing state.");
}

GdiplusPen CanvasImpl::pNewLinePen() {
    GdiplusPen pen;
    pCheckGdiplusStatus(
        sys::GdipCreatePen1(pColorToARGB(lineColor()), static_cast<REAL>(lineWidth()), UnitPixel, pen.out()));
    return pen;
}

}  // namespace orvo

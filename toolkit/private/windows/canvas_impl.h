// The canvas on GDI+: the native objects behind the drawing state. Font,
// brushes and pen are built on first use and cached until the property they
// come from changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"
#include "gdiplus_object.h"
#include "native_colors.h"
#include "text_size.h"
#include "win32.h"

namespace orvo {

class Control;

class CanvasImpl : public Canvas {
public:
    using Canvas::areaColor;
    using Canvas::fontBold;
    using Canvas::fontFamily;
    using Canvas::fontSize;
    using Canvas::lineColor;
    using Canvas::lineWidth;
    using Canvas::textColor;

    void destroy() override;

    void fontFamily(const std::string& family) override;
    void fontSize(double size) override;
    void fontBold(bool bold) override;
    void textColor(Color color) override;
    void lineColor(Color color) override;
    void lineWidth(double width) override;
    void areaColor(Color color) override;

    void drawText(const std::string& text, int64_t x, int64_t y) override;
    void drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) override;
    void drawRectArea(int64_t x, int64_t y, int64_t width, int64_t height) override;
    void drawRectOutline(int64_t x, int64_t y, int64_t width, int64_t height) override;
    void drawEllipseArea(int64_t x, int64_t y, int64_t width, int64_t height) override;
    void drawEllipseOutline(int64_t x, int64_t y, int64_t width, int64_t height) override;
    void drawArcOutline(int64_t centerX, int64_t centerY, double radius, double startAngle,
                        double sweepAngle) override;
    void drawImage(const std::shared_ptr<Image>& image, int64_t x, int64_t y, int64_t width = -1,
                   int64_t height = -1) override;
    // On an image the pixel goes into the bitmap with its alpha; on a window
    // GDI draws it opaque.
    void setPixel(int64_t x, int64_t y, Color color) override;

    // Measured with the GDI+ font, on the drawing's graphics object or,
    // outside drawing state, on one kept for measuring with the same text
    // rendering hint, which decides how the letters are fitted to pixels.
    int64_t getTextLineWidth(const std::string& text) override;
    int64_t getTextLineHeight() override;

    // The paint path of a self-drawn control brackets its draw event with
    // these two.
    virtual void pAttachDeviceContext(HDC dc);
    virtual void pDetachDeviceContext();

    virtual void pUpdateFont();
    virtual TextSize pGetTextSize(const std::string& text);
    virtual void pDeleteFont();
    virtual void pDeleteFontBrush();
    virtual void pDeleteLinePen();
    virtual void pDeleteAreaBrush();

    // Drops every native object without reporting failures: for an owner
    // that goes away (an image in its destructor).
    void pReleaseNativeObjects() noexcept;

    // How text is fitted to pixels: the system's choice on a window, smoothed
    // on an image (set by the image for every graphics object it makes). On
    // Windows the hint changes the letters' advances, so measuring outside
    // drawing state takes the drawing's hint; Wine's GDI+ draws and measures
    // alike under every hint.
    Gdiplus::TextRenderingHint fTextRenderingHint = Gdiplus::TextRenderingHintSystemDefault;
    HDC fDC = nullptr;
    GdiplusBitmap fBitmap;
    GdiplusGraphics fGraphics;
    GdiplusFont fFont;
    GdiplusSolidFill fFontBrush;
    GdiplusPen fLinePen;
    GdiplusSolidFill fAreaBrush;

protected:
    void drawClippedText(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height) override;

private:
    // Where drawn text can show: the canvas, or the part of it a clip box
    // covers; right and bottom are exclusive.
    struct TextArea {
        int64_t left, top, right, bottom;
    };
    void pDrawTextWithin(const std::string& text, int64_t x, int64_t y, const TextArea& shown);
    // The text to hand GDI+ for a drawing at (x, y) of which only the area
    // shows.
    std::wstring pShownText(const std::string& text, int64_t x, int64_t y, const TextArea& shown);
    std::wstring pShownBeginning(std::wstring line, double reach);
    // One GDI+ measurement of length UTF-16 units (-1: up to a null).
    Gdiplus::RectF pMeasure(const wchar_t* text, int length);
    // The extent of a line of any length.
    TextSize pMeasureLine(const wchar_t* text, size_t length);
    void pRequireDrawingState();
    // The pen of one outline, in the line colour and width current now.
    GdiplusPen pNewLinePen();
    // Whether a curve within these bounds, widened by margin on every side,
    // reaches the canvas's area at all.
    bool reachesTarget(double left, double top, double width, double height, double margin);
};

// A canvas with black lines and areas, line width 1 and no native objects.
// With a control it takes the control's font, text colour and size and
// becomes the control's canvas; without one the application's defaults and
// size 0.
std::shared_ptr<CanvasImpl> newCanvas(Control* control = nullptr);

double pRadToDegree(double angleRad);

}  // namespace orvo

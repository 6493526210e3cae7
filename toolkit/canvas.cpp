/*
 * Keeps a canvas's font, colour and line settings, and works out where text goes before handing it
 * to the drawing calls. Centring, measuring and eliding all rest on getTextLineWidth and
 * getTextLineHeight, so a change to either moves them together. An Image takes its size from the
 * canvas it holds.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app.h"
#include "font_size.h"
#include "text_elision.h"
#include "text_lines.h"

namespace orvo {

void Canvas::destroy() {}

int64_t Canvas::width() { return fWidth; }

int64_t Canvas::height() { return fHeight; }

std::string Canvas::fontFamily() { return fFontFamily; }

void Canvas::fontFamily(const std::string& family) { fFontFamily = family; }

double Canvas::fontSize() { return fFontSize; }

void Canvas::fontSize(double size) {
    // Checked before the store, so a size that raises leaves the old one in place.
    checkFontSize(size);
    fFontSize = size;
}

bool Canvas::fontBold() { return fFontBold; }

void Canvas::fontBold(bool bold) { fFontBold = bold; }

Color Canvas::textColor() { return fTextColor; }

void Canvas::textColor(Color color) { fTextColor = color; }

Color Canvas::lineColor() { return fLineColor; }

void Canvas::lineColor(Color color) { fLineColor = color; }

double Canvas::lineWidth() { return fLineWidth; }

// Wider than the drawing coordinates reach is no line GDI+ can draw.
void Canvas::lineWidth(double width) {
    constexpr double limit = 32767.0;
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!std::isfinite(width) || width <= 0 || width > limit) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", width);
        raiseError("Invalid line width: " + std::string(text) +
                   ". A line width is a number of pixels greater than 0 and at most 32767.");
    }
    fLineWidth = width;
}

Color Canvas::areaColor() { return fAreaColor; }

void Canvas::areaColor(Color color) { fAreaColor = color; }

void Canvas::drawTextCentered(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height) {
    // -1 means the whole canvas, not what remains right of x: on a canvas 200 wide, a text 28 wide
    // with x 10 gets offset 86 and is drawn at 96.
    if (width == -1) width = this->width();
    if (height == -1) height = this->height();
    // Integer division truncates toward zero, so a text larger than the box
    // overhangs it evenly on both sides.
    int64_t xOffset = (width - getTextWidth(text)) / 2;
    int64_t yOffset = (height - getTextLineHeight()) / 2;
    drawText(text, x + xOffset, y + yOffset);
}

void Canvas::drawTextInRect(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height,
                            TextOverflow overflow) {
    drawClippedText(overflow == TextOverflow_Ellipsis ? elideText(text, width) : text, x, y, width, height);
}

void Canvas::fill() { drawRectArea(0, 0, width(), height()); }

// Counts 7 pixels per byte, not per character: "abcd" gives 28, and a character stored in two
// bytes counts 14.
int64_t Canvas::getTextLineWidth(const std::string& text) { return 7 * static_cast<int64_t>(text.size()); }

int64_t Canvas::getTextLineHeight() { return 20; }

int64_t Canvas::getTextWidth(const std::string& text) {
    return widestLine(text, [this](const std::string& line) { return getTextLineWidth(line); });
}

TextExtent Canvas::measureText(const std::string& text) {
    return {getTextWidth(text), lineCount(text) * getTextLineHeight()};
}

std::string Canvas::elideText(const std::string& text, int64_t width) {
    // Uses the same line measure as getTextWidth, so both agree on what fits.
    return elidedText(text, width, [this](const std::string& line) { return getTextLineWidth(line); });
}

// fCanvas must be set before the size is asked for.
int64_t Image::width() { return fCanvas->width(); }

int64_t Image::height() { return fCanvas->height(); }

std::shared_ptr<Canvas> Image::canvas() { return fCanvas; }

}  // namespace orvo

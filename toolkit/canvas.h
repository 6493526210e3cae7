// The drawing surface of a self-drawn control or of an off-screen image, and
// the image itself. The drawing state (font, colours, line width) persists
// between draw events; a change takes effect at the next drawing operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "types.h"

namespace orvo {

class Image;

// What a text covers when drawn: its widest line and its lines' height.
struct TextExtent {
    int64_t width = 0;
    int64_t height = 0;

    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// What becomes of the part of a text that its box cannot hold.
enum TextOverflow : uint8_t {
    TextOverflow_Clip = 0,      // cut off at the box's edges
    TextOverflow_Ellipsis = 1,  // each line too wide ends in "…" within the box
};

// Every operation is virtual; the backend canvas supplies the drawing and
// measures text in its real font.
class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // Releases the native drawing objects; the owner calls it once.
    virtual void destroy();

    virtual int64_t width();
    virtual int64_t height();

    virtual std::string fontFamily();
    virtual void fontFamily(const std::string& family);
    virtual double fontSize();
    virtual void fontSize(double size);
    virtual bool fontBold();
    virtual void fontBold(bool bold);
    virtual Color textColor();
    virtual void textColor(Color color);
    virtual Color lineColor();
    virtual void lineColor(Color color);
    virtual double lineWidth();
    virtual void lineWidth(double width);
    virtual Color areaColor();
    virtual void areaColor(Color color);

    // Drawing works only in drawing state: inside a control's draw handler,
    // or on an image that has a bitmap.
    virtual void drawText(const std::string& text, int64_t x, int64_t y) = 0;
    // Centres the text in the box; -1 stands for the canvas's own size. The
    // vertical centring uses the height of one line.
    virtual void drawTextCentered(const std::string& text, int64_t x, int64_t y, int64_t width = -1,
                                  int64_t height = -1);
    // Draws as drawText does from the box's top-left corner, and nothing
    // outside the box; with an ellipsis each line too wide for the box is
    // shortened first (elideText). A box without area draws nothing.
    virtual void drawTextInRect(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height,
                                TextOverflow overflow = TextOverflow_Clip);
    virtual void drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) = 0;
    virtual void drawRectArea(int64_t x, int64_t y, int64_t width, int64_t height) = 0;
    virtual void drawRectOutline(int64_t x, int64_t y, int64_t width, int64_t height) = 0;
    virtual void drawEllipseArea(int64_t x, int64_t y, int64_t width, int64_t height) = 0;
    virtual void drawEllipseOutline(int64_t x, int64_t y, int64_t width, int64_t height) = 0;
    // Angles in radians from the positive x axis, clockwise on the screen.
    virtual void drawArcOutline(int64_t centerX, int64_t centerY, double radius, double startAngle,
                                double sweepAngle) = 0;
    // The whole surface in the area colour.
    virtual void fill();
    // -1 for the width takes the image's size; a width alone keeps the
    // aspect ratio.
    virtual void drawImage(const std::shared_ptr<Image>& image, int64_t x, int64_t y, int64_t width = -1,
                           int64_t height = -1) = 0;
    virtual void setPixel(int64_t x, int64_t y, Color color) = 0;

    // Measuring works in and outside drawing state, in the canvas's font.
    // The core measures 7 pixels per UTF-8 byte and 20 pixels per line.
    virtual int64_t getTextLineWidth(const std::string& text);
    virtual int64_t getTextLineHeight();
    // The widest line; lines break at "\r\n", "\n" and "\r".
    virtual int64_t getTextWidth(const std::string& text);
    // The widest line and the height of all the lines.
    virtual TextExtent measureText(const std::string& text);
    // The text with each line wider than width cut short with "…"
    // (elidedText, text_elision.h).
    virtual std::string elideText(const std::string& text, int64_t width);

protected:
    // The text as drawText draws it, cut off at the box's edges.
    virtual void drawClippedText(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height) = 0;

public:
    int64_t fWidth = 0;
    int64_t fHeight = 0;
    std::string fFontFamily;
    double fFontSize = 0.0;
    bool fFontBold = false;
    Color fTextColor;
    Color fLineColor = rgb(0, 0, 0, 255);
    double fLineWidth = 1.0;
    Color fAreaColor = rgb(0, 0, 0, 255);
};

// An off-screen bitmap, drawn into through its canvas, loaded from and saved
// to image files.
class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    // A new, uncleared bitmap of that size; earlier drawing is lost.
    virtual void resize(int64_t width, int64_t height) = 0;
    // Any format the system decodes.
    virtual void loadFromFile(const std::string& filePath) = 0;
    // The format is chosen by the operation, not by the file name.
    virtual void saveToBitmapFile(const std::string& filePath) = 0;
    virtual void saveToPngFile(const std::string& filePath) = 0;
    virtual void saveToJpegFile(const std::string& filePath, int64_t quality) = 0;
    virtual int64_t width();
    virtual int64_t height();
    virtual std::shared_ptr<Canvas> canvas();
    // Locks the bitmap for reading and writing: 4 bytes per pixel (blue,
    // green, red, alpha), rows of width x 4 bytes from the top, holding the
    // current pixels. Calls come in pairs.
    virtual uint8_t* beginPixelDataAccess() = 0;
    virtual void endPixelDataAccess() = 0;

    std::shared_ptr<Canvas> fCanvas;
};

// An image without a bitmap yet: resize or loadFromFile gives it one. Its
// canvas starts with the application's default font and text colour.
std::shared_ptr<Image> newImage();

}  // namespace orvo

/*
 * Checks the text, measuring and state logic that the Canvas base class implements on top of its
 * own virtual methods. A recording subclass stands in for a real drawing surface: the base method
 * under test calls back into the overrides, which append one string per call to a log, and the
 * test compares that log or the returned value. Line widths and the line height can be preset on
 * the subclass, so a test can tell whether a result came from the override or from the base
 * formula. Nearly every case builds a new canvas, because log, presets and colours would otherwise
 * carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "canvas.h"

namespace orvo {
namespace {

// Records what the core composites reach through dispatch; measures lines
// as the core does unless a width is given for the line.
class RecordingCanvas : public Canvas {
public:
    std::vector<std::string> fLog;
    // Keyed by the exact text of one line; a line without an entry gets the base class width.
    std::map<std::string, int64_t> fLineWidths;
    std::optional<int64_t> fLineHeight;

    void drawText(const std::string& text, int64_t x, int64_t y) override {
        record("text " + text + " " + std::to_string(x) + " " + std::to_string(y));
    }
    // Shapes whose arguments are unnamed leave only their kind in the log, so a test cannot check
    // their coordinates through it.
    void drawLine(int64_t, int64_t, int64_t, int64_t) override { record("line"); }
    void drawRectArea(int64_t x, int64_t y, int64_t width, int64_t height) override {
        record("rectArea " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
               std::to_string(height));
    }
    void drawRectOutline(int64_t, int64_t, int64_t, int64_t) override { record("rectOutline"); }
    void drawEllipseArea(int64_t, int64_t, int64_t, int64_t) override { record("ellipseArea"); }
    void drawEllipseOutline(int64_t, int64_t, int64_t, int64_t) override { record("ellipseOutline"); }
    void drawArcOutline(int64_t, int64_t, double, double, double) override { record("arc"); }
    void drawImage(const std::shared_ptr<Image>&, int64_t, int64_t, int64_t, int64_t) override { record("image"); }
    void setPixel(int64_t, int64_t, Color) override { record("pixel"); }

    int64_t getTextLineWidth(const std::string& text) override {
        // Logged before the lookup, so preset and computed widths both leave an entry and the
        // order of measurements can be compared.
        record("measure [" + text + "]");
        auto known = fLineWidths.find(text);
        // The qualified call runs the base version; an unqualified one would dispatch back here
        // and recurse without end.
        return known != fLineWidths.end() ? known->second : Canvas::getTextLineWidth(text);
    }
    int64_t getTextLineHeight() override { return fLineHeight ? *fLineHeight : Canvas::getTextLineHeight(); }
    void drawClippedText(const std::string& text, int64_t x, int64_t y, int64_t width, int64_t height) override {
        record("clipped " + text + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
               " " + std::to_string(height));
    }

private:
    void record(const std::string& entry) { fLog.push_back(entry); }
};

TEST(CanvasCore, MeasuresSevenPixelsPerByteAndTwentyPerLine) {
    struct Case {
        std::string text;
        int64_t width;
    };
    for (const auto& [text, width] : {Case{"abc", 21}, Case{"", 0}, Case{"\xC3\xA9", 14}, Case{"a b", 21}}) {
        RecordingCanvas canvas;
        // Qualified to bypass the override, so the base formula itself is tested. The third text
        // is one character in two UTF-8 bytes, hence 14 and not 7.
        EXPECT_EQ(canvas.Canvas::getTextLineWidth(text), width) << text;
    }
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.Canvas::getTextLineHeight(), 20);
}

TEST(CanvasCore, TextWidthIsTheWidestLineMeasuredThroughDispatch) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        int64_t width;
    };
    // "\r\n" counts as one break, while a lone "\r" or "\n" is a break too. A trailing break opens
    // one more empty line, and empty text is still one line, so it is measured once.
    const Case cases[] = {
        {"ab\r\nabcd\rx\n", {"ab", "abcd", "x", ""}, 28},
        {"", {""}, 0},
        {"\n\n", {"", "", ""}, 0},
        {"abcd\nab", {"abcd", "ab"}, 28},
    };
    for (const auto& [text, lines, width] : cases) {
        RecordingCanvas canvas;
        EXPECT_EQ(canvas.getTextWidth(text), width) << text;
        std::vector<std::string> measured;
        for (const auto& line : lines) measured.push_back("measure [" + line + "]");
        // Comparing the whole log requires each line to be measured exactly once, in order,
        // without its line break.
        EXPECT_EQ(canvas.fLog, measured) << text;
    }
    // The measurement of the subtype decides, not the core's.
    RecordingCanvas canvas;
    canvas.fLineWidths = {{"ab", 50}, {"abcd", 10}};
    EXPECT_EQ(canvas.getTextWidth("ab\nabcd"), 50);
}

TEST(CanvasCore, TextInARectGoesOnWholeOrCutToTheRectsWidthInTheCanvassMeasure) {
    RecordingCanvas canvas;
    canvas.drawTextInRect("Hello world", 3, 4, 50, 20);
    EXPECT_EQ(canvas.fLog, std::vector<std::string>{"clipped Hello world 3 4 50 20"}) << "clipping measures nothing";
    canvas.fLog.clear();
    // 7 pixels a byte: "Hell" and the ellipsis's three bytes make 49.
    canvas.drawTextInRect("Hello world", 3, 4, 50, 20, TextOverflow_Ellipsis);
    // Fatal on failure, since front() and back() on an empty vector are undefined.
    ASSERT_FALSE(canvas.fLog.empty());
    EXPECT_EQ(canvas.fLog.back(), "clipped Hell\xE2\x80\xA6 3 4 50 20");
    EXPECT_EQ(canvas.fLog.front(), "measure [Hello world]") << "the line's own measure comes first";
    // The subtype's measure decides.
    canvas.fLineWidths["Hello world"] = 50;
    canvas.fLog.clear();
    // By the base formula this line is 11 * 7 = 77 wide and would be cut. The preset 50 equals the
    // limit, which shows that an exact fit stays whole.
    canvas.drawTextInRect("Hello world", 3, 4, 50, 20, TextOverflow_Ellipsis);
    EXPECT_EQ(canvas.fLog.back(), "clipped Hello world 3 4 50 20");
    EXPECT_EQ(canvas.elideText("Hello world", 50), "Hello world");
    // Each line is cut on its own: the ellipsis alone takes 21 and just fits, and "Hi" at 14
    // stays. With a limit of 20 even the ellipsis is too wide, so the first line becomes empty but
    // its line break remains.
    EXPECT_EQ(canvas.elideText("Hello world\nHi", 21), "\xE2\x80\xA6\nHi");
    EXPECT_EQ(canvas.elideText("Hello world\nHi", 20), "\nHi");
}

TEST(CanvasCore, MeasureTextIsTheWidestLineByTheHeightOfAllLines) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.measureText("ab\ncde"), (TextExtent{21, 40}));
    EXPECT_EQ(canvas.measureText(""), (TextExtent{0, 20}));
    canvas.fLineHeight = 17;
    canvas.fLineWidths["ab"] = 30;
    // The trailing "\r" makes a third, empty line, so the height is 3 * 17 = 51. The width is the
    // preset 30, which beats 21 for "cde".
    EXPECT_EQ(canvas.measureText("ab\r\ncde\r"), (TextExtent{30, 51}));
}

TEST(CanvasCore, DrawTextCenteredOffsetsTruncateTowardZero) {
    struct Case {
        // A width or height of -1 takes that dimension from the canvas. The offset is half the
        // free space added to x or y: (100 - 31) / 2 = 34.5 gives 34, and 10 + (51 - 31) / 2 gives
        // 20.
        int64_t textWidth, lineHeight, x, y, width, height;
        std::string drawn;
    };
    const Case cases[] = {
        {31, 16, 0, 0, -1, -1, "text t 34 12"},     // the canvas's own 100 x 40
        {105, 16, 0, 0, -1, -1, "text t -2 12"},    // wider than the box: -2.5 becomes -2
        {31, 45, 0, 0, -1, -1, "text t 34 -2"},     // taller than the box
        {31, 16, 10, 20, 51, 26, "text t 20 25"},   // a box of its own, moved
        {31, 16, 0, 0, 60, -1, "text t 14 12"},     // only the height from the canvas
        {31, 16, 0, 0, -1, 30, "text t 34 7"},      // only the width from the canvas
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        canvas.fWidth = 100;
        canvas.fHeight = 40;
        canvas.fLineWidths = {{"t", c.textWidth}};
        canvas.fLineHeight = c.lineHeight;
        canvas.drawTextCentered("t", c.x, c.y, c.width, c.height);
        // Only the last entry is compared, because measuring the text may log entries before the
        // draw.
        EXPECT_EQ(canvas.fLog.back(), c.drawn) << c.drawn;
    }
}

TEST(CanvasCore, FillPaintsTheWholeSurfaceInTheAreaColour) {
    RecordingCanvas canvas;
    canvas.fWidth = 120;
    canvas.fHeight = 30;
    canvas.areaColor(rgb(255, 255, 255));
    canvas.fill();
    EXPECT_EQ(canvas.fLog, std::vector<std::string>{"rectArea 0 0 120 30"});
    // Setting the area colour must leave the line colour at its default.
    EXPECT_EQ(canvas.lineColor(), rgb(0, 0, 0, 255));
}

// A size in pixels that no font or pen can take is refused, and the value
// set before is kept.
struct PixelSizeCase {
    const char* name;
    std::function<void(Canvas&, double)> set;
    std::function<double(Canvas&)> get;
    // Each of these must throw and leave the earlier value in place.
    std::vector<double> refused;
    double largest;  // still taken
    const char* error;
};

TEST(CanvasCore, APixelSizeNoFontOrPenCanTakeIsRefusedAndKeepsTheValue) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const PixelSizeCase cases[] = {
        {"font size", [](Canvas& canvas, double size) { canvas.fontSize(size); },
         [](Canvas& canvas) { return canvas.fontSize(); }, {nan, infinity, -3.0, 0.0, 32768.0, 1e9}, 32767.0,
         "Invalid font size: "},
        {"line width", [](Canvas& canvas, double width) { canvas.lineWidth(width); },
         [](Canvas& canvas) { return canvas.lineWidth(); }, {nan, infinity, -1.0, 0.0, 1e9}, 32767.0,
         "Invalid line width: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        // A valid value that differs from every refused one, so a setter that stores before it
        // checks would be noticed.
        c.set(canvas, 12.5);
        for (double value : c.refused) {
            SCOPED_TRACE(value);
            try {
                c.set(canvas, value);
                // Reached only if the setter did not throw; it marks the test failed without
                // leaving the loop, so the remaining values still run.
                ADD_FAILURE() << "no error";
            } catch (const Exception& error) {
                // rfind with position 0 can match only at the start, so this is a prefix test; the
                // rest of the message is left open.
                EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
            }
            EXPECT_DOUBLE_EQ(c.get(canvas), 12.5);
        }
        c.set(canvas, c.largest);
        EXPECT_DOUBLE_EQ(c.get(canvas), c.largest);
    }
}

TEST(CanvasCore, SettersStoreAndGettersReturn) {
    RecordingCanvas canvas;
    // Defaults are read before any setter runs.
    EXPECT_EQ(canvas.lineColor(), rgb(0, 0, 0, 255));
    EXPECT_EQ(canvas.areaColor(), rgb(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(canvas.lineWidth(), 1.0);
    EXPECT_FALSE(canvas.fontBold());

    canvas.fontFamily("Courier New");
    canvas.fontSize(12.5);
    canvas.fontBold(true);
    // Every colour gets different components, so a getter that returns another colour's field
    // would fail.
    canvas.textColor(rgb(1, 2, 3, 4));
    canvas.lineColor(rgb(5, 6, 7));
    canvas.lineWidth(2.5);
    canvas.areaColor(rgb(8, 9, 10, 11));
    EXPECT_EQ(canvas.fontFamily(), "Courier New");
    EXPECT_DOUBLE_EQ(canvas.fontSize(), 12.5);
    EXPECT_TRUE(canvas.fontBold());
    EXPECT_EQ(canvas.textColor(), rgb(1, 2, 3, 4));
    EXPECT_EQ(canvas.lineColor(), rgb(5, 6, 7));
    EXPECT_DOUBLE_EQ(canvas.lineWidth(), 2.5);
    EXPECT_EQ(canvas.areaColor(), rgb(8, 9, 10, 11));
    EXPECT_TRUE(canvas.fLog.empty()) << "setters draw nothing";
}

}  // namespace
}  // namespace orvo

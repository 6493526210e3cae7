// A label's text alignment (the system control's style, and where the ink
// lands) and its word wrapping: the natural height follows the lines the
// words take at the width the layout gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "app.h"
#include "canvas.h"
#include "control.h"
#include "label.h"
#include "layout_container.h"
#include "layout_settling.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "toolkit_session.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::errorOf;
using test::Intercept;
using test::nativePlace;
using test::prefixDpi;
using test::pumpUntil;
using test::ScreenPixels;

using Labels = test::NativeWindowTest;

int64_t scaled(int64_t value) { return value * prefixDpi() / 96; }

LONG alignmentStyle(HWND handle) { return GetWindowLongW(handle, GWL_STYLE) & SS_TYPEMASK; }

const std::string words = "one two three four five six seven eight nine ten eleven twelve";

// The lines the text takes at the width, measured line by line as a whole
// (not word by word, as the label does): words join a line while the line
// measures no wider than the width.
int64_t linesMeasuredWhole(Label& label, const std::string& text, int64_t width) {
    int64_t lines = 1;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find(' ', start), text.size());
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            line = word;
        } else if (label.getTextLineWidth(line + " " + word) <= width) {
            line += " " + word;
        } else {
            ++lines;
            line = word;
        }
    }
    return lines;
}

// A label filling the width of a column that fills a window.
struct WrapScene {
    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::shared_ptr<Label> label;
};

// Counts how often the column is realigned.
class CountingColumn : public LayoutContainer {
public:
    void realignChildControls() override {
        ++realignments;
        LayoutContainer::realignChildControls();
    }
    int realignments = 0;
};

struct AlignCase {
    const char* name;
    TextAlign align;
    LONG style;
};

void PrintTo(const AlignCase& row, std::ostream* out) { *out << row.name; }

class Alignment : public Labels, public ::testing::WithParamInterface<AlignCase> {
protected:
    // The left and right ends of the red ink in the label, once two copies
    // of the screen agree; -1, -1 for none.
    static std::pair<int, int> redInk(HWND handle) {
        RECT area{};
        GetWindowRect(handle, &area);
        ScreenPixels pixels(area);
        int left = -1, right = -1;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                COLORREF pixel = pixels.at(x, y);
                if (GetRValue(pixel) - std::max(GetGValue(pixel), GetBValue(pixel)) <= 80) continue;
                if (left < 0 || x < left) left = x;
                right = std::max(right, x);
            }
        }
        return {left, right};
    }
};

TEST_P(Alignment, SetsTheSystemControlsStyleAndKeepsTheOthers) {
    const AlignCase& row = GetParam();
    auto label = newLabel("Text");
    EXPECT_EQ(label->textAlign(), TextAlign_Left);
    EXPECT_EQ(alignmentStyle(test::handleOf(label)), SS_LEFT);
    label->tooltip("hint");
    label->textAlign(row.align);
    EXPECT_EQ(label->textAlign(), row.align);
    LONG style = GetWindowLongW(test::handleOf(label), GWL_STYLE);
    EXPECT_EQ(style & SS_TYPEMASK, row.style);
    EXPECT_EQ(style & (WS_CHILD | SS_NOPREFIX | SS_NOTIFY), WS_CHILD | SS_NOPREFIX | SS_NOTIFY);
    label->textAlign(TextAlign_Left);
    EXPECT_EQ(alignmentStyle(test::handleOf(label)), SS_LEFT);
    label->dispose();
}

TEST_P(Alignment, AValueOutsideTheEnumRaisesAndChangesNothing) {
    const AlignCase& row = GetParam();
    auto label = newLabel("Text");
    label->textAlign(row.align);
    for (int value : {-1, 3, 100})
        EXPECT_EQ(errorOf([&] { label->textAlign(static_cast<TextAlign>(value)); }),
                  "Label textAlign must be TextAlign_Left, TextAlign_Center or TextAlign_Right.");
    EXPECT_EQ(label->textAlign(), row.align);
    EXPECT_EQ(alignmentStyle(test::handleOf(label)), row.style);
    label->dispose();
}

// The alignment changes once the label shows: the system draws with the
// new style. Left ink starts at the left side, centred ink has as much room
// on either side, right ink ends at the right side.
TEST_P(Alignment, ScreenInkSitsWhereTheAlignmentPutsIt) {
    const AlignCase& row = GetParam();
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    column->widthMode(WidthMode_Fill);
    window->add(column);
    auto label = newLabel("Hello");
    label->textColor(rgb(255, 0, 0));
    label->widthMode(WidthMode_Fill);
    column->add(label);
    window->show();
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, static_cast<int>(scaled(400)), static_cast<int>(scaled(200)),
                 0);
    ASSERT_TRUE(pumpUntil([&] { return label->width() > scaled(300) && redInk(test::handleOf(label)).first >= 0; }));
    // A text colour change redraws as well: the ink found must come from
    // the new style, so the first copy is taken with the old one shown.
    std::pair<int, int> before = redInk(test::handleOf(label));
    label->textAlign(row.align);

    auto width = static_cast<int>(label->width());
    std::pair<int, int> ink, previous{-2, -2};
    auto placed = [&] {
        previous = std::exchange(ink, redInk(test::handleOf(label)));
        if (ink != previous || ink.first < 0) return false;
        if (row.align == TextAlign_Left) return ink.first <= 3;
        if (row.align == TextAlign_Right) return width - 1 - ink.second <= 3;
        return std::abs(ink.first - (width - 1 - ink.second)) <= 3;
    };
    EXPECT_TRUE(pumpUntil(placed)) << "ink from " << ink.first << " to " << ink.second << " in " << width
                                   << " (left aligned: " << before.first << " to " << before.second << ")";
    EXPECT_GT(ink.second - ink.first, scaled(10));
}

INSTANTIATE_TEST_SUITE_P(Labels, Alignment,
                         ::testing::Values(AlignCase{"Left", TextAlign_Left, SS_LEFT},
                                           AlignCase{"Center", TextAlign_Center, SS_CENTER},
                                           AlignCase{"Right", TextAlign_Right, SS_RIGHT}),
                         [](const auto& info) { return std::string(info.param.name); });

class Wrapping : public Labels {
protected:
    WrapScene makeScene(const std::string& text, std::shared_ptr<LayoutContainer> column = nullptr) {
        WrapScene scene;
        scene.window = makeWindow();
        scene.column = column ? column : newLayoutContainer(Layout_Vertical);
        scene.column->widthMode(WidthMode_Fill);
        scene.window->add(scene.column);
        scene.label = newLabel(text);
        scene.label->widthMode(WidthMode_Fill);
        scene.label->wrap(true);
        scene.column->add(scene.label);
        scene.window->show();
        return scene;
    }

    // Gives the window a client area of the width; true once the label has
    // the width the column gives it and the height its lines take there.
    static bool resized(WrapScene& scene, int64_t clientWidth) {
        scene.window->clientWidth(clientWidth);
        return pumpUntil([&] {
            return scene.label->width() == scene.column->width() - 2 * scene.column->padding() &&
                   nativePlace(test::handleOf(scene.label)).height == scene.label->height();
        });
    }
};

TEST_F(Wrapping, IsOffByDefaultAndCountsOnlyLineBreaks) {
    auto label = newLabel("a long text of many words\nand a second line");
    EXPECT_FALSE(label->wrap());
    label->width(scaled(30));
    EXPECT_EQ(label->naturalHeight(), 2 * label->getTextLineHeight());
    label->wrap(true);
    EXPECT_TRUE(label->wrap());
    EXPECT_GT(label->naturalHeight(), 4 * label->getTextLineHeight());
    label->dispose();
}

// Widths given as measurements of the label's own text, so that the cases
// hold in any font and at any DPI.
struct LineCase {
    const char* name;
    std::string text;
    std::string widthOf;  // the label is this text's width wide
    int64_t widthChange;  // ... plus this many pixels
    int64_t lines;
};

void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }

class WrappedLines : public Labels, public ::testing::WithParamInterface<LineCase> {};

TEST_P(WrappedLines, AreCountedAtTheLabelsWidth) {
    const LineCase& row = GetParam();
    auto label = newLabel(row.text);
    label->wrap(true);
    label->width(label->getTextLineWidth(row.widthOf) + row.widthChange);
    EXPECT_EQ(label->wrappedLineCount(label->width()), row.lines);
    EXPECT_EQ(label->naturalHeight(), row.lines * label->getTextLineHeight());
    label->dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Labels, WrappedLines,
    ::testing::Values(LineCase{"TwoWordsFitExactly", "alpha beta gamma", "alpha beta", 0, 2},
                      LineCase{"OnePixelLessBreaksBeforeTheSecondWord", "alpha beta gamma", "alpha beta", -1, 3},
                      LineCase{"EverythingFits", "alpha beta gamma", "alpha beta gamma", 0, 1},
                      LineCase{"ALongWordTakesALineOfItsOwn", "a incomprehensibilities b", "a b", 0, 3},
                      LineCase{"ALongWordAloneIsOneLine", "incomprehensibilities", "a", 0, 1},
                      LineCase{"LineBreaksStartNewLines", "alpha beta\ngamma\r\ndelta", "alpha beta", 0, 3},
                      LineCase{"EachBrokenLineWraps", "alpha beta gamma\nalpha beta gamma", "alpha beta", 0, 4},
                      LineCase{"SpacesAtABreakTakeNoLine", "alpha     beta", "alpha", 0, 2},
                      LineCase{"AnEmptyTextIsOneLine", "", "a", 0, 1},
                      LineCase{"AnEmptyLineCounts", "alpha\n\nbeta", "alpha beta", 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// In a column that fills the window, the label is given the window's width
// and takes the height its lines need there, on both sides of the system
// control; narrower, it is higher.
TEST_F(Wrapping, TheHeightFollowsTheWidthTheLayoutGives) {
    WrapScene scene = makeScene(words);
    Label& label = *scene.label;
    int64_t lineHeight = label.getTextLineHeight();
    int64_t heights[2] = {};
    int64_t widths[2] = {scaled(400), scaled(150)};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(resized(scene, widths[i])) << "at " << widths[i];
        int64_t lines = linesMeasuredWhole(label, words, label.width());
        EXPECT_EQ(label.height(), lines * lineHeight) << "at " << widths[i];
        EXPECT_EQ(nativePlace(test::handleOf(scene.label)).height, label.height());
        heights[i] = label.height();
    }
    EXPECT_GE(heights[0], lineHeight);
    EXPECT_GT(heights[1], heights[0]);

    // Wider again, the label goes back to the height it had.
    ASSERT_TRUE(resized(scene, widths[0]));
    EXPECT_EQ(label.height(), heights[0]);
}

// A text of thousands of different words is measured word by word once,
// in one device context; other widths then measure nothing, where a cache
// of recent measurements would measure every word again at every width.
TEST_F(Wrapping, ATextOfManyDifferentWordsIsMeasuredOnceForEveryWidth) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += (i ? " word" : "word") + std::to_string(i);
    auto label = newLabel(text);
    label->wrap(true);
    label->width(scaled(400));
    {
        Intercept<sys::GetDC> deviceContexts;
        EXPECT_GT(label->naturalHeight(), 10 * label->getTextLineHeight());
        EXPECT_LE(deviceContexts.calls(), 2) << "not one per word";
    }
    for (int64_t width : {scaled(300), scaled(150), scaled(400), scaled(250)}) {
        label->width(width);
        Intercept<sys::GetTextExtentPoint32W> measurements;
        int64_t height = label->naturalHeight();
        EXPECT_EQ(measurements.calls(), 0) << "at " << width;
        EXPECT_EQ(height, linesMeasuredWhole(*label, text, width) * label->getTextLineHeight()) << "at " << width;
    }
    label->text(text + " more");
    Intercept<sys::GetTextExtentPoint32W> measurements;
    label->naturalHeight();
    EXPECT_GT(measurements.calls(), 0) << "a new text is measured";
    label->dispose();
}

TEST_F(Wrapping, SwitchedOffTheLabelIsOneLineHighAgain) {
    WrapScene scene = makeScene(words);
    ASSERT_TRUE(resized(scene, scaled(150)));
    int64_t lineHeight = scene.label->getTextLineHeight();
    ASSERT_GT(scene.label->height(), 2 * lineHeight);
    scene.label->wrap(false);
    EXPECT_TRUE(pumpUntil([&] {
        return scene.label->height() == lineHeight && nativePlace(test::handleOf(scene.label)).height == lineHeight;
    }));
    scene.label->wrap(true);
    EXPECT_TRUE(pumpUntil([&] { return scene.label->height() > 2 * lineHeight; }));
}

// What follows the label moves down with the lines it takes.
TEST_F(Wrapping, TheControlsBelowMoveWithTheHeight) {
    WrapScene scene = makeScene(words);
    auto below = newLabel("below");
    scene.column->add(below);
    for (int64_t width : {scaled(400), scaled(150)}) {
        ASSERT_TRUE(resized(scene, width));
        EXPECT_EQ(below->y(), scene.label->y() + scene.label->height() + scene.column->spacing()) << "at " << width;
    }
}

// Each change of width settles within a few realignments, and a layout that
// has settled changes nothing when it runs again.
TEST_F(Wrapping, TheLayoutSettles) {
    auto column = std::make_shared<CountingColumn>();
    column->fPeer = newContainerPeer(*column);
    column->init();
    column->layout(Layout_Vertical);
    WrapScene scene = makeScene(words, column);
    for (int64_t width : {scaled(400), scaled(150), scaled(250), scaled(120)}) {
        column->realignments = 0;
        ASSERT_TRUE(resized(scene, width));
        EXPECT_GE(column->realignments, 1) << "at " << width;
        EXPECT_LE(column->realignments, 2 * maxSettlingRuns) << "at " << width;
        test::Place place = test::modelPlace(*scene.label);
        triggerRelayout(*scene.label);
        EXPECT_EQ(test::modelPlace(*scene.label), place) << "at " << width;
    }
}

// The lines the system draws are the lines counted: in a label higher than
// its text, each counted line has ink and nothing is drawn below them.
TEST_F(Wrapping, ScreenTheSystemDrawsTheCountedLines) {
    WrapScene scene = makeScene(words);
    scene.label->textColor(rgb(255, 0, 0));
    SetWindowPos(test::handleOf(scene.window), HWND_TOPMOST, 20, 20, static_cast<int>(scaled(200)),
                 static_cast<int>(scaled(400)), 0);
    ASSERT_TRUE(pumpUntil([&] { return scene.label->width() < scaled(200) && scene.label->width() > scaled(100); }));
    int64_t lineHeight = scene.label->getTextLineHeight();
    int64_t lines = scene.label->wrappedLineCount(scene.label->width());
    ASSERT_GE(lines, 3);
    scene.label->height((lines + 2) * lineHeight);

    auto inkedLines = [&] {
        RECT area{};
        GetWindowRect(test::handleOf(scene.label), &area);
        ScreenPixels pixels(area);
        std::string bands(static_cast<size_t>(lines + 2), '.');
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                COLORREF pixel = pixels.at(x, y);
                if (GetRValue(pixel) - std::max(GetGValue(pixel), GetBValue(pixel)) > 80)
                    bands[std::min<size_t>(y / lineHeight, bands.size() - 1)] = '#';
            }
        return bands;
    };
    std::string expected = std::string(static_cast<size_t>(lines), '#') + "..";
    std::string shown, previous;
    EXPECT_TRUE(pumpUntil([&] {
        previous = std::exchange(shown, inkedLines());
        return shown == previous && shown == expected;
    })) << "lines with ink: " << shown;
}

// A label's text and a program's drawn text of one font size: the same
// letters. A size is a line's height (the font's ascent and descent), which
// controls take in whole pixels.
struct LetterCase {
    const char* family;
    double size;
};

void PrintTo(const LetterCase& row, std::ostream* out) { *out << row.family << " " << row.size; }

class SameLetters : public Labels, public ::testing::WithParamInterface<LetterCase> {
protected:
    // The number of rows with red ink in the window, once two copies of the
    // screen agree; 0 for none.
    static int redInkHeight(HWND handle) {
        auto height = [&] {
            RECT area{};
            GetWindowRect(handle, &area);
            ScreenPixels pixels(area);
            int top = -1, bottom = -1;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) {
                    COLORREF pixel = pixels.at(x, y);
                    if (GetRValue(pixel) - std::max(GetGValue(pixel), GetBValue(pixel)) <= 80) continue;
                    if (top < 0) top = y;
                    bottom = y;
                }
            return top < 0 ? 0 : bottom - top + 1;
        };
        int shown = 0, previous = -1;
        pumpUntil([&] {
            previous = std::exchange(shown, height());
            return shown > 0 && shown == previous;
        });
        return shown;
    }
};

TEST_P(SameLetters, ScreenALabelAndACanvasOfOneSizeDrawLettersOfOneHeight) {
    const LetterCase& row = GetParam();
    auto window = makeWindow();
    auto line = newLayoutContainer(Layout_Horizontal);
    auto label = newLabel("H");
    auto drawn = newControl();
    for (const auto& control : {std::static_pointer_cast<Control>(label), drawn}) {
        control->fontFamily(row.family);
        control->fontSize(row.size);
        control->backgroundColor(rgb(255, 255, 255));
    }
    label->textColor(rgb(255, 0, 0));
    drawn->width(static_cast<int64_t>(row.size * 2));
    drawn->height(static_cast<int64_t>(row.size * 2));
    drawn->onDraw([](DrawEvent& event) {
        auto canvas = event.control->canvas();
        canvas->areaColor(rgb(255, 255, 255));
        canvas->fill();
        canvas->textColor(rgb(255, 0, 0));
        canvas->drawText("H", 0, 0);
    });
    line->add(label);
    line->add(drawn);
    window->add(line);
    window->show();
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, static_cast<int>(row.size * 6),
                 static_cast<int>(row.size * 4), 0);
    int labelLetters = redInkHeight(test::handleOf(label));
    int drawnLetters = redInkHeight(test::handleOf(drawn));
    ASSERT_GT(labelLetters, row.size / 2);
    EXPECT_NEAR(labelLetters, drawnLetters, 1);
    // The label's font is the size rounded to whole pixels, not cut down.
    auto font = reinterpret_cast<HFONT>(SendMessageW(test::handleOf(label), WM_GETFONT, 0, 0));
    LOGFONTW described{};
    ASSERT_TRUE(GetObjectW(font, sizeof(described), &described));
    EXPECT_EQ(described.lfHeight, std::lround(row.size));
}

// The fonts of controls are made for the default character set, so the
// system's font mapper keeps the face asked for, a symbol font's included,
// instead of a face with the ANSI set (under ANSI_CHARSET Wingdings came out
// as Liberation Sans here, and Windows documents the same preference for the
// character set over the face).
TEST_F(Labels, AFontIsMadeForTheDefaultCharacterSetAndKeepsItsFace) {
    for (const char* face : {"Symbol", "Wingdings", "Webdings", "Marlett", "Tahoma"}) {
        SCOPED_TRACE(face);
        auto window = makeWindow();
        auto label = newLabel("abc");
        label->fontFamily(face);
        window->add(label);
        window->show();
        auto font = reinterpret_cast<HFONT>(SendMessageW(test::handleOf(label), WM_GETFONT, 0, 0));
        LOGFONTW described{};
        ASSERT_TRUE(GetObjectW(font, sizeof(described), &described));
        EXPECT_EQ(described.lfCharSet, DEFAULT_CHARSET);
        HDC screen = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(screen, font);
        wchar_t chosen[LF_FACESIZE] = {};
        GetTextFaceW(screen, LF_FACESIZE, chosen);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(std::wstring(chosen), std::wstring(described.lfFaceName));
        window->dispose();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SameLetters,
                         ::testing::Values(LetterCase{"Arial", 40}, LetterCase{"Arial", 96.7},
                                           LetterCase{"Consolas", 60}));

}  // namespace
}  // namespace orvo

// A window's tool bar and status bar: the content laid out between them,
// the status bar's parts and texts read back with its messages as the
// window's width changes, tool buttons clicked with the real mouse (plain,
// toggle, disabled, after removals), their hints on hover, their images on
// the screen and in the bar's image list as the bar is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app.h"
#include "canvas.h"
#include "layout_container.h"
#include "mouse_input.h"
#include "native_tool_bar.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "screen_pixels.h"
#include "status_bar.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "text_conversion.h"
#include "tool_bar.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::errorOf;
using test::nativePlace;
using test::Place;
using test::pumpUntil;

// The fill covers the whole 16 x 16 canvas in one colour, so the image must be resized before it
// is painted. A single plain colour lets ScreenToolButtonsShowTheirImages recognise a button by
// counting pixels.
std::shared_ptr<Image> imageOf(Color color) {
    auto image = newImage();
    image->resize(16, 16);
    image->canvas()->areaColor(color);
    image->canvas()->fill();
    return image;
}

std::vector<int> partEdges(HWND bar) {
    std::vector<int> edges(static_cast<size_t>(SendMessageW(bar, SB_GETPARTS, 0, 0)));
    auto count = SendMessageW(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    edges.resize(static_cast<size_t>(count));
    return edges;
}

// SB_GETTEXTW is given no buffer size, so a part's text must fit in 128 UTF-16 units with its
// terminator.
std::string partText(HWND bar, int index) {
    wchar_t text[128] = {};
    SendMessageW(bar, SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text));
    return pUtf16ToUtf8(text, true);
}

// The middle of a button in screen coordinates, as the mouse driver needs it. The index is a
// position in the native bar and counts the separator: Open is 0, the separator 1, Bold 2 and Save
// 3.
POINT buttonOnScreen(HWND bar, int index) {
    RECT area{};
    SendMessageW(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&area));
    POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ClientToScreen(bar, &middle);
    return middle;
}

// The colour in the middle of the list's image at index.
COLORREF imageColour(HIMAGELIST list, int index) {
    int width = 0, height = 0;
    ImageList_GetIconSize(list, &width, &height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ before = SelectObject(memory, bitmap);
    ImageList_Draw(list, index, memory, 0, 0, ILD_NORMAL);
    COLORREF colour = GetPixel(memory, width / 2, height / 2);
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return colour;
}

// A shown window, 500 × 300 outside, whose content fills its client area,
// with a tool bar of a button, a separator, a toggle and a disabled button
// (every click recorded), and a status bar of three parts.
class WindowBars : public test::NativeWindowTest {
protected:
    // Everything is put together before the window is shown: content, buttons, bars, parts. The
    // events are then processed, so each test starts with the native layout at its final size.
    void SetUp() override {
        window = makeWindow();
        content->widthMode(WidthMode_Fill);
        content->heightMode(HeightMode_Fill);
        window->add(content);
        // Writes the hint, with " on" added when the button is checked at the time of the event. A
        // toggle has already changed by then, so two clicks on Bold give "Bold on" and then
        // "Bold".
        auto record = [this](ToolClickEvent& event) {
            EXPECT_EQ(event.bar, tools);
            clicks.push_back(event.button->tooltip() + (event.button->checked() ? " on" : ""));
        };
        open = tools->addButton("Open", imageOf(rgb(220, 0, 0)), record);
        tools->addSeparator();
        bold = tools->addToggle("Bold", imageOf(rgb(0, 0, 220)), record);
        save = tools->addButton("Save", imageOf(rgb(0, 160, 0)), record);
        // Disabled before the bar joins the window; ToolButtonsShowTheirStateNatively checks that
        // the native button has taken this state over.
        save->enabled(false);
        window->toolBar(tools);
        // A part without a width shares what the fixed ones leave. Here it is the sole sharing
        // part and takes the client width less 120 + 80.
        status->addPart("Ready");
        status->addPart("Ln 1, Col 1", 120);
        status->addPart("UTF-8", 80);
        window->statusBar(status);
        window->show();
        // Topmost, so that ordinary windows do not cover the buttons while the tests click on them
        // or read their pixels.
        SetWindowPos(test::handleOf(window), HWND_TOPMOST, 40, 40, 500, 300, 0);
        app.processEvents();
    }

    HWND toolsHandle() { return test::handleOf(tools); }
    // How many pixels of a tool button on the screen match.
    int colourIn(int index, bool (*matches)(COLORREF)) {
        RECT area{};
        SendMessageW(toolsHandle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&area));
        MapWindowPoints(toolsHandle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
        test::ScreenPixels pixels(area);
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) count += matches(pixels.at(x, y));
        return count;
    }
    HWND statusHandle() { return test::handleOf(status); }

    std::shared_ptr<Window> window;
    // The content and both bars are made with the fixture, after its base class is constructed and
    // before SetUp attaches them. The window itself comes only in SetUp.
    std::shared_ptr<LayoutContainer> content = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<ToolBar> tools = newToolBar();
    std::shared_ptr<StatusBar> status = newStatusBar();
    std::shared_ptr<ToolButton> open, bold, save;
    std::vector<std::string> clicks;
};

TEST_F(WindowBars, TheContentLiesBetweenTheBars) {
    // Taken while both bars are attached. Removing the tool bar leaves the client area as it is,
    // so the same height serves for the second half of the test.
    int64_t clientWidth = window->clientWidth(), clientHeight = window->clientHeight();
    Place top = nativePlace(toolsHandle());
    Place bottom = nativePlace(statusHandle());
    EXPECT_EQ(top.x, 0);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(top.width, clientWidth);
    // Higher than the 16 pixel images, since a button also has a border around its image.
    EXPECT_GT(top.height, 16);
    EXPECT_EQ(bottom.y + bottom.height, clientHeight);
    EXPECT_EQ(bottom.width, clientWidth);
    EXPECT_GT(bottom.height, 0);
    EXPECT_EQ(nativePlace(test::handleOf(content)), (Place{0, top.height, clientWidth, clientHeight - top.height - bottom.height}));
    EXPECT_EQ(content->y(), top.height);
    // The tool bar taken away, the content takes its room.
    window->toolBar(nullptr);
    EXPECT_EQ(content->y(), 0);
    EXPECT_EQ(nativePlace(test::handleOf(content)).height, clientHeight - bottom.height);
    // The native bar still answers through its handle but is hidden, and its parent link is
    // cleared. The cleared link matters for the next step: a bar that still has a window is
    // refused by another.
    EXPECT_FALSE(IsWindowVisible(toolsHandle()));
    EXPECT_EQ(tools->parentWindow(), nullptr);
    // It can go to another window.
    auto other = makeWindow();
    other->toolBar(tools);
    EXPECT_EQ(tools->parentWindow(), other);
}

TEST_F(WindowBars, StatusPartsFollowTheWindowsWidth) {
    int width = static_cast<int>(window->clientWidth());
    // With a client width of 484, for example, the last part of 80 starts at 404 and the one of
    // 120 at 284, which gives the edges 284, 404 and -1.
    EXPECT_EQ(partEdges(statusHandle()), (std::vector<int>{width - 200, width - 80, -1}));
    EXPECT_EQ(partText(statusHandle(), 0), "Ready");
    EXPECT_EQ(partText(statusHandle(), 1), "Ln 1, Col 1");
    EXPECT_EQ(partText(statusHandle(), 2), "UTF-8");
    EXPECT_TRUE(GetWindowLongW(statusHandle(), GWL_STYLE) & SBARS_SIZEGRIP);
    // The width set here is the outer one, so the client width has to be read again before the
    // edges are worked out.
    window->width(700);
    width = static_cast<int>(window->clientWidth());
    EXPECT_EQ(partEdges(statusHandle()), (std::vector<int>{width - 200, width - 80, -1}));
    status->partText(1, "Ln 12, Col 3");
    EXPECT_EQ(partText(statusHandle(), 1), "Ln 12, Col 3");
    // Two sharing parts divide what the fixed one leaves.
    status->partWidth(2, 0);
    // Width 0 turns the last part into a sharing one. With a client width of 684, 564 is left
    // beside the fixed 120, so each sharing part gets 282 and the edges are 282, 402 and -1.
    EXPECT_EQ(partEdges(statusHandle()), (std::vector<int>{(width - 120) / 2, (width - 120) / 2 + 120, -1}));
}

// The system's bar names a part's text by a byte, and 255 there names the
// text of a bar in simple mode: parts 0 to 254 can have texts of their own.
// Parts up to that limit each show their own text; those past it are
// refused and change nothing shown.
TEST_F(WindowBars, StatusPartsPastTheSystemsLimitAreRefused) {
    auto textOf = [](int index) { return "Part " + std::to_string(index); };
    std::vector<std::string> expected = {"Ready", "Ln 1, Col 1", "UTF-8"};
    for (int i = 3; i < 300; ++i) {
        std::string error = errorOf([&] { status->addPart(textOf(i), 10); });
        if (i < 255) {
            ASSERT_EQ(error, "no error") << i;
            expected.push_back(textOf(i));
        } else {
            ASSERT_EQ(error, "A status bar holds at most 255 parts.") << i;
        }
    }
    EXPECT_EQ(status->partCount(), 255);
    EXPECT_EQ(errorOf([&] { status->partText(257, "x"); }), "Status bar part 257 does not exist.");
    EXPECT_EQ(partEdges(statusHandle()).size(), 255u);
    std::vector<std::string> shown;
    for (int i = 0; i < 255; ++i) shown.push_back(partText(statusHandle(), i));
    EXPECT_EQ(shown, expected);
}

// Fixed parts as wide as the coordinates go end at their end: an edge
// past it does not wrap round to a negative one.
TEST_F(WindowBars, StatusPartsWiderThanTheCoordinatesEndAtTheirEnd) {
    constexpr int64_t widest = INT32_MAX;
    status->partWidth(0, widest);
    status->partWidth(1, widest);
    EXPECT_EQ(partEdges(statusHandle()), (std::vector<int>{INT32_MAX, INT32_MAX, -1}));
    EXPECT_EQ(status->partWidth(1), widest);
}

// Parts the system refuses are not kept: the bar stays as it showed.
TEST_F(WindowBars, StatusPartsTheSystemRefusesAreNotKept) {
    test::spyBehindToolkit(statusHandle(), [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR) -> LRESULT {
        if (message == SB_SETPARTS) return FALSE;
        return DefSubclassProc(window, message, wParam, lParam);
    });
    EXPECT_EQ(errorOf([&] { status->addPart("Refused"); }), "The system refused the status bar's parts.");
    EXPECT_EQ(status->partCount(), 3);
    EXPECT_EQ(errorOf([&] { status->partWidth(1, 50); }), "The system refused the status bar's parts.");
    EXPECT_EQ(status->partWidth(1), 120);
    EXPECT_EQ(partEdges(statusHandle()).size(), 3u);
}

TEST_F(WindowBars, ToolButtonsShowTheirStateNatively) {
    EXPECT_EQ(SendMessageW(toolsHandle(), TB_BUTTONCOUNT, 0, 0), 4);
    TBBUTTON separator{};
    SendMessageW(toolsHandle(), TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&separator));
    EXPECT_TRUE(separator.fsStyle & BTNS_SEP);
    // This message takes a button's command identifier, not its position. Save has identifier 4 at
    // position 3, and Bold identifier 3 at position 2.
    EXPECT_FALSE(SendMessageW(toolsHandle(), TB_ISBUTTONENABLED, 4, 0));
    save->enabled(true);
    EXPECT_TRUE(SendMessageW(toolsHandle(), TB_ISBUTTONENABLED, 4, 0));
    bold->checked(true);
    EXPECT_TRUE(SendMessageW(toolsHandle(), TB_ISBUTTONCHECKED, 3, 0));
    // Setting the checked state from code raises no click event.
    EXPECT_TRUE(clicks.empty());
    // The model lists the buttons in the order they were added and leaves out the separator, which
    // is why it has three where the native bar counts four.
    EXPECT_EQ(tools->buttons(), (std::vector<std::shared_ptr<ToolButton>>{open, bold, save}));
}

// A button's change reaches its own native button with one message, on a
// bar of many buttons and separators.
TEST_F(WindowBars, AToolButtonsChangeReachesItsOwnNativeButtonAlone) {
    std::vector<std::shared_ptr<ToolButton>> many;
    for (int i = 0; i < 300; ++i) {
        if (i % 10 == 0) tools->addSeparator();
        many.push_back(tools->addToggle("Tool " + std::to_string(i), imageOf(rgb(0, 0, 220))));
    }
    auto commandOf = [&](const std::shared_ptr<ToolButton>& button) {
        auto found = std::find(tools->fEntries.begin(), tools->fEntries.end(), button);
        return static_cast<WPARAM>(found - tools->fEntries.begin() + 1);
    };
    for (size_t i : {size_t{0}, size_t{137}, size_t{299}}) {
        SCOPED_TRACE(i);
        test::Intercept<sys::SendMessageW> sent;
        many[i]->enabled(false);
        many[i]->checked(true);
        EXPECT_EQ(sent.calls(), 2);
        EXPECT_FALSE(SendMessageW(toolsHandle(), TB_ISBUTTONENABLED, commandOf(many[i]), 0));
        EXPECT_TRUE(SendMessageW(toolsHandle(), TB_ISBUTTONCHECKED, commandOf(many[i]), 0));
        for (size_t j = 0; j < many.size(); ++j) {
            if (j == i) continue;
            ASSERT_TRUE(SendMessageW(toolsHandle(), TB_ISBUTTONENABLED, commandOf(many[j]), 0)) << j;
        }
        many[i]->enabled(true);
    }
}

// The icons the bar's image list is handed, by their size.
decltype(sys::ImageList_ReplaceIcon) realReplaceIcon = nullptr;
std::vector<SIZE> iconSizes;

int WINAPI recordingReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
        BITMAP bitmap{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        iconSizes.push_back(SIZE{bitmap.bmWidth, bitmap.bmHeight});
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    return realReplaceIcon(list, index, icon);
}

// A large image is scaled once to the bar's image size before it becomes
// an icon; an image of that size already is not scaled at all.
TEST_F(WindowBars, AToolButtonsImageIsScaledOnceToTheBarsSize) {
    const int side = static_cast<int>(scaleToDpi(int64_t{16}));
    struct Case {
        const char* name;
        int64_t size;
        int scalings;
    };
    const std::vector<Case> cases = {{"a large image", 3000, 1}, {"an image of the bar's size", side, 0}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        auto image = newImage();
        image->resize(one.size, one.size);
        image->canvas()->areaColor(rgb(220, 0, 0));
        image->canvas()->fill();
        iconSizes.clear();
        test::Intercept<sys::GdipCreateHICONFromBitmap> icons;
        test::Intercept<sys::GdipDrawImageRectI> scalings;
        realReplaceIcon = sys::ImageList_ReplaceIcon;
        sys::ImageList_ReplaceIcon = recordingReplaceIcon;
        std::string error = errorOf([&] { tools->addButton(one.name, image); });
        sys::ImageList_ReplaceIcon = realReplaceIcon;
        EXPECT_EQ(error, "no error");
        EXPECT_EQ(icons.calls(), 1);
        EXPECT_EQ(scalings.calls(), one.scalings);
        ASSERT_EQ(iconSizes.size(), 1u);
        EXPECT_EQ(iconSizes[0].cx, side);
        EXPECT_EQ(iconSizes[0].cy, side);
    }
}

// Buttons added one by one do not copy the bar's image list again every
// few buttons: its bitmap is made again only as often as its room doubles.
TEST_F(WindowBars, ToolButtonsAddedOneByOneGrowTheImageListByDoubling) {
    auto image = imageOf(rgb(0, 160, 0));
    auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(toolsHandle(), TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(list, nullptr);
    auto listBitmap = [&] {
        IMAGEINFO info{};
        ImageList_GetImageInfo(list, 0, &info);
        return info.hbmImage;
    };
    HBITMAP last = listBitmap();
    int remade = 0;
    for (int i = 0; i < 1000; ++i) {
        tools->addButton("Tool " + std::to_string(i), image);
        HBITMAP now = listBitmap();
        remade += now != last;
        last = now;
    }
    EXPECT_LE(remade, 12);
    EXPECT_EQ(tools->buttons().size(), 1003u);
    // Each button shows an image of its own place in the list.
    TBBUTTON lastButton{};
    SendMessageW(toolsHandle(), TB_GETBUTTON, SendMessageW(toolsHandle(), TB_BUTTONCOUNT, 0, 0) - 1,
                 reinterpret_cast<LPARAM>(&lastButton));
    EXPECT_EQ(lastButton.iBitmap, 1002);
    EXPECT_GT(ImageList_GetImageCount(list), 1002);
}

// A bar rebuilt again and again (buttons added, removed from the front,
// the middle and the end, separators removed, images changed) keeps in its
// image list room for the buttons it has and no more than the list's
// doubling gives, and every button shows its own image: no two share a
// place, and each place holds the button's colour.
TEST_F(WindowBars, ARebuiltToolBarsImageListHoldsOnlyItsButtonsImages) {
    auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(toolsHandle(), TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(list, nullptr);
    std::map<const ToolButton*, COLORREF> colours = {
        {open.get(), RGB(220, 0, 0)}, {bold.get(), RGB(0, 0, 220)}, {save.get(), RGB(0, 160, 0)}};
    int made = 0;
    // A colour of its own for every image made.
    auto nextColour = [&] {
        ++made;
        return rgb(static_cast<uint8_t>(1 + made % 250), static_cast<uint8_t>(1 + made / 250), 77);
    };
    auto colourRef = [](Color colour) { return RGB(colour.red, colour.green, colour.blue); };
    auto addOne = [&](bool toggle) {
        Color colour = nextColour();
        auto image = imageOf(colour);
        auto button = toggle ? tools->addToggle("Tool", image) : tools->addButton("Tool", image);
        colours[button.get()] = colourRef(colour);
    };
    auto changeImage = [&](const std::shared_ptr<ToolButton>& button) {
        Color colour = nextColour();
        button->image(imageOf(colour));
        colours[button.get()] = colourRef(colour);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"forty added",
         [&] {
             for (int i = 0; i < 40; ++i) {
                 if (i % 10 == 0) tools->addSeparator();
                 addOne(i % 2 == 1);
             }
         }},
        {"the first ten removed",
         [&] {
             for (int i = 0; i < 10; ++i) tools->remove(tools->buttons().front());
         }},
        // At most one image moved in the list for each, none made again.
        {"every other one removed",
         [&] {
             test::Intercept<sys::ImageList_Copy> moved;
             test::Intercept<sys::ImageList_ReplaceIcon> placed;
             auto buttons = tools->buttons();
             int removed = 0;
             for (size_t i = 0; i < buttons.size(); i += 2, ++removed) tools->remove(buttons[i]);
             EXPECT_LE(moved.calls(), removed);
             EXPECT_EQ(placed.calls(), 0);
         }},
        // Each new image in the old one's place: the list's room unchanged.
        {"every third one's image changed",
         [&] {
             test::Intercept<sys::ImageList_ReplaceIcon> placed;
             test::Intercept<sys::ImageList_SetImageCount> resized;
             auto buttons = tools->buttons();
             int changed = 0;
             for (size_t i = 0; i < buttons.size(); i += 3, ++changed) changeImage(buttons[i]);
             EXPECT_EQ(placed.calls(), changed);
             EXPECT_EQ(resized.calls(), 0);
         }},
        {"the separators removed",
         [&] {
             for (int64_t i = static_cast<int64_t>(tools->fEntries.size()) - 1; i >= 0; --i)
                 if (!tools->fEntries[static_cast<size_t>(i)]) tools->removeSeparator(i);
         }},
        {"all but three removed from the end",
         [&] {
             while (tools->buttons().size() > 3) tools->remove(tools->buttons().back());
         }},
    };
    for (int round = 0; round < 6; ++round) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(step.name) + ", round " + std::to_string(round));
            step.change();
            int buttons = 0;
            std::set<int> places;
            ASSERT_EQ(SendMessageW(toolsHandle(), TB_BUTTONCOUNT, 0, 0), static_cast<LRESULT>(tools->fEntries.size()));
            for (size_t i = 0; i < tools->fEntries.size(); ++i) {
                TBBUTTON native{};
                ASSERT_TRUE(SendMessageW(toolsHandle(), TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&native)));
                ASSERT_EQ(native.idCommand, static_cast<int>(i + 1)) << i;
                const auto& button = tools->fEntries[i];
                if (!button) {
                    ASSERT_TRUE(native.fsStyle & BTNS_SEP) << i;
                    continue;
                }
                ++buttons;
                places.insert(native.iBitmap);
                ASSERT_EQ(imageColour(list, native.iBitmap), colours[button.get()]) << i;
            }
            EXPECT_EQ(static_cast<int>(places.size()), buttons);
            EXPECT_LE(ImageList_GetImageCount(list), std::max(8, 4 * buttons));
        }
    }
    EXPECT_EQ(tools->buttons().size(), 3u);
    EXPECT_LE(ImageList_GetImageCount(list), 8);
}

TEST_F(WindowBars, RealInputToolButtonsAnswerClicks) {
    SetForegroundWindow(test::handleOf(window));
    test::clickAt(buttonOnScreen(toolsHandle(), 0));
    // The click arrives through the message queue, so it has to be pumped for. The assertion ends
    // the test here if it never comes, because the later counts build on this one.
    ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 1; }));
    test::clickAt(buttonOnScreen(toolsHandle(), 2));
    ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 2; }));
    EXPECT_TRUE(bold->checked());
    EXPECT_TRUE(SendMessageW(toolsHandle(), TB_ISBUTTONCHECKED, 3, 0));
    // A disabled button is not clicked; the toggle clicked again is off.
    test::clickAt(buttonOnScreen(toolsHandle(), 3));
    // This click also marks the end of the wait for the disabled button. Had Save answered, its
    // entry would stand before the last "Bold" and the list compared below would differ.
    test::clickAt(buttonOnScreen(toolsHandle(), 2));
    ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 3; }));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Open", "Bold on", "Bold"}));
    EXPECT_FALSE(bold->checked());
}

// Buttons after a removed one answer as their own, and show their own
// images: the last button's image moved to the removed one's place, a
// changed image in place of the old one.
TEST_F(WindowBars, RealInputToolButtonsAfterRemovalsAndChangesShowAndAnswerAsTheirOwn) {
    auto yellow = [](COLORREF pixel) {
        return GetRValue(pixel) > 180 && GetGValue(pixel) > 180 && GetBValue(pixel) < 60;
    };
    auto red = [](COLORREF pixel) { return GetRValue(pixel) > 180 && GetGValue(pixel) < 60 && GetBValue(pixel) < 60; };
    auto blue = [](COLORREF pixel) { return GetBValue(pixel) > 180 && GetRValue(pixel) < 60 && GetGValue(pixel) < 60; };
    int side = static_cast<int>(scaleToDpi(int64_t{16}));
    auto record = [this](ToolClickEvent& event) {
        clicks.push_back(event.button->tooltip() + (event.button->checked() ? " on" : ""));
    };
    auto extra = tools->addButton("Extra", imageOf(rgb(230, 230, 0)), record);
    tools->remove(open);
    bold->image(imageOf(rgb(220, 0, 0)));
    EXPECT_EQ(open->bar(), nullptr);
    EXPECT_EQ(errorOf([&] { open->enabled(false); }), "The tool button's bar is gone.");
    EXPECT_EQ(tools->buttons(), (std::vector<std::shared_ptr<ToolButton>>{bold, save, extra}));
    // Separator, Bold, Save, Extra.
    EXPECT_TRUE(pumpUntil([&] { return colourIn(1, red) >= side * side * 3 / 4; })) << colourIn(1, red);
    EXPECT_EQ(colourIn(1, blue), 0);
    EXPECT_TRUE(pumpUntil([&] { return colourIn(3, yellow) >= side * side * 3 / 4; })) << colourIn(3, yellow);
    EXPECT_EQ(colourIn(3, red), 0);
    SetForegroundWindow(test::handleOf(window));
    test::clickAt(buttonOnScreen(toolsHandle(), 3));
    ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 1; }));
    test::clickAt(buttonOnScreen(toolsHandle(), 1));
    ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 2; }));
    // The separator gone, Bold is first.
    tools->removeSeparator(0);
    test::clickAt(buttonOnScreen(toolsHandle(), 0));
    ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 3; }));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Extra", "Bold on", "Bold"}));
    EXPECT_TRUE(pumpUntil([&] { return colourIn(0, red) >= side * side * 3 / 4; })) << colourIn(0, red);
}

TEST_F(WindowBars, RealInputAToolButtonShowsItsHintOnHover) {
    SetForegroundWindow(test::handleOf(window));
    POINT over = buttonOnScreen(toolsHandle(), 2);
    test::xdotool({"mousemove", std::to_string(over.x), std::to_string(over.y)});
    // The bar has one tooltip window for all its buttons, so being visible is not enough: its text
    // must be Bold's as well.
    auto tooltip = reinterpret_cast<HWND>(SendMessageW(toolsHandle(), TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(tooltip) && test::windowText(tooltip) == L"Bold"; }))
        << pUtf16ToUtf8(test::windowText(tooltip), true);
}

TEST_F(WindowBars, ScreenToolButtonsShowTheirImages) {
    auto red = [](COLORREF pixel) { return GetRValue(pixel) > 180 && GetGValue(pixel) < 60 && GetBValue(pixel) < 60; };
    auto blue = [](COLORREF pixel) { return GetBValue(pixel) > 180 && GetRValue(pixel) < 60 && GetGValue(pixel) < 60; };
    int side = static_cast<int>(scaleToDpi(int64_t{16}));
    // Each image whole, scaled to the bar's image size.
    EXPECT_TRUE(pumpUntil([&] { return colourIn(0, red) >= side * side * 3 / 4; })) << colourIn(0, red);
    EXPECT_TRUE(pumpUntil([&] { return colourIn(2, blue) >= side * side * 3 / 4; })) << colourIn(2, blue);
    EXPECT_EQ(colourIn(2, red), 0);
}

// A removal or an image the system refuses changes nothing: the bar keeps
// its entries, the button its image, the list its images.
decltype(sys::ImageList_ReplaceIcon) keptReplaceIcon = nullptr;

TEST_F(WindowBars, ToolBarChangesTheSystemRefusesAreNotKept) {
    auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(toolsHandle(), TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(list, nullptr);
    auto before = open->image();
    test::spyBehindToolkit(toolsHandle(), [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR) -> LRESULT {
        if (message == TB_DELETEBUTTON) return FALSE;
        return DefSubclassProc(window, message, wParam, lParam);
    });
    EXPECT_EQ(errorOf([&] { tools->remove(open); }), "The system refused to remove a tool button.");
    EXPECT_EQ(errorOf([&] { tools->removeSeparator(1); }), "The system refused to remove a tool button.");
    EXPECT_EQ(tools->fEntries.size(), 4u);
    EXPECT_EQ(SendMessageW(toolsHandle(), TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(open->bar(), tools);
    keptReplaceIcon = sys::ImageList_ReplaceIcon;
    sys::ImageList_ReplaceIcon = [](HIMAGELIST, int, HICON) { return -1; };
    std::string error = errorOf([&] { open->image(imageOf(rgb(230, 230, 0))); });
    sys::ImageList_ReplaceIcon = keptReplaceIcon;
    EXPECT_EQ(error, "The system refused a tool button's image.");
    EXPECT_EQ(open->image(), before);
    TBBUTTON native{};
    SendMessageW(toolsHandle(), TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&native));
    EXPECT_EQ(imageColour(list, native.iBitmap), RGB(220, 0, 0));
}

TEST_F(WindowBars, RefuseWhatTheyCannotTake) {
    struct Refusal {
        std::string name;
        std::function<void()> call;
        std::string error;
    };
    std::vector<Refusal> refusals = {
        {"a button without image", [&] { tools->addButton("None", nullptr); }, "A tool button needs an image."},
        {"a plain button checked", [&] { open->checked(true); }, "Only a toggle tool button can be checked."},
        {"a button's image taken away", [&] { open->image(nullptr); }, "A tool button needs an image."},
        {"another bar's button removed",
         [&] { tools->remove(newToolBar()->addButton("Other", imageOf(rgb(0, 0, 0)))); },
         "The tool button is not on this bar."},
        {"a button removed as a separator", [&] { tools->removeSeparator(0); }, "Tool bar entry 0 is not a separator."},
        {"a separator past the end", [&] { tools->removeSeparator(4); }, "Tool bar entry 4 is not a separator."},
        {"a part past the end", [&] { status->partText(3, "x"); }, "Status bar part 3 does not exist."},
        {"a negative width", [&] { status->addPart("x", -5); }, "A status bar part's width must be 0 or more."},
        {"a bar in two windows", [&] { makeWindow()->statusBar(status); }, "The bar is already in a window."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(errorOf(refusal.call), refusal.error);
    }
    EXPECT_EQ(SendMessageW(toolsHandle(), TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(status->partCount(), 3);
    EXPECT_EQ(status->parentWindow(), window);
    // A button whose bar is gone refuses changes.
    window->dispose();
    EXPECT_EQ(errorOf([&] { save->enabled(true); }), "The tool button's bar is gone.");
}

}  // namespace
}  // namespace orvo

// What the screen shows after the layout changes and after scrolling: every
// window's pixels are what a full redraw of the window would paint, with no
// forced redraw, and every control shows its face. The program runs with the
// toolkit's manifest (common controls 6, whose themed controls ask their
// container for the background under them) and, built again without it,
// with the common controls of version 5.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "button.h"
#include "canvas.h"
#include "checkbox.h"
#include "combo_box.h"
#include "native_container.h"
#include "form_scene.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "list_box.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "progress_bar.h"
#include "radio_button.h"
#include "screen_pixels.h"
#include "slider.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::pumpUntil;
using test::ScreenPixels;
using test::windowRect;

RECT clientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

bool paintPending() { return HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT; }

// Where two pictures of the same area differ, as the test reports it.
std::string differences(const ScreenPixels& actual, const ScreenPixels& expected, HWND window) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.at(x, y) == expected.at(x, y)) continue;
            if (count++ < 5) {
                POINT point{x, y};
                HWND under = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE);
                HWND deepest = under;
                while (deepest) {
                    POINT local = point;
                    MapWindowPoints(window, deepest, &local, 1);
                    HWND next = ChildWindowFromPointEx(deepest, local, CWP_SKIPINVISIBLE);
                    if (!next || next == deepest) break;
                    deepest = next;
                }
                std::wstring name = deepest ? test::className(deepest) : L"?";
                first << " (" << x << ", " << y << ") shows " << std::hex << actual.at(x, y) << " for "
                      << expected.at(x, y) << std::dec << " in a window of class "
                      << std::string(name.begin(), name.end()) << ";";
            }
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ:" + first.str();
}

bool samePicture(const ScreenPixels& a, const ScreenPixels& b) { return differences(a, b, nullptr).empty(); }

class Painting : public test::NativeWindowTest {
protected:
    // The client area once every paint has run and the screen has caught up.
    ScreenPixels settledPicture(HWND window) {
        ScreenPixels picture(clientOnScreen(window));
        bool settled = pumpUntil([&] {
            if (paintPending()) return false;
            ScreenPixels next(clientOnScreen(window));
            bool same = samePicture(next, picture);
            picture = next;
            return same;
        });
        EXPECT_TRUE(settled) << "the window kept changing";
        return picture;
    }

    // The client area as a full redraw of every window in it paints it.
    ScreenPixels redrawnPicture(HWND window) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return settledPicture(window);
    }

    void expectAsRedrawn(HWND window) {
        ScreenPixels shown = settledPicture(window);
        ScreenPixels redrawn = redrawnPicture(window);
        EXPECT_EQ(differences(shown, redrawn, window), "");
    }
};

// The form, with its list of names scrolling inside it.
class FormPainting : public Painting {
protected:
    void SetUp() override {
        window = makeWindow();
        window->width(600);
        window->height(440);
        form = test::buildFormScene(*window, 60, 200);
        window->show();
        settledPicture(test::handleOf(window));
    }

public:
    std::shared_ptr<Window> window;
    test::FormScene form;
};

struct LayoutChange {
    const char* name;
    std::function<void(FormPainting&)> apply;
};

const LayoutChange layoutChanges[] = {
    {"a label grows a line", [](FormPainting& form) { form.form.firstLabel->text("Full\nname"); }},
    {"the window narrows", [](FormPainting& form) { form.window->width(520); }},
    {"the window widens", [](FormPainting& form) { form.window->width(680); }},
    {"the window grows taller", [](FormPainting& form) { form.window->height(500); }},
    {"the window grows shorter", [](FormPainting& form) { form.window->height(400); }},
    {"the frame's title grows a line", [](FormPainting& form) { form.form.details->frame()->text("Contact\ndetails"); }},
};

TEST_F(FormPainting, EveryLayoutChangeLeavesEveryControlAndFrameEdgeDrawn) {
    for (const auto& change : layoutChanges) {
        SCOPED_TRACE(change.name);
        change.apply(*this);
        expectAsRedrawn(test::handleOf(window));
    }
}

// What the user sees while dragging the window's corner: the system's sizing
// loop runs in this thread, lays the form out at each step and paints it. A
// timer, which that loop dispatches like any message, compares what shows
// between two steps with a full redraw.
class LiveResize {
public:
    explicit LiveResize(HWND window) : fWindow(window) { current = this; }
    ~LiveResize() { current = nullptr; }

    // The next look comes a whole interval after this one ends: a look that
    // takes about as long as the interval would otherwise find the timer
    // due again at once, and the sizing loop, which reads the pointer only
    // when nothing else is waiting, would never see the drag go on.
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        if (current && GetCapture()) current->compareFrame();
        SetTimer(nullptr, timer, interval, &LiveResize::onTimer);
    }

    static constexpr UINT interval = 150;

    int frames = 0;
    std::vector<std::string> mismatches;

private:
    // The paints and the toolkit's posted messages waiting now; no input,
    // which is the drag's next step.
    static void handlePaints() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The client area once the screen shows two equal copies in a row.
    ScreenPixels stablePicture() {
        ScreenPixels picture(clientOnScreen(fWindow));
        for (int tries = 0; tries < 50; ++tries) {
            Sleep(20);
            ScreenPixels next(clientOnScreen(fWindow));
            if (samePicture(next, picture)) break;
            picture = next;
        }
        return picture;
    }

    void compareFrame() {
        handlePaints();
        ScreenPixels shown = stablePicture();
        RedrawWindow(fWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        handlePaints();
        ScreenPixels redrawn = stablePicture();
        ++frames;
        if (shown.width() != redrawn.width() || shown.height() != redrawn.height()) return;
        std::string difference = differences(shown, redrawn, fWindow);
        if (!difference.empty()) mismatches.push_back(difference);
    }

    static inline LiveResize* current = nullptr;
    HWND fWindow;
};

TEST_F(FormPainting, RealInputEveryFrameOfALiveResizeLooksAsAFullRedraw) {
    HWND handle = test::handleOf(window);
    SetForegroundWindow(handle);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == handle; }));
    RECT outer{};
    GetWindowRect(handle, &outer);
    int x = outer.right - 2;
    int y = outer.bottom - 2;
    LiveResize resize(handle);
    UINT_PTR timer = SetTimer(nullptr, 0, LiveResize::interval, &LiveResize::onTimer);
    std::atomic<bool> driven = false;
    std::string failure;
    // The press starts the sizing loop, which runs until the release; each
    // step waits for the timer to look at the frame before it.
    std::thread driver([&] {
        try {
            test::xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
            for (int step = 1; step <= 6; ++step) {
                int dx = step <= 3 ? -40 * step : -120 + 30 * (step - 3);
                int dy = step <= 3 ? -25 * step : -75 + 40 * (step - 3);
                test::xdotool({"mousemove", std::to_string(x + dx), std::to_string(y + dy)});
                Sleep(400);
            }
            test::xdotool({"mouseup", "1"});
        } catch (const std::exception& error) {
            failure = error.what();
        }
        driven = true;
    });
    bool ended = pumpUntil([&] { return driven.load(); }, std::chrono::seconds(30));
    driver.join();
    KillTimer(nullptr, timer);
    ASSERT_TRUE(ended);
    ASSERT_EQ(failure, "");
    EXPECT_GE(resize.frames, 3) << "the drag was not seen";
    EXPECT_EQ(resize.mismatches, std::vector<std::string>{});
    expectAsRedrawn(handle);
}

// The bar of a framed container lies inside the frame's border, so the
// border's two etched lines show on both sides. (Which of the two lies
// outside on the right differs between the common controls 5 and 6.)
TEST_F(FormPainting, AFramedContainersScrollBarLiesInsideTheFrame) {
    auto names = std::static_pointer_cast<Container>(form.names);
    ASSERT_TRUE(names->fYScrollEnabled);
    ScreenPixels shown = settledPicture(test::handleOf(window));
    RECT frame = windowRect(test::handleOf(names->frame()));
    MapWindowPoints(GetParent(test::handleOf(names->frame())), test::handleOf(window), reinterpret_cast<POINT*>(&frame), 2);
    int middle = (frame.top + frame.bottom) / 2;
    std::set<COLORREF> leftEdge{shown.at(frame.left, middle), shown.at(frame.left + 1, middle)};
    std::set<COLORREF> rightEdge{shown.at(frame.right - 2, middle), shown.at(frame.right - 1, middle)};
    EXPECT_EQ(leftEdge.size(), 2u);
    EXPECT_EQ(rightEdge, leftEdge);
}

// Scrolled past the first screenful, the container's background still fills
// what shows of its content area around the children.
TEST_F(Painting, AScrolledContainerFillsWhatScrollingShows) {
    auto window = makeWindow();
    auto column = std::static_pointer_cast<Container>(newLayoutContainer(Layout_Vertical));
    column->backgroundColor(rgb(10, 200, 30));
    column->width(160);
    column->height(120);
    auto tall = newControl();
    tall->width(20);
    tall->height(600);
    column->add(tall);
    window->add(column);
    window->show();
    settledPicture(test::handleOf(window));
    column->yScrollPos(480);
    ScreenPixels shown = settledPicture(test::handleOf(window));
    RECT inside = windowRect(test::windowsOf(column).fScrollWndHandle);
    EXPECT_EQ(shown.at(inside.left + 80, inside.top + 60), RGB(10, 200, 30));
    EXPECT_EQ(differences(shown, redrawnPicture(test::handleOf(window)), test::handleOf(window)), "");
}

// The common controls the program runs with: version 6 answers the ideal
// size of a button, version 5 does not know the message.
TEST_F(Painting, TheProgramRunsWithTheCommonControlsOfItsManifest) {
    auto window = makeWindow();
    auto button = newButton("Ideal");
    window->add(button);
    SIZE ideal{};
    bool answered = SendMessageW(test::handleOf(button), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) != FALSE;
#ifdef ORVO_TEST_WITHOUT_MANIFEST
    EXPECT_FALSE(answered) << "common controls 5 expected";
#else
    EXPECT_TRUE(answered) << "common controls 6 expected";
#endif
}

// How often each colour occurs in a control's rectangle on screen.
std::map<COLORREF, int> coloursIn(const ScreenPixels& picture, const RECT& area) {
    std::map<COLORREF, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) ++counts[picture.at(x, y)];
    return counts;
}

// A control's rectangle in the window's client coordinates.
RECT placeInWindow(HWND window, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

struct FaceCase {
    const char* name;
    std::function<std::shared_ptr<Control>()> make;
};

const FaceCase faceCases[] = {
    {"button", [] { return newButton("Press me"); }},
    {"check box", [] { return newCheckbox("Check me"); }},
    {"checked check box",
     [] {
         auto box = newCheckbox("Checked");
         box->checked(true);
         return box;
     }},
    {"radio button", [] { return newRadioButton("Pick me"); }},
    {"label", [] { return newLabel("A label"); }},
    {"text box", [] { return newTextBox("Some text"); }},
    {"slider", [] { return newSlider(); }},
    {"combo box",
     [] {
         auto box = newComboBox();
         box->addItem("First choice");
         box->selectedIndex(0);
         return box;
     }},
    {"list box",
     [] {
         auto list = newListBox();
         list->addItems({"One", "Two", "Three"});
         return list;
     }},
    {"progress bar",
     [] {
         auto bar = newProgressBar();
         bar->value(0.5);
         return bar;
     }},
    {"framed column",
     [] {
         auto column = newLayoutContainer(Layout_Vertical);
         column->frame(newFrame("Framed"));
         column->add(newCheckbox("Inside a frame"));
         return column;
     }},
};

// Every kind of control on a coloured container: each shows more than one
// colour (a face, not a solid block nor nothing), is not mostly black, and
// the window looks as a full redraw paints it.
TEST_F(Painting, EveryControlShowsItsFaceOnItsContainer) {
    auto window = makeWindow();
    window->width(420);
    window->height(760);
    auto column = newLayoutContainer(Layout_Vertical);
    column->backgroundColor(rgb(250, 240, 200));
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    std::vector<std::shared_ptr<Control>> controls;
    for (const auto& face : faceCases) {
        controls.push_back(face.make());
        controls.back()->widthMode(WidthMode_Fill);
        column->add(controls.back());
    }
    window->add(column);
    window->show();
    ScreenPixels shown = settledPicture(test::handleOf(window));
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(faceCases[i].name);
        auto native = std::dynamic_pointer_cast<Control>(controls[i]);
        ASSERT_TRUE(native);
        RECT place = placeInWindow(test::handleOf(window), test::handleOf(native));
        ASSERT_LE(place.bottom, shown.height()) << "the window is too small for the test";
        std::map<COLORREF, int> colours = coloursIn(shown, place);
        int pixels = 0;
        for (const auto& [colour, count] : colours) pixels += count;
        EXPECT_GE(colours.size(), 2u) << "a solid block";
        EXPECT_LT(colours[RGB(0, 0, 0)] * 2, pixels) << "mostly black";
    }
    EXPECT_EQ(differences(shown, redrawnPicture(test::handleOf(window)), test::handleOf(window)), "");
}

// A column of buttons, a framed column, a self-drawn control and a text box,
// taller and wider than the window, so that it scrolls both ways.
class ScrollPainting : public Painting {
protected:
    void SetUp() override {
        window = makeWindow();
        window->width(260);
        window->height(240);
        column = std::static_pointer_cast<Container>(newLayoutContainer(Layout_Vertical));
        column->widthMode(WidthMode_Fill);
        column->heightMode(HeightMode_Fill);
        for (int i = 1; i <= 12; ++i) column->add(newButton("Button " + std::to_string(i)));
        auto framed = newLayoutContainer(Layout_Vertical);
        framed->frame(newFrame("Framed"));
        framed->add(newCheckbox("A check box in a frame"));
        framed->add(newRadioButton("A radio button"));
        column->add(framed);
        auto drawn = newControl();
        drawn->width(400);
        drawn->height(60);
        drawn->onDraw([](DrawEvent& event) {
            auto canvas = event.control->canvas();
            canvas->areaColor(rgb(30, 90, 200));
            canvas->fill();
            canvas->textColor(rgb(255, 255, 255));
            canvas->drawText("Drawn by the program", 4, 4);
        });
        column->add(drawn);
        column->add(newTextBox("A text box at the end"));
        window->add(column);
        window->show();
        settledPicture(test::handleOf(window));
        ASSERT_TRUE(column->fYScrollEnabled);
        ASSERT_TRUE(column->fXScrollEnabled);
    }

public:
    POINT middleOnScreen() {
        RECT client = clientOnScreen(test::handleOf(window));
        return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    }

    // Three notches at once, as a quick turn of the wheel sends them.
    void turnWheel(const char* button, bool sideways) {
        POINT middle = middleOnScreen();
        std::vector<std::string> arguments{"mousemove", std::to_string(middle.x), std::to_string(middle.y)};
        if (sideways) arguments.insert(arguments.end(), {"keydown", "shift"});
        arguments.insert(arguments.end(), {"click", "--repeat", "3", "--delay", "1", button});
        if (sideways) arguments.insert(arguments.end(), {"keyup", "shift"});
        test::xdotool(arguments);
    }

    // A real drag of the vertical bar's thumb, 40 pixels down.
    void dragThumb() {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof(bar);
        ASSERT_TRUE(GetScrollBarInfo(test::windowsOf(column).fScrollWndHandle, OBJID_VSCROLL, &bar));
        int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
        int y = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
        test::xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1", "mousemove",
                       std::to_string(x), std::to_string(y + 20), "mousemove", std::to_string(x),
                       std::to_string(y + 40), "mouseup", "1"});
    }

    void sendScroll(bool horizontal, WORD request) {
        SendMessageW(test::windowsOf(column).fScrollWndHandle, horizontal ? WM_HSCROLL : WM_VSCROLL, request, 0);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Container> column;
};

struct ScrollCase {
    const char* name;
    std::function<void(ScrollPainting&)> scroll;
    bool horizontal;
};

const ScrollCase scrollCases[] = {
    {"the wheel towards the user", [](ScrollPainting& test) { test.turnWheel("5", false); }, false},
    {"the wheel away from the user", [](ScrollPainting& test) { test.turnWheel("4", false); }, false},
    {"the bar's down arrow", [](ScrollPainting& test) { test.sendScroll(false, SB_LINEDOWN); }, false},
    {"a page down", [](ScrollPainting& test) { test.sendScroll(false, SB_PAGEDOWN); }, false},
    {"the thumb dragged", [](ScrollPainting& test) { test.dragThumb(); }, false},
    {"the program's position", [](ScrollPainting& test) { test.column->yScrollPos(70); }, false},
    {"the end", [](ScrollPainting& test) { test.sendScroll(false, SB_BOTTOM); }, false},
    {"sideways with Shift and the wheel", [](ScrollPainting& test) { test.turnWheel("5", true); }, true},
    {"the bar's right arrow", [](ScrollPainting& test) { test.sendScroll(true, SB_LINERIGHT); }, true},
    {"a page right", [](ScrollPainting& test) { test.sendScroll(true, SB_PAGERIGHT); }, true},
    {"the program's sideways position", [](ScrollPainting& test) { test.column->xScrollPos(30); }, true},
    {"back to the start", [](ScrollPainting& test) { test.column->xScrollPos(0); test.column->yScrollPos(0); },
     false},
};

// Each scroll, in turn, leaves nothing painted where it was before.
TEST_F(ScrollPainting, EveryKindOfScrollLooksAsAFullRedraw) {
    for (const auto& c : scrollCases) {
        SCOPED_TRACE(c.name);
        int64_t before = c.horizontal ? column->xScrollPos() : column->yScrollPos();
        c.scroll(*this);
        auto position = [&] { return c.horizontal ? column->xScrollPos() : column->yScrollPos(); };
        if (std::string(c.name) != "back to the start") {
            ASSERT_TRUE(pumpUntil([&] { return position() != before; })) << "did not scroll";
        }
        expectAsRedrawn(test::handleOf(window));
    }
}

}  // namespace
}  // namespace orvo

// Pointer moves, enter and leave, the wheel, key releases and cursor shapes,
// all from real input through the X server or the system's input queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "layout_container.h"
#include "list_box.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::pumpUntil;

// Moves the real pointer to a screen point.
void pointAt(POINT screen) { test::xdotool({"mousemove", std::to_string(screen.x), std::to_string(screen.y)}); }

POINT onScreen(HWND handle, int x, int y) {
    POINT point{x, y};
    ClientToScreen(handle, &point);
    return point;
}

std::string describe(const char* what, const MouseMoveEvent& event) {
    return std::string(event.control ? "control " : "window ") + what + " " + std::to_string(event.x) + "," +
           std::to_string(event.y);
}

// A shown, active window whose content is a self-drawn control smaller
// than the client area, so that both own part of it.
class RealInputTest : public test::NativeWindowTest {
protected:
    void SetUp() override {
        // Where the window, centred, will not be: it starts without the pointer.
        pointAt(POINT{1, 1});
        window = makeWindow();
        control->width(120);
        control->height(80);
        window->add(control);
        window->show();
        SetForegroundWindow(test::handleOf(window));
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == test::handleOf(window); }));
        ASSERT_EQ(GetAncestor(WindowFromPoint(onScreen(test::handleOf(control), 5, 5)), GA_ROOT), test::handleOf(window))
            << "another window is in the way";
    }

    void record(Control& target) {
        target.onMouseEnter([this](MouseMoveEvent& event) { seen.push_back(describe("enter", event)); });
        target.onMouseMove([this](MouseMoveEvent& event) { seen.push_back(describe("move", event)); });
        target.onMouseLeave([this](MouseMoveEvent& event) { seen.push_back(describe("leave", event)); });
    }

    void record(Window& target) {
        target.onMouseEnter([this](MouseMoveEvent& event) { seen.push_back(describe("enter", event)); });
        target.onMouseMove([this](MouseMoveEvent& event) { seen.push_back(describe("move", event)); });
        target.onMouseLeave([this](MouseMoveEvent& event) { seen.push_back(describe("leave", event)); });
    }

    // Waits until the events seen end with the expected ones.
    bool waitForEvents(const std::vector<std::string>& expected) {
        return pumpUntil([&] { return seen.size() >= expected.size(); }) && seen == expected;
    }

    // A point of the screen outside the window.
    POINT outside() {
        RECT outer{};
        GetWindowRect(test::handleOf(window), &outer);
        return POINT{outer.left - 40, outer.top - 40};
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Control> control = newControl();
    std::vector<std::string> seen;
};

using MouseTracking = RealInputTest;

TEST_F(MouseTracking, RealInputEnterMovesAndLeaveInClientCoordinates) {
    record(*control);
    record(*window);

    pointAt(onScreen(test::handleOf(control), 10, 15));
    ASSERT_TRUE(waitForEvents({"control enter 10,15", "control move 10,15"})) << testing::PrintToString(seen);
    seen.clear();
    pointAt(onScreen(test::handleOf(control), 30, 20));
    ASSERT_TRUE(waitForEvents({"control move 30,20"})) << testing::PrintToString(seen);

    // Over the window's own part of the client area, beside the control.
    seen.clear();
    pointAt(onScreen(test::handleOf(window), 300, 200));
    ASSERT_TRUE(waitForEvents({"control leave 30,20", "window enter 300,200", "window move 300,200"}))
        << testing::PrintToString(seen);

    seen.clear();
    pointAt(outside());
    ASSERT_TRUE(waitForEvents({"window leave 300,200"})) << testing::PrintToString(seen);

    // Enter again, after the leave.
    seen.clear();
    pointAt(onScreen(test::handleOf(control), 7, 8));
    ASSERT_TRUE(waitForEvents({"control enter 7,8", "control move 7,8"})) << testing::PrintToString(seen);
    seen.clear();
    pointAt(outside());
    ASSERT_TRUE(waitForEvents({"control leave 7,8"})) << testing::PrintToString(seen);
}

// A press on a self-drawn control holds the mouse until the release, as
// the system's controls do: a drag that leaves the window still ends on the
// control (a release outside is no click), and the mouse is free again.
using MouseCapture = RealInputTest;

TEST_F(MouseCapture, RealInputADragOutOfTheWindowEndsOnTheControlPressed) {
    std::vector<std::string> events;
    auto point = [](const char* what, const MouseEvent& event) {
        return std::string(what) + " " + std::to_string(event.x) + "," + std::to_string(event.y);
    };
    control->onMouseButtonDown([&](MouseEvent& event) { events.push_back(point("down", event)); });
    control->onMouseButtonUp([&](MouseEvent& event) { events.push_back(point("up", event)); });
    control->onClick([&](ClickEvent&) { events.push_back("click"); });
    POINT start = onScreen(test::handleOf(control), 10, 12);
    POINT away = outside();
    POINT awayInControl = away;
    ScreenToClient(test::handleOf(control), &awayInControl);
    test::xdotool({"mousemove", std::to_string(start.x), std::to_string(start.y), "mousedown", "1", "mousemove",
                   std::to_string(away.x), std::to_string(away.y), "mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; })) << testing::PrintToString(events);
    app.processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"down 10,12", "up " + std::to_string(awayInControl.x) + "," +
                                                                   std::to_string(awayInControl.y)}));
    EXPECT_EQ(GetCapture(), nullptr) << "the mouse is free again";
    // The next press and release inside make a click of their own.
    events.clear();
    test::xdotool({"mousemove", std::to_string(start.x), std::to_string(start.y), "click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 3; })) << testing::PrintToString(events);
    EXPECT_EQ(events, (std::vector<std::string>{"down 10,12", "up 10,12", "click"}));
}

// A self-drawn control draws its scrolled content itself, and its mouse
// events say where the pointer is on what shows: a press at the visible
// top-left corner is at 0,0 whatever the scroll positions; the program adds
// them for a place in its content.
TEST_F(MouseCapture, RealInputPositionsOnAScrolledSelfDrawnControlAreWhereItShows) {
    control->scrollableWidth(500);
    control->scrollableHeight(400);
    control->xScrollPos(60);
    control->yScrollPos(150);
    ASSERT_EQ(control->xScrollPos(), 60);
    ASSERT_EQ(control->yScrollPos(), 150);
    SCROLLINFO bar{sizeof bar, SIF_POS};
    ASSERT_TRUE(GetScrollInfo(test::handleOf(control), SB_VERT, &bar));
    ASSERT_EQ(bar.nPos, 150) << "the system's bar shows the position";
    std::vector<std::string> buttons, moves;
    auto point = [](const char* what, int64_t x, int64_t y) {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    };
    control->onMouseButtonDown([&](MouseEvent& event) { buttons.push_back(point("down", event.x, event.y)); });
    control->onMouseButtonUp([&](MouseEvent& event) { buttons.push_back(point("up", event.x, event.y)); });
    control->onMouseMove([&](MouseMoveEvent& event) { moves.push_back(point("move", event.x, event.y)); });
    POINT press = onScreen(test::handleOf(control), 10, 12);
    test::xdotool({"mousemove", std::to_string(press.x), std::to_string(press.y), "click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return buttons.size() >= 2; })) << testing::PrintToString(buttons);
    app.processEvents();
    EXPECT_EQ(buttons, (std::vector<std::string>{"down 10,12", "up 10,12"}));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves, std::vector<std::string>(moves.size(), "move 10,12"));
}

// The wheel over a control inside a scrolled container: the control hears
// of it first, and a handled turn scrolls nothing.
class WheelEvents : public RealInputTest {
protected:
    void SetUp() override {
        RealInputTest::SetUp();
        viewport->padding(0);
        viewport->width(200);
        viewport->height(100);
        inside->width(150);
        inside->height(400);
        viewport->add(inside);
        window->control(viewport);
        triggerRelayout(*window);
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(inside)) != FALSE; }));
        ASSERT_TRUE(viewport->fYScrollEnabled);
        UINT lines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        step = static_cast<int64_t>(lines) * 15;
        SetFocus(test::handleOf(window));
    }

    std::shared_ptr<LayoutContainer> viewport = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<Control> inside = newControl();
    int64_t step = 45;
};

TEST_F(WheelEvents, RealInputWheelRaisesTheDeltaAndHandledStopsTheScrolling) {
    struct Case {
        const char* button;  // 4 turns the wheel away from the user, 5 towards
        bool handled;
        int64_t delta;
        int64_t startPosition;
        int64_t scrolledBy;
    };
    const std::vector<Case> cases{
        {"5", false, -WHEEL_DELTA, 0, step},
        {"4", false, WHEEL_DELTA, 2 * step, -step},
        {"5", true, -WHEEL_DELTA, 0, 0},
        {"4", true, WHEEL_DELTA, 2 * step, 0},
    };
    std::vector<MouseWheelEvent> events;
    bool handle = false;
    inside->onMouseWheel([&](MouseWheelEvent& event) {
        events.push_back(event);
        event.handled = handle;
    });
    int x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("button ") + c.button + (c.handled ? ", handled" : ""));
        handle = c.handled;
        events.clear();
        viewport->yScrollPos(c.startPosition);
        ASSERT_EQ(viewport->yScrollPos(), c.startPosition);
        // 40 pixels into what the viewport shows of the control, at a new
        // place each time.
        int64_t y = c.startPosition + 40;
        POINT point = onScreen(test::handleOf(inside), ++x, static_cast<int>(y));
        test::xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", c.button});
        ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
        // Whatever scrolling follows comes from the same message.
        app.processEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].control, inside);
        EXPECT_EQ(events[0].window, nullptr);
        EXPECT_EQ(events[0].delta, c.delta);
        EXPECT_FALSE(events[0].horizontal);
        EXPECT_EQ(events[0].x, x);
        EXPECT_EQ(events[0].y, y);
        EXPECT_EQ(viewport->yScrollPos(), c.startPosition + c.scrolledBy);
    }
}

// The wheel over a list box in a scrolled container scrolls the list, as
// in any program; once the list is at its end that way, the container.
TEST_F(WheelEvents, RealInputTheWheelScrollsAListBoxThenItsContainer) {
    auto list = newListBox();
    for (int i = 0; i < 60; ++i) list->addItem("Item " + std::to_string(i));
    list->heightMode(HeightMode_Static);
    list->height(60);
    viewport->add(list);
    triggerRelayout(*window);
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(list)) != FALSE; }));
    HWND listHandle = test::handleOf(list);
    auto topIndex = [&] { return SendMessageW(listHandle, LB_GETTOPINDEX, 0, 0); };
    auto turnOverList = [&](const char* button) {
        RECT onScreen{};
        GetWindowRect(listHandle, &onScreen);
        int x = (onScreen.left + onScreen.right) / 2;
        int y = (onScreen.top + onScreen.bottom) / 2;
        test::xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", button});
    };
    viewport->yScrollPos(0);
    // The list is below the self-drawn control: scroll it into view first.
    viewport->yScrollPos(inside->height());
    int64_t viewportAtList = viewport->yScrollPos();
    ASSERT_EQ(topIndex(), 0);

    turnOverList("5");
    ASSERT_TRUE(pumpUntil([&] { return topIndex() > 0; })) << "the list scrolls";
    app.processEvents();
    EXPECT_EQ(viewport->yScrollPos(), viewportAtList) << "the container stays";

    // At its top, turning the wheel away scrolls the container up.
    SendMessageW(listHandle, LB_SETTOPINDEX, 0, 0);
    turnOverList("4");
    ASSERT_TRUE(pumpUntil([&] { return viewport->yScrollPos() < viewportAtList; }))
        << "at its end, the container scrolls";
    EXPECT_EQ(topIndex(), 0);
}

// Key releases go to the window, then to the focused control unless the
// window handled them.
using KeyUpEvents = RealInputTest;

TEST_F(KeyUpEvents, RealInputKeyUpReachesTheWindowThenTheFocusedControl) {
    struct Case {
        test::KeyStroke stroke;
        Key key;
        bool windowHandles;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {test::keyA, Key_A, false, {"window up A", "control up A"}},
        {test::keySpace, Key_Space, false, {"window up Space", "control up Space"}},
        {test::keyB, Key_B, true, {"window up B"}},
    };
    bool windowHandles = false;
    int downs = 0;
    window->onKeyUp([&](KeyboardEvent& event) {
        EXPECT_EQ(event.window, window);
        EXPECT_EQ(event.control, nullptr);
        seen.push_back("window up " + std::string(name(event.key)).substr(4));
        event.handled = windowHandles;
    });
    control->onKeyDown([&](KeyboardEvent&) { ++downs; });
    control->onKeyUp([&](KeyboardEvent& event) {
        EXPECT_EQ(event.control, control);
        EXPECT_EQ(event.window, nullptr);
        EXPECT_EQ(event.unicode, 0);
        seen.push_back("control up " + std::string(name(event.key)).substr(4));
    });
    control->focus();
    ASSERT_EQ(GetFocus(), test::handleOf(control));
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.key));
        seen.clear();
        downs = 0;
        windowHandles = c.windowHandles;
        test::typeKeys({c.stroke});
        // The key-down arrives first: waiting for it and then for the
        // release proves the release came from the same real key.
        ASSERT_TRUE(pumpUntil([&] { return downs == 1 && seen.size() >= c.expected.size(); }));
        app.processEvents();
        EXPECT_EQ(seen, c.expected);
    }
}

// The cursor shown over a control, read back from the system after the
// real pointer came over it from a control with another shape.
using Cursors = RealInputTest;

HCURSOR systemCursor(LPCSTR name) { return LoadCursorA(nullptr, name); }

TEST_F(Cursors, RealInputPointerOverAControlShowsItsCursor) {
    // The fixture's control is the window's content, which no container
    // may take: a row of two new ones replaces it.
    control = newControl();
    control->width(120);
    control->height(80);
    auto away = newControl();
    auto row = newLayoutContainer(Layout_Horizontal);
    row->add(control);
    row->add(away);
    away->width(80);
    away->height(80);
    away->cursor(Cursor_NotAllowed);
    window->control(row);
    triggerRelayout(*window);
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(away)) != FALSE; }));
    auto classCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(test::handleOf(control), GCLP_HCURSOR));
    ASSERT_NE(classCursor, nullptr);
    ASSERT_NE(classCursor, systemCursor(IDC_NO));

    struct Case {
        Cursor cursor;
        HCURSOR shown;
    };
    const std::vector<Case> cases{
        {Cursor_Hand, systemCursor(IDC_HAND)},
        {Cursor_Default, classCursor},
        {Cursor_Arrow, systemCursor(IDC_ARROW)},
        {Cursor_IBeam, systemCursor(IDC_IBEAM)},
        {Cursor_Wait, systemCursor(IDC_WAIT)},
        {Cursor_Cross, systemCursor(IDC_CROSS)},
        {Cursor_ResizeHorizontal, systemCursor(IDC_SIZEWE)},
        {Cursor_ResizeVertical, systemCursor(IDC_SIZENS)},
        {Cursor_ResizeAll, systemCursor(IDC_SIZEALL)},
    };
    int y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.cursor));
        control->cursor(c.cursor);
        EXPECT_EQ(control->cursor(), c.cursor);
        ++y;
        pointAt(onScreen(test::handleOf(away), 20, y));
        ASSERT_TRUE(pumpUntil([&] { return GetCursor() == systemCursor(IDC_NO); }));
        pointAt(onScreen(test::handleOf(control), 20, y));
        EXPECT_TRUE(pumpUntil([&] { return GetCursor() == c.shown; }));
    }

    // Changed while the pointer rests on the control: shown at once.
    control->cursor(Cursor_Wait);
    EXPECT_EQ(GetCursor(), systemCursor(IDC_WAIT));
}

}  // namespace
}  // namespace orvo

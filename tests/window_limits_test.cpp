/*
 * Checks that a window's smallest and largest size hold whichever way its size is changed: by the
 * outer size setters, by the client size setters, by a new limit and by a user's drag. Each test
 * starts from a shown window and compares the size the model reports with the one the system
 * reports, so that neither can drift from the other. Limits are outer sizes, and 0 means no limit.
 * The drag test drives the mouse from a second thread, because the system's sizing loop holds the
 * thread that owns the window.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "menu.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

SIZE outerSize(HWND handle) {
    RECT rect{};
    GetWindowRect(handle, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// A client rectangle starts at 0, 0, so its right and bottom are the width and height.
SIZE clientSize(HWND handle) {
    RECT rect{};
    GetClientRect(handle, &rect);
    return {rect.right, rect.bottom};
}

class WindowLimits : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        window->show();
    }

    // The model's outer size and the native window's, as "w x h" each.
    std::string sizes() {
        SIZE native = outerSize(test::handleOf(window));
        return std::to_string(window->width()) + "x" + std::to_string(window->height()) + " / " +
               std::to_string(native.cx) + "x" + std::to_string(native.cy);
    }

    std::shared_ptr<Window> window;
};

TEST_F(WindowLimits, KeepTheSizeSettersWithin) {
    // The current size lies within these limits on the way or is brought there; the cases below
    // set both dimensions anew each time.
    window->minWidth(300);
    window->minHeight(200);
    window->maxWidth(800);
    window->maxHeight(600);
    struct Case {
        int64_t width, height;
        const char* expected;
    };
    // Each dimension is held on its own. In the last case the width 0 is raised to 300, while the
    // height 600 equals its maximum and passes unchanged.
    for (const auto& c : std::vector<Case>{{100, 100, "300x200 / 300x200"},
                                           {1000, 900, "800x600 / 800x600"},
                                           {500, 400, "500x400 / 500x400"},
                                           {0, 600, "300x600 / 300x600"}}) {
        window->width(c.width);
        window->height(c.height);
        EXPECT_EQ(sizes(), c.expected) << c.width << "x" << c.height;
    }
}

TEST_F(WindowLimits, ApplyToTheWindowAtOnceAndZeroLiftsThem) {
    window->width(640);
    window->height(480);
    // The minimum of 700 widens the window from 640 at once, and the maximum of 400 lowers it from
    // 480, without a call to a size setter.
    window->minWidth(700);
    window->maxHeight(400);
    EXPECT_EQ(sizes(), "700x400 / 700x400");
    // With both limits lifted, 200 and 450 are taken as given, though each would have broken the
    // earlier limit.
    window->minWidth(0);
    window->maxHeight(0);
    window->width(200);
    window->height(450);
    EXPECT_EQ(sizes(), "200x450 / 200x450");
}

TEST_F(WindowLimits, RefuseWhatCannotHoldAndChangeNothing) {
    window->minWidth(300);
    window->maxHeight(600);
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string error;
    };
    // The values lie just past the border: 299 against a minimum of 300, 601 against a maximum of
    // 600, and 2 to the power of 31, one more than the greatest signed 32-bit number.
    std::vector<Case> cases{
        {"a negative minimum", [&] { window->minHeight(-1); }, "A window's size limit cannot be negative: -1."},
        {"a negative maximum", [&] { window->maxWidth(-5); }, "A window's size limit cannot be negative: -5."},
        {"a maximum below the minimum", [&] { window->maxWidth(299); },
         "The minimum size 300 is above the maximum size 299."},
        {"a minimum above the maximum", [&] { window->minHeight(601); },
         "The minimum size 601 is above the maximum size 600."},
        {"a limit past 32 bits", [&] { window->minWidth(int64_t{1} << 31); },
         "Value 2147483648 is out of the signed 32-bit range."},
        {"a client size past 32 bits", [&] { window->clientWidth(int64_t{1} << 32); },
         "Value 4294967296 is out of the signed 32-bit range."},
    };
    std::string before = sizes();
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.operation), c.error) << c.what;
        // The limits are read back after each refusal, so that a value stored before its check
        // would show up with the case that caused it.
        EXPECT_EQ(window->minWidth(), 300) << c.what;
        EXPECT_EQ(window->minHeight(), 0) << c.what;
        EXPECT_EQ(window->maxWidth(), 0) << c.what;
        EXPECT_EQ(window->maxHeight(), 600) << c.what;
        EXPECT_EQ(sizes(), before) << c.what;
    }
    window->dispose();
    EXPECT_EQ(errorOf([&] { window->minWidth(10); }), "The window has been disposed.");
    // After dispose the setter refuses, but the getter still answers with the last value.
    EXPECT_EQ(window->minWidth(), 300);
}

TEST_F(WindowLimits, ClientSizeSettersAllowForFrameAndMenuBar) {
    // The same window goes through both rounds. The second adds a menu bar, which takes room from
    // the client area, so the outer height must grow to give the same 250 again.
    for (bool withMenu : {false, true}) {
        SCOPED_TRACE(withMenu ? "with a menu bar" : "without one");
        if (withMenu) {
            auto bar = newMenu();
            bar->addMenu("&File");
            window->menuBar(bar);
        }
        window->clientWidth(400);
        window->clientHeight(250);
        SIZE client = clientSize(test::handleOf(window));
        EXPECT_EQ(client.cx, 400);
        EXPECT_EQ(client.cy, 250);
        EXPECT_EQ(window->clientWidth(), 400);
        EXPECT_EQ(window->clientHeight(), 250);
    }
    // The limits are outer sizes, and hold for the client setters too.
    window->maxWidth(300);
    // A client width of 400 would need an outer width above 300, so the outer width stops at 300.
    window->clientWidth(400);
    EXPECT_EQ(outerSize(test::handleOf(window)).cx, 300);
}

// The user's drag of the bottom right corner, from outside the process,
// past the limits both ways.
TEST_F(WindowLimits, RealInputDragStopsAtTheLimits) {
    window->width(500);
    window->height(400);
    window->minWidth(300);
    window->minHeight(250);
    window->maxWidth(700);
    window->maxHeight(550);
    HWND handle = test::handleOf(window);
    SetForegroundWindow(handle);
    ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == handle; }));
    // Wine's sizing loop stops one pixel short of the maximum: the size
    // reached is within the limit and at most that pixel from it.
    struct Case {
        // The pointer's way, the size to be reached, and how many pixels short of it the window
        // may stop.
        int dx, dy;
        int64_t width, height;
        int64_t shortBy;
    };
    // The first drag asks for 100 x 0 and is held at 300 x 250. The second starts from there, asks
    // for 900 x 850 and is held at 700 x 550.
    for (const auto& c : std::vector<Case>{{-400, -400, 300, 250, 0}, {600, 600, 700, 550, 1}}) {
        RECT rect{};
        GetWindowRect(handle, &rect);
        // Two pixels inside the outer corner, where the frame takes a press as the start of sizing
        // in both directions.
        int x = rect.right - 2;
        int y = rect.bottom - 2;
        // The driver thread sets this while the test thread polls it, hence atomic. The failure
        // text is a plain string and is read only after the join.
        std::atomic<bool> driven = false;
        std::string failure;
        // The press starts the system's sizing loop in this thread, which
        // runs until the button is released.
        std::thread driver([&] {
            // An exception leaving the thread's function would end the whole test program, so its
            // text is handed over instead.
            try {
                test::xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
                // Four equal steps: for -400 the pointer goes to -100, -200, -300 and -400 from
                // the start.
                for (int step = 1; step <= 4; ++step)
                    test::xdotool({"mousemove", std::to_string(x + c.dx * step / 4),
                                   std::to_string(y + c.dy * step / 4)});
                test::xdotool({"mouseup", "1"});
            } catch (const std::exception& error) {
                failure = error.what();
            }
            driven = true;
        });
        // The model and the native window must agree, and the size must lie within the allowance:
        // for the second drag a width of 699 or 700.
        auto reached = [&] {
            SIZE native = outerSize(handle);
            return native.cx == window->width() && native.cy == window->height() &&
                   window->width() <= c.width && window->width() >= c.width - c.shortBy &&
                   window->height() <= c.height && window->height() >= c.height - c.shortBy;
        };
        bool settled = pumpUntil([&] { return driven && reached(); }, std::chrono::seconds(10));
        // Joined before the loop's variables go out of scope, since the thread uses them by
        // reference.
        driver.join();
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(settled) << sizes();
    }
}

}  // namespace
}  // namespace orvo

/*
 * Checks a toolkit's windows against the real Win32 windows behind them, by changing one side and
 * reading the other. Tests change a window through its model or send it native messages, then
 * compare both; sent messages act before the call returns, posted ones need the message loop to
 * run. The fixture adds a size comparison to the shared window fixture, and free helpers read
 * rectangles, captions and icon handles. Errors raised inside handlers or window procedures are
 * expected to come out of the setter or loop that caused them. Behaviour that ends a process or
 * depends on files beside the program is tested in a child process.
 */
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "child_process.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

// Gives the whole window with its frame, in screen coordinates. A width is therefore right - left,
// and left and top can be compared directly with the model's x() and y().
RECT windowRect(HWND handle) {
    RECT rectangle{};
    GetWindowRect(handle, &rectangle);
    return rectangle;
}

// Client rectangles start at 0,0, so right and bottom are already the width and height. Some tests
// below rely on that and skip the subtraction.
RECT clientRect(HWND handle) {
    RECT rectangle{};
    GetClientRect(handle, &rectangle);
    return rectangle;
}

std::wstring nativeText(HWND handle) {
    // The extra unit is room for the terminating zero that GetWindowTextW writes. Its return value
    // leaves that zero out, so the resize cuts it off again: a caption of 5 units gets a buffer of
    // 6 and ends as a string of 5.
    std::wstring text(GetWindowTextLengthW(handle) + 1, L'\0');
    text.resize(GetWindowTextW(handle, text.data(), static_cast<int>(text.size())));
    return text;
}

// Writes a small PNG file with GDI+ itself.
void writePng(const std::wstring& path, Gdiplus::ARGB color) {
    // GDI+ owns this object once it is created, so it has to be given back with GdipDisposeImage
    // below. The ASSERT returns from this helper only, not from the test that called it, and needs
    // the function to return void.
    Gdiplus::GpBitmap* bitmap = nullptr;
    // With a stride of 0 and no pixel memory passed in, GDI+ allocates the 16 by 16 pixels itself.
    ASSERT_EQ(Gdiplus::DllExports::GdipCreateBitmapFromScan0(16, 16, 0, PixelFormat32bppARGB, nullptr, &bitmap),
              Gdiplus::Ok);
    Gdiplus::DllExports::GdipBitmapSetPixel(bitmap, 0, 0, color);
    // GDI+ chooses the file format by the encoder's class id, not by the extension of the path.
    const CLSID pngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    EXPECT_EQ(Gdiplus::DllExports::GdipSaveImageToFile(bitmap, path.c_str(), &pngEncoder, nullptr), Gdiplus::Ok);
    Gdiplus::DllExports::GdipDisposeImage(bitmap);
}

// Tells a live icon handle from a destroyed one: GetIconInfo fails for a handle that no longer
// names an icon. The icon tests use it to see when the toolkit releases its icons.
bool iconExists(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo hands out new copies of both bitmaps, which the caller owns. Without these two
    // calls each check would leak GDI objects.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// The fixture for tests that run in this process. makeWindow() and newControl() come from the base
// fixture, as does the list of windows.
class WindowBackend : public test::NativeWindowTest {
protected:
    // The model's outer and client sizes equal the native window's.
    static void expectSizesMatchNative(Window& window) {
        RECT outer = windowRect(test::handleOf(window));
        RECT client = clientRect(test::handleOf(window));
        EXPECT_EQ(window.width(), outer.right - outer.left);
        EXPECT_EQ(window.height(), outer.bottom - outer.top);
        EXPECT_EQ(window.clientWidth(), client.right - client.left);
        EXPECT_EQ(window.clientHeight(), client.bottom - client.top);
    }
};

// Pins down the state of a window nobody has touched yet. Later tests build on it: the size of 640
// by 480 goes into the centring sums, and the position of -1,-1 is what marks a window as not yet
// placed.
TEST_F(WindowBackend, NewWindowIsAHiddenNamedOverlappedWindowOf640By480) {
    auto window = makeWindow();
    ASSERT_NE(test::handleOf(window), nullptr);
    EXPECT_FALSE(IsWindowVisible(test::handleOf(window)));
    // WS_OVERLAPPEDWINDOW is a group of style bits. Masking and then comparing with the whole
    // group demands that each bit is set, where a plain truth test would pass with just one.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(test::handleOf(window), GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    // Registered as a drop target.
    EXPECT_TRUE(GetWindowLongW(test::handleOf(window), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // GetClassNameW cuts a longer name to 7 units and a zero, which still differs from the
    // expected one, so the small buffer cannot hide a wrong class.
    wchar_t className[8]{};
    GetClassNameW(test::handleOf(window), className, 8);
    EXPECT_STREQ(className, L"1");
    EXPECT_EQ(pWindowObject(test::handleOf(window)), window) << "the native window leads back to its window";

    EXPECT_EQ(window->title(), "window_backend_test");
    EXPECT_EQ(nativeText(test::handleOf(window)), L"window_backend_test");
    EXPECT_EQ(window->width(), 640);
    EXPECT_EQ(window->height(), 480);
    expectSizesMatchNative(*window);
    EXPECT_GT(window->clientWidth(), 0);
    // -1 in both coordinates means that the program has not positioned the window. Showing or
    // hiding it replaces them with a centred position, as the tests below check.
    EXPECT_EQ(window->x(), -1);
    EXPECT_EQ(window->y(), -1);
    EXPECT_FALSE(window->visible());
    EXPECT_EQ(window->iconPath(), "");
    ASSERT_FALSE(windowList.empty());
    EXPECT_EQ(windowList.back(), window);
}

// Disposing a shown window's content leaves the window empty: a resize
// (from the program, or the system's through the message loop) reaches no
// disposed control, and the window takes a new content.
TEST_F(WindowBackend, DisposingTheContentLeavesTheWindowEmptyAndReadyForAnother) {
    auto window = makeWindow();
    auto content = newLayoutContainer(Layout_Vertical);
    window->add(content);
    window->show();
    // The control is disposed directly, without going through the window, so the window has to let
    // go of it by itself.
    content->dispose();
    EXPECT_EQ(window->control(), nullptr);
    // The first resize goes through the model's setter, the second comes from the system side.
    // Both have to cope with a window that has no content to lay out.
    window->width(window->width() + 40);
    SetWindowPos(test::handleOf(window), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    app.processEvents();
    auto label = newLabel("Again");
    window->add(label);
    EXPECT_EQ(window->control(), label);
    // The model's control() could be right while the native child hangs elsewhere, so the native
    // parent is checked as well.
    EXPECT_EQ(GetParent(test::handleOf(label)), test::handleOf(window));
}

TEST_F(WindowBackend, NewWindowTakesTheGivenTitleAsUnicode) {
    auto window = newWindow("Hello \xe4\xb8\x80 World");
    // This window is not made with makeWindow(), so the test puts it on the fixture's list itself.
    windows.push_back(window);
    // The model keeps UTF-8, the native window UTF-16. The three bytes e4 b8 80 in the title are
    // the single unit U+4E00 in the native caption.
    EXPECT_EQ(window->title(), "Hello \xe4\xb8\x80 World");
    EXPECT_EQ(nativeText(test::handleOf(window)), L"Hello \u4e00 World");
}

TEST_F(WindowBackend, ShowingAnUnpositionedWindowCentresItOnTheMonitorUnderThePointer) {
    // Centring picks the monitor under the pointer, so the pointer is put at a known spot first.
    // The test reads the position back rather than trusting 10,10, because the system may place
    // the pointer elsewhere.
    SetCursorPos(10, 10);
    auto window = makeWindow();
    window->show();
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // MONITOR_DEFAULTTONULL gives no monitor when the pointer is on none. GetMonitorInfoW then
    // fails and the test stops here instead of comparing with an empty work area.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONULL), &info));
    const RECT& work = info.rcWork;
    // Half of the space left over, shifted by the start of the work area. With a work area from 60
    // to 1920 the rest is 1860 - 640 = 1220, so x is 610 + 60 = 670. Leaving out the final shift
    // would go unnoticed on a screen whose work area starts at 0.
    EXPECT_EQ(window->x(), (work.right - work.left - 640) / 2 + work.left);
    EXPECT_EQ(window->y(), (work.bottom - work.top - 480) / 2 + work.top);
    RECT outer = windowRect(test::handleOf(window));
    EXPECT_EQ(outer.left, window->x());
    EXPECT_EQ(outer.top, window->y());
    EXPECT_TRUE(IsWindowVisible(test::handleOf(window)));
    EXPECT_TRUE(window->visible());
}

// Once the program has set a position, show() must not centre the window any more.
TEST_F(WindowBackend, APositionSetBeforeShowingIsKept) {
    auto window = makeWindow();
    window->x(100);
    window->y(50);
    window->show();
    RECT outer = windowRect(test::handleOf(window));
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(window->x(), 100);
    EXPECT_EQ(window->y(), 50);
}

// Centring is not tied to becoming visible: hide() on a window that was never shown gives it a
// position too, and it stays hidden.
TEST_F(WindowBackend, HidingAnUnpositionedWindowCentresItToo) {
    auto window = makeWindow();
    window->hide();
    EXPECT_NE(window->x(), -1);
    EXPECT_NE(window->y(), -1);
    EXPECT_FALSE(IsWindowVisible(test::handleOf(window)));
}

TEST_F(WindowBackend, NativeMovesAreFollowedByTheModel) {
    auto window = makeWindow();
    // The system sends the move messages to the window procedure before SetWindowPos returns, so
    // the model is already up to date without running the message loop.
    SetWindowPos(test::handleOf(window), nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(window->x(), 33);
    EXPECT_EQ(window->y(), 44);
}

// minimized(false) acts as a request to show the window even though it was neither minimised nor
// visible before.
TEST_F(WindowBackend, SettingNotMinimizedShowsAHiddenWindow) {
    auto window = makeWindow();
    window->minimized(false);
    EXPECT_TRUE(IsWindowVisible(test::handleOf(window)));
    EXPECT_TRUE(window->visible());
}

TEST_F(WindowBackend, OuterSizeSettersResizeTheNativeWindowAndRelayTheContentOut) {
    auto window = makeWindow();
    auto content = newControl();
    // In the Fill modes the content takes the size of the client area, so its size reveals whether
    // the layout ran after each setter.
    content->widthMode(WidthMode_Fill);
    content->heightMode(HeightMode_Fill);
    window->add(content);
    window->width(500);
    window->height(300);
    RECT outer = windowRect(test::handleOf(window));
    EXPECT_EQ(outer.right - outer.left, 500);
    EXPECT_EQ(outer.bottom - outer.top, 300);
    expectSizesMatchNative(*window);
    EXPECT_EQ(content->width(), window->clientWidth());
    EXPECT_EQ(content->height(), window->clientHeight());
    // The content's native window is measured too, since the model could hold the new size without
    // having passed it on. Only differences are used, so the screen position does not matter.
    RECT contentRect = windowRect(test::handleOf(content));
    EXPECT_EQ(contentRect.right - contentRect.left, window->clientWidth());
    EXPECT_EQ(contentRect.bottom - contentRect.top, window->clientHeight());
}

TEST_F(WindowBackend, ANativeResizeUpdatesSizesRaisesOnResizeAndLaysTheContentOut) {
    auto window = makeWindow();
    auto content = newControl();
    content->widthMode(WidthMode_Fill);
    content->heightMode(HeightMode_Fill);
    window->add(content);
    // The handler runs once, with the content laid out to the new size.
    int resizes = 0;
    int64_t contentWidthSeen = 0;
    // The width is recorded inside the handler because a check made after the resize could not
    // tell whether the layout ran before the handler or after it.
    window->onResize([&](ResizeEvent& event) {
        EXPECT_EQ(event.window, window);
        ++resizes;
        contentWidthSeen = content->width();
    });
    SetWindowPos(test::handleOf(window), nullptr, 0, 0, 720, 410, SWP_NOMOVE | SWP_NOZORDER);
    // Exactly one event is expected although width and height both change: the native resize is a
    // single change.
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(contentWidthSeen, window->clientWidth());
    EXPECT_EQ(window->width(), 720);
    EXPECT_EQ(window->height(), 410);
    expectSizesMatchNative(*window);
    EXPECT_EQ(content->width(), window->clientWidth());
    EXPECT_EQ(content->height(), window->clientHeight());
}

// Minimised, the window keeps its restored place and sizes, and its content
// keeps its layout: a program that saves its geometry on close saves that,
// not the system's icon rectangle.
TEST_F(WindowBackend, MinimizeAndRestoreAreReportedAsSizeChangesAndKeepTheRestoredGeometry) {
    auto window = makeWindow();
    auto content = newControl();
    content->widthMode(WidthMode_Fill);
    content->heightMode(HeightMode_Fill);
    window->add(content);
    window->x(90);
    window->y(70);
    window->show();
    // Lets messages still queued from showing the window run first, so that the snapshot below is
    // the settled geometry.
    app.processEvents();
    const test::Place restored{window->x(), window->y(), window->width(), window->height()};
    const int64_t clientWidth = window->clientWidth();
    const int64_t clientHeight = window->clientHeight();
    // Used in both states. The native window cannot serve as the yardstick while minimised, so the
    // model is compared with the values saved before.
    auto expectRestoredGeometry = [&] {
        EXPECT_EQ((test::Place{window->x(), window->y(), window->width(), window->height()}), restored);
        EXPECT_EQ(window->clientWidth(), clientWidth);
        EXPECT_EQ(window->clientHeight(), clientHeight);
        EXPECT_EQ(content->width(), clientWidth);
        EXPECT_EQ(content->height(), clientHeight);
    };
    // Set back to 0 before each step, so a resize from minimising cannot pass for one from
    // restoring.
    int resizes = 0;
    window->onResize([&](ResizeEvent&) { ++resizes; });

    // One pair of actions to minimise and restore. The same window goes through the pairs in turn,
    // so the second starts from what the first left behind.
    struct Way {
        const char* name;
        std::function<void()> minimize;
        std::function<void()> restore;
    };
    const Way ways[] = {
        {"the program", [&] { window->minimize(); }, [&] { window->show(); }},
        {"the system menu",
         [&] { SendMessageW(test::handleOf(window), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
         [&] { SendMessageW(test::handleOf(window), WM_SYSCOMMAND, SC_RESTORE, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        resizes = 0;
        way.minimize();
        app.processEvents();
        EXPECT_TRUE(window->minimized());
        EXPECT_TRUE(IsIconic(test::handleOf(window)));
        // At least one, not exactly one: the system may report more than one size change on the
        // way.
        EXPECT_GE(resizes, 1);
        expectRestoredGeometry();

        resizes = 0;
        way.restore();
        app.processEvents();
        EXPECT_FALSE(window->minimized());
        EXPECT_FALSE(IsIconic(test::handleOf(window)));
        EXPECT_GE(resizes, 1);
        // This comparison fits only the restored state. While minimised, the native rectangle is
        // that of the icon and is meant to differ from the model.
        expectSizesMatchNative(*window);
        expectRestoredGeometry();
    }
}

// A client size whose outer size would leave 32 bits is refused naming the
// value given (it named the outer size, a number the program never passed).
TEST_F(WindowBackend, AClientSizeTooLargeForItsFrameIsRefusedByItsOwnValue) {
    auto window = makeWindow();
    const int64_t widthBefore = window->width();
    const int64_t heightBefore = window->height();
    // The largest value that is still a valid 32-bit size. It passes the range check on its own,
    // but a frame of, say, 16 units makes the outer width 2147483663, which does not fit.
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(errorOf([&] { window->clientWidth(largest); }),
              "Client width 2147483647 is too large: with the window's frame the outer width is out of the "
              "signed 32-bit range.");
    EXPECT_EQ(errorOf([&] { window->clientHeight(largest); }),
              "Client height 2147483647 is too large: with the window's frame the outer height is out of the "
              "signed 32-bit range.");
    // One more is out of range before the frame is even added, so the general range message is
    // expected instead of the one about the frame.
    EXPECT_EQ(errorOf([&] { window->clientWidth(largest + 1); }),
              "Value 2147483648 is out of the signed 32-bit range.");
    // A refused size must leave the earlier one in place, in both directions.
    EXPECT_EQ(window->width(), widthBefore);
    EXPECT_EQ(window->height(), heightBefore);
}

// The system keeps a window with a caption at least its smallest size:
// asked for less, the window reports the size it really took.
TEST_F(WindowBackend, ASizeBelowTheSystemsSmallestReportsTheSizeTaken) {
    // Runs for hidden and shown windows alike, since the system's minimum holds for both.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        auto window = makeWindow();
        if (shown) window->show();
        HWND handle = test::handleOf(window);
        // The changes follow each other on the same window, each starting from the size the one
        // before left. After each change all four sizes are compared with what the system reports,
        // not with the size asked for.
        for (const auto& [what, change] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"clientWidth(0)", [&] { window->clientWidth(0); }},
                 {"clientHeight(0)", [&] { window->clientHeight(0); }},
                 {"width(1)", [&] { window->width(1); }},
             }) {
            SCOPED_TRACE(what);
            change();
            RECT outer{}, client{};
            GetWindowRect(handle, &outer);
            GetClientRect(handle, &client);
            EXPECT_EQ(window->width(), outer.right - outer.left);
            EXPECT_EQ(window->height(), outer.bottom - outer.top);
            EXPECT_EQ(window->clientWidth(), client.right);
            EXPECT_EQ(window->clientHeight(), client.bottom);
        }
    }
}

TEST_F(WindowBackend, SystemMinimizeAndRestoreCommandsTrackTheMinimizedState) {
    auto window = makeWindow();
    window->show();
    // SendMessageW returns after the command was carried out, so the state can be checked at once
    // without running the loop.
    SendMessageW(test::handleOf(window), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(window->minimized());
    EXPECT_TRUE(IsIconic(test::handleOf(window)));
    SendMessageW(test::handleOf(window), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(window->minimized());
    EXPECT_FALSE(IsIconic(test::handleOf(window)));
}

// show() leaves a maximised window maximised, whether it was showing,
// hidden, or minimised from its maximised state; maximised as the user's
// maximise button does it.
TEST_F(WindowBackend, ShowingAMaximisedWindowKeepsItMaximised) {
    // Each case is what happens between maximising and the show() under test. The first does
    // nothing, so show() meets a window that is already visible and maximised.
    const std::pair<const char*, std::function<void(Window&)>> cases[] = {
        {"showing", [](Window&) {}},
        {"hidden", [](Window& window) { window.hide(); }},
        {"minimised", [](Window& window) { window.minimize(); }},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        auto window = makeWindow();
        window->show();
        HWND handle = test::handleOf(window);
        // The same command the maximise button sends, so the model learns of the change from the
        // system and not from a call of its own.
        SendMessageW(handle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        app.processEvents();
        // If the window did not maximise, the checks after show() would say nothing about keeping
        // that state, so the test stops here.
        ASSERT_TRUE(IsZoomed(handle));
        before(*window);
        app.processEvents();
        window->show();
        app.processEvents();
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_FALSE(IsIconic(handle));
        EXPECT_TRUE(IsZoomed(handle));
        EXPECT_FALSE(window->minimized());
        expectSizesMatchNative(*window);
        window->dispose();
    }
}

TEST_F(WindowBackend, AlwaysOnTopTogglesTheTopmostStyleAndKeepsPlaceAndSize) {
    auto window = makeWindow();
    window->x(120);
    window->y(80);
    window->show();
    // Changing the topmost state goes through a call that can also move and resize a window.
    // Comparing the rectangles before and after shows that only the stacking changed.
    RECT before = windowRect(test::handleOf(window));
    window->alwaysOnTop(true);
    EXPECT_TRUE(GetWindowLongW(test::handleOf(window), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(window->alwaysOnTop());
    RECT after = windowRect(test::handleOf(window));
    EXPECT_TRUE(EqualRect(&before, &after));
    window->alwaysOnTop(false);
    EXPECT_FALSE(GetWindowLongW(test::handleOf(window), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowBackend, ShowModalDisablesTheParentUntilTheModalWindowIsDisposed) {
    auto parent = makeWindow();
    auto modal = makeWindow();
    parent->show();
    modal->showModal(parent);
    EXPECT_TRUE(IsWindowVisible(test::handleOf(modal)));
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(parent)));
    // The parent becomes the native owner, not a native parent: the modal window remains a
    // top-level window, and the system keeps it above its owner.
    EXPECT_EQ(GetWindow(test::handleOf(modal), GW_OWNER), test::handleOf(parent));
    // A modal window loses its minimise and maximise buttons but keeps the thick frame, so it can
    // still be resized by its border.
    LONG style = GetWindowLongW(test::handleOf(modal), GWL_STYLE);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_THICKFRAME);

    // Disposing the modal window has to enable the parent again; otherwise the parent would stay
    // deaf to mouse and keyboard.
    modal->dispose();
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(parent)));
}

// A modal window never positioned opens centred on its owner, kept within
// the work area of the owner's screen; one the program placed stays put.
TEST_F(WindowBackend, AModalWindowOpensCentredOnItsOwner) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The point 0,0 lies on the primary monitor, so the cases below are laid out in its work area.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
    const RECT work = info.rcWork;
    // One layout of owner and modal window. Without a value in placed, the test never touches the
    // modal window's x and y, so it counts as not positioned.
    struct Case {
        const char* name;
        test::Place owner;
        std::optional<POINT> placed;  // where the program put the modal window
        POINT expected;
    };
    // The modal window is 300 by 200. Over an owner of 700 by 500 the offsets are (700 - 300) / 2
    // = 200 and (500 - 200) / 2 = 150. In the second case centring gives right - 200 + 50 = right
    // - 150, which would stick out by 150, so it is pulled back to right - 300. In the third it
    // gives left - 300 + 50 = left - 250, which is raised to left. Both of those owners still
    // overlap the work area.
    const Case cases[] = {
        {"centred on the owner", {work.left + 100, work.top + 120, 700, 500}, std::nullopt,
         {work.left + 100 + 200, work.top + 120 + 150}},
        {"owner at the work area's right and bottom edges", {work.right - 200, work.bottom - 150, 400, 300},
         std::nullopt, {work.right - 300, work.bottom - 200}},
        {"owner at its left and top edges", {work.left - 300, work.top - 250, 400, 300}, std::nullopt,
         {work.left, work.top}},
        {"placed by the program", {work.left + 100, work.top + 120, 700, 500}, POINT{work.left + 30, work.top + 40},
         {work.left + 30, work.top + 40}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto owner = makeWindow();
        owner->x(row.owner.x);
        owner->y(row.owner.y);
        owner->width(row.owner.width);
        owner->height(row.owner.height);
        owner->show();
        auto modal = makeWindow();
        modal->width(300);
        modal->height(200);
        // Setting a coordinate is what turns centring off, so the setters are called only in the
        // case that tests a placed window.
        if (row.placed) {
            modal->x(row.placed->x);
            modal->y(row.placed->y);
        }
        modal->showModal(owner);
        RECT outer = windowRect(test::handleOf(modal));
        EXPECT_EQ(outer.left, row.expected.x);
        EXPECT_EQ(outer.top, row.expected.y);
        EXPECT_EQ(modal->x(), row.expected.x);
        EXPECT_EQ(modal->y(), row.expected.y);
        // The modal window goes first because the system destroys owned windows together with
        // their owner.
        modal->dispose();
        owner->dispose();
    }
}

TEST_F(WindowBackend, CloseRequestWithAHandlerKeepsTheWindowOpen) {
    auto window = makeWindow();
    int requests = 0;
    // Having a handler is what keeps the window open: the toolkit then leaves closing to the
    // program. The next test shows the same request without one.
    window->onCloseClick([&](CloseClickEvent& event) {
        EXPECT_EQ(event.window, window);
        ++requests;
    });
    PostMessageW(test::handleOf(window), WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return requests == 1; }));
    EXPECT_TRUE(IsWindow(test::handleOf(window)));
    EXPECT_FALSE(window->fDisposed);
}

TEST_F(WindowBackend, CloseRequestWithoutAHandlerDisposesTheWindow) {
    // A second window stays open so that this is not the last one; disposing the last window ends
    // the message loop, which is tested in a child process below.
    auto kept = makeWindow();
    auto closed = makeWindow();
    // Saved beforehand, because the disposed window no longer gives out its handle, as the last
    // checks show.
    HWND handle = test::handleOf(closed);
    bool disposed = false;
    closed->onDispose([&](WindowDisposeEvent&) {
        // Still in place while the handler runs.
        EXPECT_TRUE(IsWindow(handle));
        disposed = true;
    });
    PostMessageW(handle, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(handle); }));
    EXPECT_TRUE(disposed);
    EXPECT_TRUE(closed->fDisposed);
    EXPECT_EQ(test::handleOf(closed), nullptr);
    // The closed window leaves the list of open windows and the other one keeps its place in it.
    EXPECT_EQ(windowList, std::vector<std::shared_ptr<Window>>{kept});
}

TEST_F(WindowBackend, ASecondDisposeChangesNothing) {
    auto kept = makeWindow();
    auto window = makeWindow();
    window->dispose();
    // The repeat must neither fail nor take another window out of the list.
    window->dispose();
    EXPECT_EQ(windowList, std::vector<std::shared_ptr<Window>>{kept});
    EXPECT_TRUE(IsWindow(test::handleOf(kept)));
}

TEST_F(WindowBackend, DisposingDestroysTheContentControlAndItsNativeWindow) {
    auto window = makeWindow();
    auto content = newControl();
    window->add(content);
    // Taken before the disposal, after which only the saved handle can show that the native window
    // is gone.
    HWND contentHandle = test::handleOf(content);
    EXPECT_EQ(GetParent(contentHandle), test::handleOf(window));
    window->dispose();
    EXPECT_TRUE(content->fDisposed);
    EXPECT_FALSE(IsWindow(contentHandle));
}

TEST_F(WindowBackend, ReplacingTheContentControlParksThePreviousOneUnderTheHiddenWindow) {
    auto window = makeWindow();
    auto first = newControl();
    auto second = newControl();
    window->add(first);
    // add() refuses a second control and keeps the first. Replacing the content takes control(),
    // as below.
    EXPECT_THROW(window->add(second), Exception);
    EXPECT_EQ(window->control(), first);
    window->control(second);
    // A native child window has to have some parent, so the replaced control moves under the
    // toolkit's hidden window. In the model it has no parent window at all.
    EXPECT_EQ(GetParent(test::handleOf(first)), pDefaultParentWindow);
    EXPECT_EQ(first->parentWindow(), nullptr);
    EXPECT_EQ(GetParent(test::handleOf(second)), test::handleOf(window));
    EXPECT_EQ(second->parentWindow(), window);
}

// Posts what the shell posts for dropped files: a DROPFILES header followed
// by the names, each ended by a zero unit, and one more zero unit.
void postDrop(HWND window, const std::vector<std::wstring>& dropped) {
    std::wstring names;
    // The zeros are added as explicit units because they belong to the data. The names "a" and
    // "bc" become a, 0, b, c, 0 and a final 0, which is 6 units.
    for (const auto& name : dropped) names += name + L'\0';
    names += L'\0';
    // GHND gives movable memory filled with zeros, so the header fields that are not set below are
    // 0. The size adds the header in bytes and the names at 2 bytes a unit.
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto header = static_cast<DROPFILES*>(GlobalLock(drop));
    // The offset in bytes from the start of the block to the names. It has to agree with the copy
    // below, which writes directly after the header.
    header->pFiles = sizeof(DROPFILES);
    // Says that the names are UTF-16. Without it the reader would take them for single-byte text.
    header->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(header + 1));
    GlobalUnlock(drop);
    // From here on the block belongs to the receiver, which ends its use with DragFinish; freeing
    // it here would pull it away before the message is read.
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

TEST_F(WindowBackend, DroppedFilesArriveInOrderAsUtf8) {
    auto window = makeWindow();
    // Mixes plain names with ones that need two and three bytes in UTF-8, and one with a space, so
    // a wrong length or a wrong split would show.
    const std::vector<std::wstring> dropped = {L"C:\\data\\a.txt", L"C:\\data\\\u4e00\u0100.txt",
                                               L"Z:\\tmp\\\u00e9t\u00e9 b.png"};
    std::vector<std::string> received;
    int drops = 0;
    window->onDropFiles([&](DropFilesEvent& event) {
        EXPECT_EQ(event.window, window);
        // The names are kept for the checks after the loop, since the event is valid only inside
        // the handler.
        received = event.files;
        ++drops;
    });

    postDrop(test::handleOf(window), dropped);

    ASSERT_TRUE(pumpUntil([&] { return drops > 0; }));
    // Three files dropped together make one event, not one for each file.
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(received, (std::vector<std::string>{"C:\\data\\a.txt", "C:\\data\\\xe4\xb8\x80\xc4\x80.txt",
                                                  "Z:\\tmp\\\xc3\xa9t\xc3\xa9 b.png"}));
}

// Counts the drops given back to the system.
int dropsFinished = 0;
// The real function, saved by the test before it installs the replacement. It has to be set first,
// as the replacement calls through it.
decltype(sys::DragFinish) realDragFinish = nullptr;

// Stands in for the system's function and still calls it, so the dropped block is really freed
// while the calls are counted.
void countingDragFinish(HDROP drop) {
    ++dropsFinished;
    realDragFinish(drop);
}

// Fails on the dropped name only: the error's own text is converted too.
decltype(sys::WideCharToMultiByte) realConversion = nullptr;
const wchar_t droppedName[] = L"C:\\data\\a.txt";

// Replaces the system's conversion and fails for one text only; other text goes through to the
// real function.
int WINAPI failingConversion(UINT codePage, DWORD flags, LPCWCH text, int length, LPSTR result, int size,
                             LPCCH fallback, LPBOOL fallbackUsed) {
    // A negative length means that the text ends with a zero, so its length is measured; otherwise
    // the length given is used. Both a call with -1 and one with 13 therefore match the 13 units
    // of the dropped name.
    if (std::wstring_view(text, length < 0 ? std::wcslen(text) : size_t(length)) == droppedName) {
        // This code is 1113, the number the test looks for in the error text.
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return realConversion(codePage, flags, text, length, result, size, fallback, fallbackUsed);
}

TEST_F(WindowBackend, ADropWhoseNamesCannotBeReadIsStillGivenBack) {
    auto window = makeWindow();
    bool handled = false;
    window->onDropFiles([&](DropFilesEvent&) { handled = true; });
    // The originals are saved before the replacements go in, because each replacement forwards to
    // the saved pointer.
    realDragFinish = sys::DragFinish;
    sys::DragFinish = countingDragFinish;
    realConversion = sys::WideCharToMultiByte;
    sys::WideCharToMultiByte = failingConversion;
    postDrop(test::handleOf(window), {droppedName});
    // The failure happens while the loop handles the drop and comes out of pumpUntil(). errorOf()
    // turns it into text, so the lines that put the real functions back are reached.
    std::string error = errorOf([&] { pumpUntil([&] { return dropsFinished > 0; }); });
    sys::WideCharToMultiByte = realConversion;
    sys::DragFinish = realDragFinish;
    EXPECT_EQ(dropsFinished, 1);
    EXPECT_NE(error.find("(OS Error Code: 1113)"), std::string::npos) << error;
    // Without readable names there is nothing to report, so the program's handler must not run.
    EXPECT_FALSE(handled);
}

TEST_F(WindowBackend, AChildTheToolkitDidNotMakeIsNotTakenForAControl) {
    auto window = makeWindow();
    // A program's own child window, whose user-data slot points at bytes
    // that are no toolkit object.
    std::vector<unsigned char> junk(256, 0xAB);
    // STATIC and EDIT are both system classes that a program may use directly for children of a
    // toolkit window.
    for (const wchar_t* className : {L"STATIC", L"EDIT"}) {
        SCOPED_TRACE(pUtf16ToUtf8(className, false));
        HWND child = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, test::handleOf(window), nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        // A window procedure that took this slot for a pointer to a control would read the filler
        // bytes as an object. The toolkit has to recognise its own children in some other way.
        SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(junk.data()));
        HDC deviceContext = GetDC(child);
        // The system sends this request to a child's parent to ask for colours. For a foreign
        // child the answer has to equal that of default processing, which is fetched right after
        // for comparison.
        LRESULT brush = SendMessageW(test::handleOf(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(deviceContext),
                                     reinterpret_cast<LPARAM>(child));
        EXPECT_EQ(brush, DefWindowProcW(test::handleOf(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(deviceContext),
                                        reinterpret_cast<LPARAM>(child)))
            << "the system's colours";
        // Imitates the notice an edit control sends its parent when its text changes: the code is
        // in the high half of the first parameter, the child's handle in the second. It must be
        // ignored without an error.
        SendMessageW(test::handleOf(window), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(child));
        ReleaseDC(child, deviceContext);
        DestroyWindow(child);
    }
    // An error raised while a message is handled is held back until it can be thrown again outside
    // the window procedure. Asking for it here shows that the messages above left none behind.
    EXPECT_EQ(errorOf([] { pRethrowPendingError(); }), "no error");
}

TEST_F(WindowBackend, PositionOutsideThe32BitRangeRaisesBeforeAnythingChanges) {
    auto window = makeWindow();
    window->x(10);
    window->y(20);
    // Widened to 64 bits before the addition, since adding 1 to the largest 32-bit value would
    // overflow. The result is 2147483648.
    int64_t tooFar = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    EXPECT_THROW(window->x(tooFar), Exception);
    EXPECT_EQ(window->x(), 10) << "a refused value is not kept";
    EXPECT_EQ(windowRect(test::handleOf(window)).left, 10);
    // -2147483648 - 1 is -2147483649, one below the smallest 32-bit value, so the lower end of the
    // range is tested as well.
    EXPECT_THROW(window->width(-tooFar - 1), Exception);
    EXPECT_EQ(window->width(), 640);
    EXPECT_EQ(windowRect(test::handleOf(window)).right - windowRect(test::handleOf(window)).left, 640);
}

TEST_F(WindowBackend, AnErrorInAResizeHandlerSurfacesFromTheSetterThatCausedIt) {
    auto window = makeWindow();
    window->onResize([](ResizeEvent&) { raiseError("resize failed"); });
    EXPECT_EQ(errorOf([&] { window->width(700); }), "resize failed");
    // The handler runs after the size has been applied. Its error reaches the caller, but the
    // resize is not undone.
    EXPECT_EQ(window->width(), 700);
}

TEST_F(WindowBackend, AnErrorInACloseHandlerSurfacesFromTheLoopThatDispatchedIt) {
    auto window = makeWindow();
    window->onCloseClick([](CloseClickEvent&) { raiseError("close failed"); });
    PostMessageW(test::handleOf(window), WM_CLOSE, 0, 0);
    // The condition never becomes true, so only the error can end the wait early; two seconds are
    // the limit if it does not come.
    EXPECT_EQ(errorOf([&] { pumpUntil([] { return false; }, std::chrono::seconds(2)); }), "close failed");
    // A handler that fails still counts as a handler, so the window is not closed behind its back.
    EXPECT_TRUE(IsWindow(test::handleOf(window)));
}

TEST_F(WindowBackend, ColourRequestsAreAnsweredWithTheControlsColoursAndOneBrush) {
    auto window = makeWindow();
    auto content = newControl();
    window->add(content);
    content->textColor(rgb(10, 20, 30));
    content->backgroundColor(rgb(200, 100, 50));
    HDC deviceContext = GetDC(test::handleOf(window));
    // Sends the request the system sends before drawing a static child. The answer is the
    // background brush, while the text and background colours are set on the device context passed
    // along.
    auto request = [&] {
        return reinterpret_cast<HBRUSH>(SendMessageW(test::handleOf(window), WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(deviceContext),
                                                     reinterpret_cast<LPARAM>(test::handleOf(content))));
    };
    HBRUSH brush = request();
    EXPECT_EQ(GetTextColor(deviceContext), RGB(10, 20, 30));
    EXPECT_EQ(GetBkColor(deviceContext), RGB(200, 100, 50));
    // A brush handle does not show its colour, so the brush's description is read back. GetObjectW
    // returns the number of bytes it filled in, which confirms that the handle is a live brush.
    LOGBRUSH description{};
    ASSERT_EQ(GetObjectW(brush, sizeof(description), &description), static_cast<int>(sizeof(description)));
    EXPECT_EQ(description.lbColor, RGB(200, 100, 50));
    EXPECT_EQ(request(), brush) << "a brush per request would leak";

    content->backgroundColor(rgb(1, 2, 3));
    HBRUSH replaced = request();
    // GetObjectType gives 0 for a handle that names no GDI object, which is how the test sees that
    // a brush was deleted.
    EXPECT_EQ(GetObjectType(brush), 0u) << "the previous brush is released";
    ASSERT_EQ(GetObjectW(replaced, sizeof(description), &description), static_cast<int>(sizeof(description)));
    EXPECT_EQ(description.lbColor, RGB(1, 2, 3));

    window->dispose();
    EXPECT_EQ(GetObjectType(replaced), 0u) << "the control's brush goes with the control";
    ReleaseDC(nullptr, deviceContext);
}

TEST_F(WindowBackend, ColourRequestsOfForeignChildrenGetDefaultProcessing) {
    auto window = makeWindow();
    HWND foreign = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD, 0, 0, 10, 10, test::handleOf(window), nullptr, nullptr,
                                   nullptr);
    // Both requests use the same device context and the same child, so the answers can differ only
    // if the toolkit steps in.
    HDC deviceContext = GetDC(test::handleOf(window));
    LRESULT answer = SendMessageW(test::handleOf(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(deviceContext),
                                  reinterpret_cast<LPARAM>(foreign));
    EXPECT_EQ(answer, DefWindowProcW(test::handleOf(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(deviceContext),
                                     reinterpret_cast<LPARAM>(foreign)));
    ReleaseDC(test::handleOf(window), deviceContext);
}

TEST_F(WindowBackend, AReplacedIconIsReleasedAndTheLastGoesWithTheWindow) {
    auto folder = std::filesystem::temp_directory_path();
    // The process id keeps test runs that happen at the same time from writing to each other's
    // files.
    std::wstring first = (folder / ("orvo-first-" + std::to_string(GetCurrentProcessId()) + ".png")).wstring();
    std::wstring second = (folder / ("orvo-second-" + std::to_string(GetCurrentProcessId()) + ".png")).wstring();
    writePng(first, 0xFFFF0000);
    writePng(second, 0xFF00FF00);
    auto window = makeWindow();
    window->iconPath(pUtf16ToUtf8(first, false));
    // Asks the native window itself which icon it holds, for the big or the small size.
    auto icon = [&](WPARAM size) { return reinterpret_cast<HICON>(SendMessageW(test::handleOf(window), WM_GETICON, size, 0)); };
    HICON firstIcon = icon(ICON_BIG);
    ASSERT_NE(firstIcon, nullptr);
    EXPECT_EQ(icon(ICON_SMALL), firstIcon) << "one icon serves both sizes";
    window->iconPath(pUtf16ToUtf8(second, false));
    HICON secondIcon = icon(ICON_BIG);
    EXPECT_NE(secondIcon, firstIcon);
    // The window owns the icons it loads. Setting the second path destroys the first icon, and
    // disposing the window destroys the second.
    EXPECT_FALSE(iconExists(firstIcon));
    EXPECT_TRUE(iconExists(secondIcon));
    window->dispose();
    EXPECT_FALSE(iconExists(secondIcon));
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST_F(WindowBackend, AMissingIconFileRaisesAfterThePathIsStored) {
    auto window = makeWindow();
    EXPECT_EQ(errorOf([&] { window->iconPath("C:\\no\\such\\icon.png"); }), "Failed to load image from file 'C:\\no\\such\\icon.png': File does not exist");
    // Unlike a position out of range, which is dropped, a path that cannot be loaded is kept by
    // the window.
    EXPECT_EQ(window->iconPath(), "C:\\no\\such\\icon.png");
}

// Each helper turns the failure the system reports into the system's error.
struct HelperCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table below cannot capture anything.
    void (*call)(HWND invalid);
};

// Starts the toolkit once for the whole suite, before the first case runs.
class NativeWindowHelpers : public ::testing::TestWithParam<HelperCase> {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }
};

// The test framework finds this function through the namespace of the type and prints the name in
// messages instead of the raw bytes of the row.
void PrintTo(const HelperCase& row, std::ostream* out) { *out << row.name; }

TEST_P(NativeWindowHelpers, RaiseTheSystemErrorOfAFailedCall) {
    // A handle that was valid once and no longer is.
    HWND invalid = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(invalid);
    // A helper that returns normally reaches FAIL(), which records the failure and leaves the
    // test.
    try {
        GetParam().call(invalid);
        FAIL() << "no error";
    } catch (const Exception& error) {
        // Wine reports some calls on a dead window as access denied, not as an invalid handle.
        std::string text = error.what();
        EXPECT_NE(text.find(" (OS Error Code: "), std::string::npos) << text;
        // Code 0 would mean that the system's error was lost before the helper read it. Which
        // other code appears is left open, as it depends on the system.
        EXPECT_EQ(text.find("(OS Error Code: 0)"), std::string::npos) << text;
    }
}

// The function at the end names each case after its row, so a failure reads .../SetParent and not
// .../3.
INSTANTIATE_TEST_SUITE_P(
    Calls, NativeWindowHelpers,
    ::testing::Values(HelperCase{"DestroyWindow", [](HWND h) { pDestroyWindow(h); }},
                      HelperCase{"SetWindowPos", [](HWND h) { pSetWindowPos(h, 1, 2, 3, 4, 0, HWND_TOP); }},
                      HelperCase{"SetWindowText", [](HWND h) { pSetWindowText(h, "x"); }},
                      HelperCase{"SetParent", [](HWND h) { pSetParent(h, nullptr); }},
                      HelperCase{"SetWindowLong", [](HWND h) { pSetWindowLong(h, GWL_STYLE, 0); }},
                      HelperCase{"GetWindowRect", [](HWND h) { pGetWindowRect(h); }},
                      HelperCase{"GetClientRect", [](HWND h) { pGetClientRect(h); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses no fixture, because the fixtures above start the toolkit. In a process where another test
// has already started it, this one is skipped.
TEST(WindowBeforeInit, CreatingAWindowBeforeTheApplicationIsInitialisedFails) {
    if (pDefaultParentWindow) GTEST_SKIP() << "needs a process in which the toolkit was not started";
    EXPECT_EQ(errorOf([&] { newWindow(); }), "'app.init()' needs to be called before creating a Window.");
}

// Paths that end the process run in a child.
using test::runChild;
using test::windowsPath;

// The parameter is the argument given to the child program, and it selects how that program gets
// rid of its last window.
class WindowProcess : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowProcess, DisposingTheLastWindowEndsTheLoopAndTheProgramEndsThroughItsMain) {
    auto result = runChild(windowsPath(WINDOW_PROCESS_EXE), {GetParam()});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u) << result.standardError;
    // The line is printed after the loop has returned. Seeing it shows that the program went on in
    // its own main and was not ended from inside the toolkit.
    EXPECT_EQ(test::withoutCarriageReturns(result.standardOutput), "run returned\n");
    EXPECT_TRUE(result.boxes.empty());
}

// The modes are plain words, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, WindowProcess, ::testing::Values("dispose", "close"),
                         [](const auto& info) { return info.param; });

// An icon file named like the program, next to it.
class WindowIconFile : public ::testing::Test {
protected:
    void SetUp() override {
        test::startToolkit();  // the text conversions are bound functions
        // The process id and the test's name make the folder unique, so an icon written by one
        // test cannot be picked up by another.
        folder = std::filesystem::temp_directory_path() /
                 ("orvo-icon-" + std::to_string(GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        program = folder / "window_process.exe";
        // The program runs from a copy, so an icon can be put next to it without touching the
        // built one. The copy's name has to match the icon's up to the extension, or the icon
        // would not be found.
        std::filesystem::copy_file(std::filesystem::path(pUtf8ToUtf16(windowsPath(WINDOW_PROCESS_EXE))), program);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The path as UTF-8, both for writing the file and for the expected output, so the two cannot
    // differ in spelling.
    std::string iconFile() const { return pUtf16ToUtf8((folder / "window_process.png").wstring(), false); }

    void writeIconFile() const { writePng(pUtf8ToUtf16(iconFile()), 0xFF0000FF); }

    // Runs the copy and not the built program, since the icon is looked for beside the program
    // that is running.
    test::ChildResult runProgram() const {
        return runChild(pUtf16ToUtf8(program.wstring(), false), {"icon"});
    }

    std::filesystem::path folder;
    std::filesystem::path program;
};

TEST_F(WindowIconFile, WithoutTheFileWindowsHaveTheDefaultIcon) {
    auto result = runProgram();
    EXPECT_EQ(result.exitCode, 0u) << result.standardError;
    // With no icon file the path stays empty and the window reports no icon for either size, yet
    // creating the window succeeds.
    EXPECT_EQ(test::withoutCarriageReturns(result.standardOutput), "icon: \nbig: 0\nsmall: 0\nrun returned\n");
}

TEST_F(WindowIconFile, TheFileBecomesTheIconOfEveryWindow) {
    writeIconFile();
    auto result = runProgram();
    EXPECT_EQ(result.exitCode, 0u) << result.standardError;
    EXPECT_EQ(test::withoutCarriageReturns(result.standardOutput),
              "icon: " + iconFile() + "\nbig: 1\nsmall: 1\nrun returned\n");
}

TEST_F(WindowIconFile, AnUnreadableFileMakesWindowCreationFail) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child starts. A file that exists but holds no image is an error, while a missing one is
    // not.
    std::ofstream(folder / "window_process.png") << "not an image";
    auto result = runProgram();
    EXPECT_EQ(result.exitCode, 1u);
    // Only the start of the message with the path is compared; the reason that follows is left
    // open.
    EXPECT_NE(result.standardError.find("Failed to load image from file '" + iconFile() + "'"), std::string::npos)
        << result.standardError;
}

}  // namespace
}  // namespace orvo

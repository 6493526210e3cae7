// Tarnwick as a user meets it: the program runs in its own process and is
// driven from outside with real pointer and key events (xdotool, through the
// X server), and checked by what the screen and the system show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "host_command.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "screen_pixels.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using test::className;
using test::otherProcessWindowText;
using test::require;
using test::waitFor;
using test::xdotool;
using test::ScreenPixels;

constexpr COLORREF kHeadingYellow = RGB(255, 255, 0);
constexpr COLORREF kBottomGrey = RGB(128, 128, 128);
const std::wstring kTitle = L"Hello World!!!";
const std::wstring kInitialText = L"これは\r\nテキストエリア\r\nです！！！！";

void clickAt(POINT screenPoint) {
    xdotool({"mousemove", std::to_string(screenPoint.x), std::to_string(screenPoint.y), "click", "1"});
}

HWND visibleWindowOf(DWORD processId) { return test::visibleWindowOf(processId, kTitle); }

HWND editControlIn(HWND window) {
    HWND found = nullptr;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) {
            if (className(child) != L"Edit") return TRUE;
            *reinterpret_cast<HWND*>(parameter) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

LRESULT hitTest(HWND window, POINT screenPoint) {
    DWORD_PTR result = HTNOWHERE;
    SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y), SMTO_ABORTIFHUNG,
                        5000, &result);
    return LRESULT(result);
}

RECT clientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT centreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The middle of the close button in the title bar, found the way the system
// itself decides what lies under the pointer.
POINT closeButtonOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client = clientOnScreen(window);
    int y = (frame.top + client.top) / 2;
    int right = -1;
    for (int x = frame.right - 1; x > frame.left; --x) {
        bool onClose = hitTest(window, {x, y}) == HTCLOSE;
        if (onClose && right < 0) right = x;
        if (!onClose && right >= 0) return {(x + 1 + right) / 2, y};
    }
    throw std::runtime_error("no close button in the title bar");
}

// The window's icon as the X server holds it for the desktop: width, height,
// then one ARGB value per pixel.
std::vector<uint32_t> iconOnTheDesktop() {
    auto result = test::runHostCommand({"xprop", "-name", "Hello World!!!", "-notype", "-f", "_NET_WM_ICON", "32c",
                                        "_NET_WM_ICON"});
    require(result.finished, "xprop did not finish");
    std::vector<uint32_t> values;
    auto equals = result.output.find('=');
    if (equals == std::string::npos) return values;
    std::istringstream numbers(result.output.substr(equals + 1));
    std::string number;
    while (std::getline(numbers, number, ',')) values.push_back(uint32_t(std::stoul(number)));
    return values;
}

// The 32 x 32 image of the program's icon resource 100, in the same form.
std::vector<uint32_t> iconResource(const std::string& program) {
    HMODULE module = LoadLibraryExA(test::windowsPath(program).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    require(module != nullptr, "cannot open " + program);
    auto icon = HICON(LoadImageW(module, MAKEINTRESOURCEW(100), IMAGE_ICON, 32, 32, 0));
    FreeLibrary(module);
    require(icon != nullptr, "no icon 100 in " + program);
    ICONINFO parts{};
    GetIconInfo(icon, &parts);
    std::vector<uint32_t> values{32, 32};
    values.resize(2 + 32 * 32);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = 32;
    format.bmiHeader.biHeight = -32;  // top-down rows, as the desktop lists them
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, parts.hbmColor, 0, 32, values.data() + 2, &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    DestroyIcon(icon);
    require(rows == 32, "cannot read the icon's pixels");
    return values;  // BGRA bytes read as one little-endian value are ARGB
}

// The client area as the screen shows it, and where the demo's two coloured
// controls appear on it.
class ClientPicture {
public:
    explicit ClientPicture(HWND window) : fPixels(clientOnScreen(window)) {}

    int width() const { return fPixels.width(); }
    int height() const { return fPixels.height(); }

    // The heading's yellow starts at 8, 8 and runs along its top row for
    // its natural width; 0 when it is not there.
    int headingWidth() const {
        if (fPixels.at(7, 8) == kHeadingYellow || fPixels.at(8, 7) == kHeadingYellow) return 0;
        int x = 8;
        while (x < width() && fPixels.at(x, 8) == kHeadingYellow) ++x;
        return x - 8;
    }

    // The grey band's rows, counted up from the one just above the 8-pixel
    // margin; 0 when the band is not there. The band must span the inner
    // width (8 to width - 9) and the margins around it must be free of grey.
    // The label's text starts at its left end, so the band's left part is
    // checked only for where it begins.
    int bottomBandHeight() const {
        int bottomRow = height() - 9;
        for (int y = bottomRow + 1; y < height(); ++y)
            if (fPixels.at(width() / 2, y) == kBottomGrey) return 0;
        int rows = 0;
        while (bottomRow - rows >= 0 && spansRightHalf(bottomRow - rows)) ++rows;
        for (int y = bottomRow - rows + 1; y <= bottomRow; ++y)
            if (fPixels.at(7, y) == kBottomGrey || fPixels.at(width() - 8, y) == kBottomGrey) return 0;
        return rows;
    }

private:
    bool spansRightHalf(int y) const {
        for (int x = width() / 2; x <= width() - 9; ++x)
            if (fPixels.at(x, y) != kBottomGrey) return false;
        return true;
    }

    ScreenPixels fPixels;
};

class TarnwickTest : public ::testing::Test {
protected:
    // Runs the program, waits for its window, lets the test drive it, then
    // closes it with the close button as a user would.
    test::ChildResult runAndClose(const std::string& program, const std::function<void(HWND)>& drive) {
        return test::runChild(test::windowsPath(program), {}, {}, 30s, [&](unsigned long processId) {
            HWND window = nullptr;
            require(waitFor([&] { return (window = visibleWindowOf(processId)) != nullptr; }, 15s),
                    "the window did not appear");
            drive(window);
            clickAt(closeButtonOf(window));
        });
    }

    static void expectClosedCleanly(const test::ChildResult& result) {
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_EQ(result.standardError, "");
        EXPECT_TRUE(result.boxes.empty()) << result.boxes.front().text;
    }
};

TEST_F(TarnwickTest, ShowsItsTitledWindowWithItsIcon) {
    auto result = runAndClose(TARNWICK_EXE, [&](HWND window) {
        EXPECT_EQ(otherProcessWindowText(window), kTitle);
        EXPECT_EQ(iconOnTheDesktop(), iconResource(TARNWICK_EXE));
        ASSERT_TRUE(waitFor([&] { return ClientPicture(window).headingWidth() > 0; }));
    });
    expectClosedCleanly(result);
}

// The windows of a class among the window's descendants.
std::vector<HWND> descendantsOfClass(HWND window, const std::wstring& name) {
    struct Search {
        std::wstring name;
        std::vector<HWND> found;
    } search{name, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (className(child) == search->name && IsWindowVisible(child)) search->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Under its own manifest (common controls 6) the two buttons show a face
// and a caption: a light face with dark ink on it, not a solid block.
TEST_F(TarnwickTest, ItsButtonsShowTheirFacesAndCaptions) {
    auto result = runAndClose(TARNWICK_EXE, [&](HWND window) {
        std::vector<HWND> buttons;
        ASSERT_TRUE(waitFor([&] { return (buttons = descendantsOfClass(window, L"Button")).size() >= 2; }));
        for (HWND button : buttons) {
            if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
            auto faceShown = [&] {
                RECT area{};
                GetWindowRect(button, &area);
                ScreenPixels pixels(area);
                int light = 0, dark = 0;
                for (int y = 0; y < pixels.height(); ++y)
                    for (int x = 0; x < pixels.width(); ++x) {
                        COLORREF pixel = pixels.at(x, y);
                        int brightest = std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
                        if (brightest > 200) ++light;
                        if (brightest < 100) ++dark;
                    }
                int all = pixels.width() * pixels.height();
                return light * 2 > all && dark > 10;
            };
            EXPECT_TRUE(waitFor(faceShown)) << "a button shows no face with its caption";
        }
    });
    expectClosedCleanly(result);
}

// Dragging the lower right corner: the bottom label follows the bottom edge
// and the heading keeps its natural size.
TEST_F(TarnwickTest, ResizingKeepsTheBottomLabelAtTheBottom) {
    auto result = runAndClose(TARNWICK_EXE, [&](HWND window) {
        ASSERT_TRUE(waitFor([&] {
            ClientPicture picture(window);
            return picture.headingWidth() > 0 && picture.bottomBandHeight() > 0;
        }));
        ClientPicture first(window);
        int headingWidth = first.headingWidth();
        int bandHeight = first.bottomBandHeight();
        EXPECT_LT(headingWidth + 16, first.width());

        struct Drag {
            int dx;
            int dy;
        };
        for (Drag drag : {Drag{150, 100}, Drag{-300, -200}}) {
            RECT before{};
            GetWindowRect(window, &before);
            POINT corner{before.right - 2, before.bottom - 2};
            ASSERT_EQ(hitTest(window, corner), HTBOTTOMRIGHT);
            xdotool({"mousemove", std::to_string(corner.x), std::to_string(corner.y), "mousedown", "1", "mousemove",
                     std::to_string(corner.x + drag.dx), std::to_string(corner.y + drag.dy), "mouseup", "1"});
            ASSERT_TRUE(waitFor([&] {
                RECT now{};
                GetWindowRect(window, &now);
                return now.right - now.left == before.right - before.left + drag.dx &&
                       now.bottom - now.top == before.bottom - before.top + drag.dy;
            })) << "dragging by " << drag.dx << ", " << drag.dy;
            bool settled = waitFor([&] {
                ClientPicture picture(window);
                return picture.bottomBandHeight() == bandHeight && picture.headingWidth() == headingWidth;
            });
            ClientPicture picture(window);
            EXPECT_TRUE(settled) << "client " << picture.width() << " x " << picture.height() << ": band of "
                                 << picture.bottomBandHeight() << " rows, heading " << picture.headingWidth()
                                 << " wide";
        }
    });
    expectClosedCleanly(result);
}

TEST_F(TarnwickTest, TypedTextFollowsTheThreeLinesAndTabMovesTheFocus) {
    auto result = runAndClose(TARNWICK_EXE, [&](HWND window) {
        HWND textArea = editControlIn(window);
        ASSERT_NE(textArea, nullptr);
        EXPECT_EQ(otherProcessWindowText(textArea), kInitialText);
        RECT area{};
        GetWindowRect(textArea, &area);
        clickAt(centreOf(area));
        ASSERT_TRUE(waitFor([&] { return focusOf(window) == textArea; }));

        xdotool({"key", "ctrl+End", "Return"});
        xdotool({"type", "--delay", "30", "Typed by hand"});
        std::wstring typed = kInitialText + L"\r\nTyped by hand";
        EXPECT_TRUE(waitFor([&] { return otherProcessWindowText(textArea) == typed; }))
            << "text: " << testing::PrintToString(otherProcessWindowText(textArea));

        xdotool({"key", "Tab"});
        ASSERT_TRUE(waitFor([&] { return focusOf(window) != textArea; }));
        HWND focused = focusOf(window);
        EXPECT_EQ(className(focused), L"Button");
        std::wstring caption = otherProcessWindowText(focused);
        EXPECT_EQ(caption, L"ボタン①") << "the next tab stop, round from the last";
        EXPECT_EQ(otherProcessWindowText(textArea), typed) << "the Tab went into the text";
    });
    expectClosedCleanly(result);
}

// From the text area, Tab visits the buttons and the text area in the
// order of the window's children, and Shift+Tab the other way round.
TEST_F(TarnwickTest, TabAndShiftTabVisitTheButtonsAndTheTextAreaInOrder) {
    auto result = runAndClose(TARNWICK_EXE, [&](HWND window) {
        HWND textArea = editControlIn(window);
        ASSERT_NE(textArea, nullptr);
        RECT area{};
        GetWindowRect(textArea, &area);
        clickAt(centreOf(area));
        ASSERT_TRUE(waitFor([&] { return focusOf(window) == textArea; }));
        auto visit = [&](const char* key) {
            HWND before = focusOf(window);
            xdotool({"key", key});
            EXPECT_TRUE(waitFor([&] { return focusOf(window) != before; })) << key;
            HWND focused = focusOf(window);
            return focused == textArea ? std::wstring(L"text area") : otherProcessWindowText(focused);
        };
        std::vector<std::wstring> forward, backward;
        for (int step = 0; step < 3; ++step) forward.push_back(visit("Tab"));
        for (int step = 0; step < 3; ++step) backward.push_back(visit("shift+Tab"));
        EXPECT_EQ(forward, (std::vector<std::wstring>{L"ボタン①", L"ボタン②", L"text area"}));
        EXPECT_EQ(backward, (std::vector<std::wstring>{L"ボタン②", L"ボタン①", L"text area"}));
    });
    expectClosedCleanly(result);
}

// The close button disposes the last window, which ends the process from
// inside the event loop.
TEST_F(TarnwickTest, TheCloseButtonEndsTheProgramWithExitCodeZero) {
    HWND closedWindow = nullptr;
    auto result = runAndClose(TARNWICK_EXE, [&](HWND window) { closedWindow = window; });
    expectClosedCleanly(result);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_FALSE(IsWindow(closedWindow));
}

TEST_F(TarnwickTest, RunsWithoutItsIconResource) {
    auto result = runAndClose(TARNWICK_WITHOUT_ICON_EXE, [&](HWND window) {
        EXPECT_EQ(otherProcessWindowText(window), kTitle);
        EXPECT_NE(iconOnTheDesktop(), iconResource(TARNWICK_EXE));
        EXPECT_TRUE(waitFor([&] {
            ClientPicture picture(window);
            return picture.headingWidth() > 0 && picture.bottomBandHeight() > 0;
        }));
    });
    expectClosedCleanly(result);
}

}  // namespace
}  // namespace orvo

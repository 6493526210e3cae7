// The example programs as a user meets them: each runs in its own process,
// shows its window with its content drawn, answers one thing the user does
// (real pointer and key input through the X server, xdotool), and ends with
// exit code 0 when its window is closed. Checked from the screen and from
// the native controls' state.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "host_command.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "screen_pixels.h"
#include "win32.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using test::className;
using test::otherProcessWindowText;
using test::require;
using test::visibleWindowOf;
using test::waitFor;
using test::xdotool;
using test::ScreenPixels;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Every native window inside the window, at any depth.
std::vector<HWND> descendantsOf(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) {
            reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> descendantsOfClass(HWND window, const std::wstring& windowClass) {
    std::vector<HWND> found;
    for (HWND child : descendantsOf(window))
        if (className(child) == windowClass) found.push_back(child);
    return found;
}

HWND descendantWithText(HWND window, const std::wstring& windowClass, const std::wstring& text) {
    for (HWND child : descendantsOfClass(window, windowClass))
        if (otherProcessWindowText(child) == text) return child;
    return nullptr;
}

HWND descendantWithTextStarting(HWND window, const std::wstring& windowClass, const std::wstring& start) {
    for (HWND child : descendantsOfClass(window, windowClass))
        if (otherProcessWindowText(child).starts_with(start)) return child;
    return nullptr;
}

bool hasVisibleStyle(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The files (not folders) directly in a folder, as the system lists them.
int filesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int files = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

// The folder of a file, in the system's form.
std::wstring folderOf(const std::string& unixPath) {
    std::string path = test::windowsPath(unixPath);
    path = path.substr(0, path.find_last_of('\\'));
    return std::wstring(path.begin(), path.end());  // the build's paths are ASCII
}

// What the file browser's status line says of a folder.
std::wstring browserStatus(const std::wstring& folder) {
    return std::to_wstring(filesIn(folder)) + L" files in " + folder + L"\\";
}

RECT screenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

void clickOn(HWND control) {
    RECT rect = screenRect(control);
    xdotool({"mousemove", std::to_string((rect.left + rect.right) / 2), std::to_string((rect.top + rect.bottom) / 2),
             "click", "1"});
}

int countPixels(const ScreenPixels& pixels, const std::function<bool(COLORREF)>& matches) {
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) count += matches(pixels.at(x, y));
    return count;
}

size_t distinctColours(const ScreenPixels& pixels) {
    std::set<COLORREF> colours;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) colours.insert(pixels.at(x, y));
    return colours.size();
}

int whitePixels(const ScreenPixels& pixels) {
    return countPixels(pixels, [](COLORREF colour) { return colour == kWhite; });
}

// Strongly red: the form's message (anti-aliased text keeps its colour at
// the strokes' cores, so a tolerance is enough).
bool reddish(COLORREF colour) { return GetRValue(colour) > 150 && GetGValue(colour) < 90 && GetBValue(colour) < 90; }

// Strongly blue: the pad's left-button ink, rgb(20, 40, 160).
bool inky(COLORREF colour) { return GetBValue(colour) > 120 && GetRValue(colour) < 90 && GetGValue(colour) < 100; }

int visibleRows(HWND window) {
    int rows = 0;
    for (HWND label : descendantsOfClass(window, L"Static"))
        rows += hasVisibleStyle(label) && otherProcessWindowText(label).starts_with(L"Row ");
    return rows;
}

long progressOf(HWND bar) {
    DWORD_PTR position = 0;
    SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position);
    return long(position);
}

HWND progressBarIn(HWND window) {
    auto bars = descendantsOfClass(window, PROGRESS_CLASSW);
    require(bars.size() == 1, "no single progress bar");
    return bars.front();
}

// The pad is the one native window of the picture's size (640 x 400, not
// scaled with the DPI).
HWND padIn(HWND window) {
    for (HWND child : descendantsOf(window)) {
        RECT rect = screenRect(child);
        if (rect.right - rect.left == 640 && rect.bottom - rect.top == 400) return child;
    }
    throw std::runtime_error("no drawing pad");
}

// The window or one of its inner windows shows a scroll bar: its content
// does not fit it.
bool scrollBarShown(HWND window) {
    std::vector<HWND> windows = descendantsOf(window);
    windows.push_back(window);
    return std::any_of(windows.begin(), windows.end(), [](HWND each) {
        return IsWindowVisible(each) && (GetWindowLongPtrW(each, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
    });
}

// The reading chart's bars, rgb(70, 130, 180), and its black text.
bool steelBlue(COLORREF colour) { return colour == RGB(70, 130, 180); }
bool inkOfText(COLORREF colour) { return GetRValue(colour) < 110 && GetGValue(colour) < 110 && GetBValue(colour) < 110; }

// The leftmost column holding a bar's colour; the picture's width if none.
int barsLeft(const ScreenPixels& chart) {
    for (int x = 0; x < chart.width(); ++x)
        for (int y = 0; y < chart.height(); ++y)
            if (steelBlue(chart.at(x, y))) return x;
    return chart.width();
}

// The bars: runs of rows with the bar colour in the bars' first column.
int barCount(const ScreenPixels& chart) {
    int left = barsLeft(chart), bars = 0;
    bool inBar = false;
    for (int y = 0; left < chart.width() && y < chart.height(); ++y) {
        bool bar = steelBlue(chart.at(left, y));
        bars += bar && !inBar;
        inBar = bar;
    }
    return bars;
}

// Text's ink in the columns from left up to right.
int inkBetween(const ScreenPixels& chart, int left, int right) {
    int ink = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = std::max(left, 0); x < std::min(right, chart.width()); ++x) ink += inkOfText(chart.at(x, y));
    return ink;
}

struct ExampleCase {
    std::string name;
    std::string program;
    std::wstring title;
    // The example's own content on the screen and in its controls, beyond
    // "not one colour"; tried until it holds.
    std::function<bool(HWND window)> contentDrawn;
    // What the user does and what follows; asserts through gtest.
    std::function<void(HWND window)> behaviour;
};

void PrintTo(const ExampleCase& example, std::ostream* out) { *out << example.name; }

const std::vector<ExampleCase> kExamples{
    {"form", FORM_EXE, L"Form example",
     [](HWND window) {
         // Two white text boxes and the buttons.
         return whitePixels(ScreenPixels(clientOnScreen(window))) > 2000 &&
                descendantWithText(window, L"Button", L"OK") && descendantWithText(window, L"Button", L"Cancel");
     },
     [](HWND window) {
         const std::wstring message = L"Please enter your name.";
         EXPECT_EQ(descendantWithText(window, L"Static", message), nullptr);
         clickOn(descendantWithText(window, L"Button", L"OK"));
         HWND label = nullptr;
         ASSERT_TRUE(waitFor([&] { return (label = descendantWithText(window, L"Static", message)) != nullptr; }));
         EXPECT_TRUE(waitFor([&] { return countPixels(ScreenPixels(screenRect(label)), reddish) > 10; }))
             << "the message is not shown in red";
     }},
    {"drawing_pad", DRAWING_PAD_EXE, L"Drawing pad example",
     [](HWND window) {
         ScreenPixels pad(screenRect(padIn(window)));
         // White paper and the grey hint on it, the buttons and the pad
         // (its picture's size at any DPI) fitting the window.
         return whitePixels(pad) > 640 * 400 / 2 && distinctColours(pad) >= 2 && !scrollBarShown(window);
     },
     [](HWND window) {
         RECT pad = screenRect(padIn(window));
         RECT stroke{pad.left + 40, pad.top + 300, pad.left + 400, pad.top + 300};
         ScreenPixels band({stroke.left, stroke.top - 4, stroke.right, stroke.top + 5});
         EXPECT_EQ(countPixels(band, inky), 0);
         xdotool({"mousemove", std::to_string(stroke.left), std::to_string(stroke.top), "mousedown", "1",
                  "mousemove", std::to_string(stroke.right), std::to_string(stroke.bottom), "mouseup", "1"});
         // A line 360 pixels long and 3 wide.
         EXPECT_TRUE(waitFor([&] {
             return countPixels(ScreenPixels({stroke.left, stroke.top - 4, stroke.right, stroke.top + 5}), inky) >
                    360;
         }));
     }},
    {"long_list", LONG_LIST_EXE, L"Long list example",
     [](HWND window) {
         return whitePixels(ScreenPixels(clientOnScreen(window))) > 10000 &&
                descendantWithText(window, L"Static", L"Row 1: Banana");
     },
     [](HWND window) {
         EXPECT_EQ(visibleRows(window), 1000);
         auto boxes = descendantsOfClass(window, L"Edit");
         ASSERT_EQ(boxes.size(), 1u);
         clickOn(boxes.front());
         xdotool({"type", "--delay", "30", "999"});
         EXPECT_TRUE(waitFor([&] { return visibleRows(window) == 1; })) << visibleRows(window) << " rows shown";
         HWND row = descendantWithText(window, L"Static", L"Row 999: Pear");
         ASSERT_NE(row, nullptr);
         EXPECT_TRUE(hasVisibleStyle(row));
         // The rows hidden above it take no room: it is the list's first.
         RECT rowOnScreen{};
         GetWindowRect(row, &rowOnScreen);
         POINT inList{rowOnScreen.left, rowOnScreen.top};
         ScreenToClient(GetParent(row), &inList);
         EXPECT_LE(inList.y, 10);
         EXPECT_NE(descendantWithText(window, L"Static", L"1 of 1000 rows"), nullptr);
     }},
    {"long_table", LONG_TABLE_EXE, L"Long table example",
     [](HWND window) {
         auto views = descendantsOfClass(window, L"SysListView32");
         return views.size() == 1 && SendMessageW(views.front(), LVM_GETITEMCOUNT, 0, 0) == 1'000'000 &&
                whitePixels(ScreenPixels(screenRect(views.front()))) > 10000 &&
                descendantWithText(window, L"Static", L"1000000 of 1000000 rows");
     },
     [](HWND window) {
         auto views = descendantsOfClass(window, L"SysListView32");
         ASSERT_EQ(views.size(), 1u);
         auto boxes = descendantsOfClass(window, L"Edit");
         ASSERT_EQ(boxes.size(), 1u);
         clickOn(boxes.front());
         xdotool({"type", "--delay", "30", "99999"});
         // The numbers holding five nines in a row (no fruit holds a digit).
         int64_t expected = 0;
         for (int number = 1; number <= 1'000'000; ++number)
             if (std::to_string(number).find("99999") != std::string::npos) ++expected;
         EXPECT_TRUE(waitFor([&] { return SendMessageW(views.front(), LVM_GETITEMCOUNT, 0, 0) == expected; }))
             << SendMessageW(views.front(), LVM_GETITEMCOUNT, 0, 0) << " rows";
         EXPECT_TRUE(waitFor([&] {
             return descendantWithText(window, L"Static",
                                       std::to_wstring(expected) + L" of 1000000 rows") != nullptr;
         }));
     }},
    {"file_browser", FILE_BROWSER_EXE, L"File browser example",
     [](HWND window) {
         // Open on its own folder: the tree and the table of its files.
         auto views = descendantsOfClass(window, L"SysListView32");
         return descendantsOfClass(window, L"SysTreeView32").size() == 1 && views.size() == 1 &&
                SendMessageW(views.front(), LVM_GETITEMCOUNT, 0, 0) == filesIn(folderOf(FILE_BROWSER_EXE)) &&
                descendantWithText(window, L"Static", browserStatus(folderOf(FILE_BROWSER_EXE))) != nullptr;
     },
     [](HWND window) {
         // Left, in the tree that has the focus, selects the folder above.
         std::wstring own = folderOf(FILE_BROWSER_EXE);
         std::wstring above = own.substr(0, own.find_last_of(L'\\'));
         xdotool({"key", "Left"});
         EXPECT_TRUE(waitFor([&] { return descendantWithText(window, L"Static", browserStatus(above)) != nullptr; }))
             << "the status line does not name " << std::string(above.begin(), above.end());
         auto views = descendantsOfClass(window, L"SysListView32");
         ASSERT_EQ(views.size(), 1u);
         EXPECT_EQ(SendMessageW(views.front(), LVM_GETITEMCOUNT, 0, 0), filesIn(above));
     }},
    {"job_progress", JOB_PROGRESS_EXE, L"Job progress example",
     [](HWND window) {
         // The bar has begun to fill: the middle row's left quarter
         // holds a colour its empty right end does not.
         ScreenPixels bar(screenRect(progressBarIn(window)));
         int middle = bar.height() / 2;
         std::set<COLORREF> empty;
         for (int x = bar.width() - 12; x < bar.width() - 2; ++x) empty.insert(bar.at(x, middle));
         bool filled = false;
         for (int x = 2; x < bar.width() / 4; ++x) filled = filled || !empty.contains(bar.at(x, middle));
         return filled && descendantWithTextStarting(window, L"Static", L"Working") != nullptr;
     },
     [](HWND window) {
         HWND bar = progressBarIn(window);
         long first = 0;
         ASSERT_TRUE(waitFor([&] { return (first = progressOf(bar)) > 0; }));
         EXPECT_TRUE(waitFor([&] { return progressOf(bar) > first; })) << "stuck at " << first;
     }},
    {"editor", EDITOR_EXE, L"Editor example",
     [](HWND window) {
         auto tabs = descendantsOfClass(window, L"SysTabControl32");
         return tabs.size() == 1 && SendMessageW(tabs.front(), TCM_GETITEMCOUNT, 0, 0) == 1 &&
                descendantsOfClass(window, L"ToolbarWindow32").size() == 1 &&
                descendantsOfClass(window, L"msctls_statusbar32").size() == 1 &&
                whitePixels(ScreenPixels(clientOnScreen(window))) > 20000;
     },
     [](HWND window) {
         // The save button's blue square fills 14 of its image's 16 cells
         // each way at any DPI (21 of 24 pixels at 144), not 14 pixels in a
         // corner of a larger image.
         HWND bar = descendantsOfClass(window, L"ToolbarWindow32").front();
         int side = 16 * test::prefixDpi() / 96;
         int blueWidth = 0, blueHeight = 0;
         EXPECT_TRUE(waitFor([&] {
             ScreenPixels pixels(screenRect(bar));
             int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
             for (int y = 0; y < pixels.height(); ++y)
                 for (int x = 0; x < pixels.width(); ++x)
                     if (pixels.at(x, y) == RGB(40, 80, 170)) {
                         left = std::min(left, x), right = std::max(right, x);
                         top = std::min(top, y), bottom = std::max(bottom, y);
                     }
             blueWidth = right - left + 1, blueHeight = bottom - top + 1;
             return right >= 0 && std::abs(blueWidth - side * 14 / 16) <= 1 && std::abs(blueHeight - side * 14 / 16) <= 1;
         })) << "the blue square is " << blueWidth << " x " << blueHeight << " for an image of " << side;
         HWND tabs = descendantsOfClass(window, L"SysTabControl32").front();
         // Ctrl+N: a new tab, shown, its empty text area taking what is typed.
         xdotool({"key", "ctrl+n"});
         ASSERT_TRUE(waitFor([&] { return SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) == 2; }));
         EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
         xdotool({"type", "--delay", "30", "new text"});
         auto shownField = [&] {
             for (HWND field : descendantsOfClass(window, L"Edit"))
                 if (IsWindowVisible(field)) return field;
             return HWND{};
         };
         EXPECT_TRUE(waitFor([&] { return shownField() && otherProcessWindowText(shownField()) == L"new text"; }));
         // Ctrl+Tab: back to the first tab and its text.
         xdotool({"key", "ctrl+Tab"});
         EXPECT_TRUE(waitFor([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == 0; }));
         EXPECT_TRUE(waitFor([&] { return shownField() && otherProcessWindowText(shownField()).starts_with(L"Files open"); }));
     }},
    {"reading_chart", READING_CHART_EXE, L"Reading chart example",
     [](HWND window) {
         ScreenPixels chart(clientOnScreen(window));
         return barCount(chart) == 7 && inkBetween(chart, 0, barsLeft(chart)) > 100;
     },
     [](HWND window) {
         int wideLeft = barsLeft(ScreenPixels(clientOnScreen(window)));
         // Narrower: the titles' column shrinks to a third of the chart, and
         // the titles too long for it end within it.
         // The chart's sizes follow the DPI, as the example's do.
         auto scaled = [](int pixels) { return pixels * test::prefixDpi() / 96; };
         SetWindowPos(window, nullptr, 0, 0, scaled(420), scaled(300), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         int narrowLeft = wideLeft;
         ASSERT_TRUE(waitFor([&] {
             ScreenPixels chart(clientOnScreen(window));
             narrowLeft = barsLeft(chart);
             return narrowLeft < wideLeft && barCount(chart) == 7;
         })) << "the bars stay " << wideLeft << " pixels from the left";
         ScreenPixels chart(clientOnScreen(window));
         const int margin = scaled(10);
         EXPECT_LE(narrowLeft, chart.width() / 3 + 2 * margin);
         EXPECT_EQ(inkBetween(chart, narrowLeft - margin, narrowLeft), 0) << "a title runs into the bars";
         EXPECT_GT(inkBetween(chart, 0, narrowLeft - margin), 100) << "the titles are shown";
     }},
};

class ExampleTest : public ::testing::TestWithParam<ExampleCase> {
protected:
    // Starts the example, waits for its window and its content, lets the
    // test drive it, then asks the window to close as its close button does.
    void runAndClose(const std::function<void(HWND)>& drive) {
        const ExampleCase& example = GetParam();
        auto result = test::runChild(test::windowsPath(example.program), {}, {}, 60s, [&](unsigned long processId) {
            HWND window = nullptr;
            require(waitFor([&] { return (window = visibleWindowOf(processId, example.title)) != nullptr; }, 30s),
                    "the window did not appear");
            EXPECT_TRUE(waitFor([&] { return distinctColours(ScreenPixels(clientOnScreen(window))) > 2; }))
                << "the window is one colour";
            EXPECT_TRUE(waitFor([&] { return example.contentDrawn(window); })) << "the content is not drawn";
            drive(window);
            PostMessageW(window, WM_CLOSE, 0, 0);
        });
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_EQ(result.standardError, "");
        EXPECT_TRUE(result.boxes.empty()) << result.boxes.front().text;
    }
};

TEST_P(ExampleTest, ShowsItsContentAndEndsWithExitCodeZeroWhenClosed) {
    runAndClose([](HWND) {});
}

TEST_P(ExampleTest, AnswersTheUser) { runAndClose(GetParam().behaviour); }

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvo

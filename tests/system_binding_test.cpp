/*
 * Checks how the toolkit fills its table of system function pointers, both when binding works and
 * when it fails. The successful cases bind inside the test process: one passes in a loader that
 * records each request and forwards it to the real one, then compares the record with a
 * hand-written list; another compares the bound pointers with the addresses the libraries export.
 * The failing cases run a helper program as a child, because a failed binding ends the process
 * with code 1, and judge it by its exit code, its output streams and its message boxes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "system_functions.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::runChild;
using test::withoutCarriageReturns;
using test::windowsPath;

// One library with the functions requested from it, in request order. The strings are compared by
// content with what the binder passes, so the spelling and letter case must match its own.
struct LibraryFunctions {
    const char* library;
    std::vector<const char*> functions;
};

// The binding order: each library, then its functions.
const std::vector<LibraryFunctions> expectedOrder = {
    {"Kernel32.dll", {"MultiByteToWideChar", "WideCharToMultiByte"}},
    {"Comdlg32.dll", {"GetOpenFileNameW", "CommDlgExtendedError", "GetSaveFileNameW", "ChooseColorW", "ChooseFontW"}},
    {"Shell32.dll", {"SHBrowseForFolderW", "SHGetPathFromIDListW", "DragQueryFileW", "DragFinish", "DragAcceptFiles"}},
    {"Gdiplus.dll",
     {"GdipDeleteFont",         "GdipDeleteBrush",         "GdipDeletePen",
      "GdipDeleteGraphics",     "GdipCreateFontFamilyFromName", "GdipGetGenericFontFamilySansSerif",
      "GdipCreateFont",
      "GdipDeleteFontFamily",   "GdipCreateSolidFill",     "GdipDrawString",
      "GdipCreatePen1",         "GdipDrawLineI",           "GdipFillRectangleI",
      "GdipDrawRectangleI",     "GdipFillEllipseI",        "GdipDrawEllipseI",
      "GdipDrawArc",            "GdipDrawImageRectI",      "GdipBitmapSetPixel",
      "GdipMeasureString",      "GdipDisposeImage",        "GdipCreateFromHDC",
      "GdipCreateBitmapFromGraphics", "GdipGetImageGraphicsContext", "GdipSetTextRenderingHint",
      "GdipCreateBitmapFromFile", "GdipGetImageWidth",     "GdipGetImageHeight",
      "GdipSaveImageToFile",    "GdipBitmapLockBits",      "GdipBitmapUnlockBits",
      "GdipCreateBitmapFromScan0", "GdipCreateHICONFromBitmap", "GdiplusStartup",
      "GdipGetEmHeight",        "GdipGetCellAscent",       "GdipGetCellDescent",
      "GdipSaveGraphics",       "GdipRestoreGraphics",     "GdipSetClipRectI",
      "GdipDrawPolygon",        "GdipDrawLines"}},
    {"Gdi32.dll",
     {"SetPixel", "CreateCompatibleDC", "DeleteObject", "CreateFontW", "SelectObject", "GetTextExtentPoint32W", "GetTextMetricsW",
      "DeleteDC", "CreateSolidBrush", "SetTextColor", "SetBkColor", "SetBkMode", "ExcludeClipRect",
      "GetDeviceCaps", "SaveDC", "RestoreDC", "GetClipBox"}},
    {"User32.dll",
     {"EnableWindow",     "DestroyWindow",     "ShowWindow",       "SetWindowLongPtrW",  "SetWindowLongA",
      "SetWindowPos",     "GetCursorPos",      "MonitorFromPoint", "GetMonitorInfoA",    "SetWindowTextW",
      "SetParent",        "SendMessageA",      "ShowScrollBar",    "SetScrollInfo",      "InvalidateRect",
      "SetFocus",         "GetDC",             "PeekMessageW",     "TranslateMessage",   "DispatchMessageW",
      "GetSysColor",      "GetWindowTextLengthW", "GetWindowTextW", "LoadCursorA",       "RegisterClassExW",
      "GetWindowLongPtrW", "GetWindowRect",    "GetClientRect",    "GetKeyboardState",   "MapVirtualKeyW",
      "ToUnicode",        "GetNextDlgTabItem", "DefWindowProcW",   "BeginPaint",         "EndPaint",
      "CallWindowProcW",  "FillRect",          "CreateWindowExW",  "GetSystemMetrics",   "GetKeyState",
      "GetMessageW",      "MessageBoxW",       "ReleaseDC",
      "DestroyIcon",      "PostQuitMessage",   "SystemParametersInfoW", "IsIconic", "IsWindowEnabled", "FindWindowExW", "RedrawWindow",
      "PostMessageW",     "MapWindowPoints",   "GetScrollInfo",
      "SendMessageW",     "GetFocus",          "GetParent",        "SetTimer",           "KillTimer",
      "CreateMenu",       "CreatePopupMenu",   "AppendMenuW",      "SetMenu",            "DrawMenuBar",
      "DestroyMenu",      "CheckMenuItem",     "EnableMenuItem",   "OpenClipboard",      "CloseClipboard",
      "EmptyClipboard",   "GetClipboardData",  "SetClipboardData", "IsClipboardFormatAvailable",
      "DrawTextW",
      "TrackMouseEvent",  "WindowFromPoint",   "SetCursor",        "LoadCursorW",
      "WindowFromDC",     "SetCapture",        "ReleaseCapture",   "GetCapture",
      "DeleteMenu",       "SetMenuItemInfoW", "GetQueueStatus"}},
    {"Ole32.dll", {"CoTaskMemFree", "CoInitializeEx", "CoUninitialize"}},
    {"Comctl32.dll", {"InitCommonControlsEx", "ImageList_Create", "ImageList_ReplaceIcon", "ImageList_Destroy", "ImageList_SetImageCount", "ImageList_Copy"}},
    {"UxTheme.dll", {"SetWindowTheme"}},
};

// Order matters here, not just membership: a function added to the toolkit's table must be entered
// in expectedOrder at the same place, and the total below raised.
TEST(SystemBinding, LoadsEachLibraryOnceBeforeItsFunctionsInTableOrder) {
    std::vector<std::string> calls;
    const SystemLoader& system = systemDirectoryLoader();
    SystemLoader recording{
        [&](const char* library) {
            // The prefix keeps library loads apart from function lookups in the single list, which
            // is what lets one comparison check how the two interleave.
            calls.push_back(std::string("load ") + library);
            return system.loadLibrary(library);
        },
        [&](HMODULE library, const char* function) {
            calls.push_back(function);
            return system.getProcAddress(library, function);
        },
    };
    bindSystemFunctions(recording);

    // Flattens the table into the recorder's format: "load Kernel32.dll", its two function names,
    // then "load Comdlg32.dll" as the fourth entry, and so on.
    std::vector<std::string> expected;
    size_t functions = 0;
    for (const auto& [library, names] : expectedOrder) {
        expected.push_back(std::string("load ") + library);
        expected.insert(expected.end(), names.begin(), names.end());
        functions += names.size();
    }
    // The total is written out by hand because the comparison below can't notice a name dropped
    // from both the toolkit's table and expectedOrder.
    EXPECT_EQ(functions, 165u) << "the 95 functions, ReleaseDC, DestroyIcon, CoTaskMemFree, InitCommonControlsEx, "
                                  "GdipGetGenericFontFamilySansSerif, PostQuitMessage, SystemParametersInfoW, IsIconic, "
                                  "GdipCreateBitmapFromScan0, ExcludeClipRect, GetDeviceCaps, IsWindowEnabled, FindWindowExW, RedrawWindow, "
                                  "PostMessageW, MapWindowPoints, GetScrollInfo, SendMessageW, GetFocus, GetParent, SetTimer, "
                                  "KillTimer, the ten menu functions, the six clipboard functions, DrawTextW, CoInitializeEx, "
                                  "CoUninitialize, TrackMouseEvent, WindowFromPoint, SetCursor, LoadCursorW, SaveDC, RestoreDC, "
                                  "WindowFromDC, SetCapture, ReleaseCapture, GetCapture, SetWindowTheme, "
                                  "GdipGetEmHeight, GdipGetCellAscent, GdipGetCellDescent, ChooseColorW, ChooseFontW, GetTextMetricsW, the five image list functions, the three GDI+ clipping functions, GetQueueStatus, GetClipBox, "
                                  "GdipDrawPolygon and GdipDrawLines";
    // Whole lists are compared, 9 loads and 165 names making 174 entries, so a missing, extra,
    // repeated or misplaced request fails.
    EXPECT_EQ(calls, expected);
}

TEST(SystemBinding, EveryPointerHoldsItsNamedExport) {
    bindSystemFunctions();
    // GetModuleHandleA finds only modules already loaded and loads none itself, so the binding has
    // to run first. Addresses are compared as void* because each function has its own pointer
    // type.
    auto exported = [](const char* library, const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(library), name));
    };
// The same token names the sys:: pointer and, as a string, the export, so a pointer filled from a
// differently named export is caught.
#define CHECK_WIN(library, name) \
    EXPECT_EQ(reinterpret_cast<void*>(sys::name), exported(library, #name)) << #name;
#define CHECK_GDIP(name) CHECK_WIN("Gdiplus.dll", name)
    // Expands one check per table entry; the check macro brings its own semicolon, so none follows
    // here.
    ORVO_SYSTEM_FUNCTIONS(CHECK_WIN, CHECK_GDIP)
#undef CHECK_GDIP
#undef CHECK_WIN
    EXPECT_NE(sys::ReleaseDC, nullptr);
}

TEST(SystemBindingFailure, MissingLibraryIsReportedOnStandardErrorAndInABox) {
    auto result = runChild(windowsPath(BINDING_FAILURE_EXE), {"load", "Gdiplus.dll"});
    // Stops here on a timeout, as the results below mean something only for a child that ended by
    // itself.
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u);
    // The C runtime's text mode on Windows writes a line end as CR LF, hence the stripping before
    // comparing.
    EXPECT_EQ(withoutCarriageReturns(result.standardError), "could not load: Gdiplus.dll\n");
    // Must be an ASSERT, since the lines below index boxes[0].
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, "could not load: Gdiplus.dll");
    EXPECT_EQ(result.boxes[0].title, "Error") << "no caption given: the system's default";
    // Binding stopped there: no later library was asked for.
    std::string output = withoutCarriageReturns(result.standardOutput);
    // Shows that the child does trace its loads, which gives the two absence checks below their
    // meaning. Gdi32.dll is the library straight after Gdiplus.dll in the binding order.
    EXPECT_NE(output.find("loading Gdiplus.dll"), std::string::npos);
    EXPECT_EQ(output.find("loading Gdi32.dll"), std::string::npos);
    EXPECT_EQ(output.find("bound"), std::string::npos);
}

TEST(SystemBindingFailure, MissingFunctionIsReportedOnStandardErrorOnly) {
    // GdipDrawArc is the 17th of the 42 Gdiplus.dll functions, so binding fails partway through a
    // library that did load.
    auto result = runChild(windowsPath(BINDING_FAILURE_EXE), {"import", "GdipDrawArc"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_EQ(withoutCarriageReturns(result.standardError), "could not import: GdipDrawArc\n");
    EXPECT_TRUE(result.boxes.empty());
    std::string output = withoutCarriageReturns(result.standardOutput);
    // Neither the next library nor the final "bound" may appear: one missing function ends the
    // whole binding, not just its own library's part.
    EXPECT_EQ(output.find("loading Gdi32.dll"), std::string::npos);
    EXPECT_EQ(output.find("bound"), std::string::npos);
}

}  // namespace
}  // namespace orvo

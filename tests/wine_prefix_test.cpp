// The Wine prefixes the tests run in: fonts, DPI and crash handling as the
// tests of drawing, layout and process endings expect them.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>

#include "child_process.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::prefixDpi;

TEST(WinePrefix, ScreenDpiIsThePrefixDpi) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), prefixDpi());
    ReleaseDC(nullptr, screen);
}

TEST(WinePrefix, GdiplusFindsArialAndConsolas) {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    // An assertion rather than an expectation: the font lookups below need GDI+ running, so a
    // failed start ends the test here.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    for (const wchar_t* family : {L"Arial", L"Consolas"}) {
        Gdiplus::GpFontFamily* found = nullptr;
        EXPECT_EQ(Gdiplus::DllExports::GdipCreateFontFamilyFromName(family, nullptr, &found), Gdiplus::Ok);
        if (found) Gdiplus::DllExports::GdipDeleteFontFamily(found);
    }
    Gdiplus::GdiplusShutdown(token);
}

// A hash of the pixels a text leaves on a white bitmap.
uint64_t inkOf(const wchar_t* text) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, 100, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutW(dc, 0, 0, text, lstrlenW(text));
    // GDI may batch drawing calls; the flush completes them before the pixels are read back.
    GdiFlush();
    // Pixels are mixed in one after another, wrapping at 64 bits, so their positions count as well
    // as their colours.
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) hash = (hash ^ GetPixel(dc, x, y)) * 1099511628211ull;
    // The bitmap and font must be out of the context before they are deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return hash;
}

TEST(WinePrefix, JapaneseTextDrawsGlyphsNotBoxes) {
    uint64_t blank = inkOf(L"");
    uint64_t japanese = inkOf(L"\u3053\u308c");
    uint64_t missing = inkOf(L"\uE000\uE001");  // private use: drawn as missing-glyph boxes
    // Differing from blank shows that something was drawn; differing from the private-use text
    // shows that it was not those same boxes.
    EXPECT_NE(japanese, blank);
    EXPECT_NE(japanese, missing);
}

TEST(WinePrefix, ACrashEndsTheProcessInsteadOfWaitingInADebugger) {
    // The time limit makes a process that never ends a failed check below.
    auto result = test::runChild(test::windowsPath(CRASH_EXE), {}, {}, std::chrono::seconds(20));
    EXPECT_FALSE(result.timedOut);
    EXPECT_NE(result.exitCode, 0u);
}

}  // namespace
}  // namespace orvo

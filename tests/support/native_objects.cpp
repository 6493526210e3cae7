#include "native_objects.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace orvo::test {

namespace {

// The shared GDI handle table: its address sits in the PEB, it has 65536
// cells of 24 bytes, and a cell is in use when its type byte is not zero.
constexpr size_t gdiTableOffsetInPeb = 0xF8;
constexpr size_t gdiTableCells = 65536;
constexpr size_t gdiCellSize = 24;
constexpr size_t gdiCellTypeOffset = 14;

const uint8_t* gdiHandleTable() {
    // The thread block at gs:0 holds the PEB's address at 0x60.
    const uint8_t* peb = nullptr;
    asm("movq %%gs:0x60, %0" : "=r"(peb));
    return *reinterpret_cast<const uint8_t* const*>(peb + gdiTableOffsetInPeb);
}

// Looked up at run time: the benchmarks built on the toolkit import nothing
// but Kernel32 and the C runtime, and this file is compiled into them.
template <class Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) user32 = LoadLibraryW(L"user32.dll");
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM count) {
    static const auto enumChildWindows = user32Function<decltype(&EnumChildWindows)>("EnumChildWindows");
    ++*reinterpret_cast<size_t*>(count);
    enumChildWindows(window, countChild, count);
    return TRUE;
}

}  // namespace

size_t liveGdiObjects() {
    const uint8_t* table = gdiHandleTable();
    size_t live = 0;
    for (size_t cell = 0; cell < gdiTableCells; ++cell)
        if (table[cell * gdiCellSize + gdiCellTypeOffset] != 0) ++live;
    return live;
}

size_t liveWindows() {
    static const auto enumThreadWindows = user32Function<decltype(&EnumThreadWindows)>("EnumThreadWindows");
    size_t count = 0;
    enumThreadWindows(GetCurrentThreadId(), countTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

void fillDeviceContextCache(HWND window, int count) {
    static const auto getDC = user32Function<decltype(&GetDC)>("GetDC");
    static const auto releaseDC = user32Function<decltype(&ReleaseDC)>("ReleaseDC");
    std::vector<HDC> held;
    for (int i = 0; i < count; ++i)
        if (HDC dc = getDC(window)) held.push_back(dc);
    for (HDC dc : held) releaseDC(window, dc);
}

}  // namespace orvo::test

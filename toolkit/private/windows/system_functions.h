// Every User32, GDI, GDI+, Shell32, Comdlg32 and Ole32 function the toolkit calls,
// bound by name once at start-up. The program's import table then holds
// Kernel32 and the C runtime only; tests may wrap a pointer to observe calls.
#pragma once

#include <functional>
#include <span>

#include "program.h"
#include "win32.h"

// Binding order: each library is loaded just before its first function.
// ReleaseDC, DestroyIcon and CoTaskMemFree release what GetDC, the window
// icon and the folder dialog hand out; Comctl32 registers the progress bar
// class; UxTheme turns a control's visual style off. Functions added since
// come last in their library's group.
// WIN(library, name) for functions declared at global scope, GDIP(name) for the
// GDI+ flat API.
#define ORVO_SYSTEM_FUNCTIONS(WIN, GDIP)                                                               \
    WIN("Kernel32.dll", MultiByteToWideChar)                                                           \
    WIN("Kernel32.dll", WideCharToMultiByte)                                                           \
    WIN("Comdlg32.dll", GetOpenFileNameW)                                                              \
    WIN("Comdlg32.dll", CommDlgExtendedError)                                                          \
    WIN("Comdlg32.dll", GetSaveFileNameW)                                                              \
    WIN("Comdlg32.dll", ChooseColorW)                                                                  \
    WIN("Comdlg32.dll", ChooseFontW)                                                                   \
    WIN("Shell32.dll", SHBrowseForFolderW)                                                             \
    WIN("Shell32.dll", SHGetPathFromIDListW)                                                           \
    WIN("Shell32.dll", DragQueryFileW)                                                                 \
    WIN("Shell32.dll", DragFinish)                                                                     \
    WIN("Shell32.dll", DragAcceptFiles)                                                                \
    GDIP(GdipDeleteFont)                                                                               \
    GDIP(GdipDeleteBrush)                                                                              \
    GDIP(GdipDeletePen)                                                                                \
    GDIP(GdipDeleteGraphics)                                                                           \
    GDIP(GdipCreateFontFamilyFromName)                                                                 \
    GDIP(GdipGetGenericFontFamilySansSerif)                                                            \
    GDIP(GdipCreateFont)                                                                               \
    GDIP(GdipDeleteFontFamily)                                                                         \
    GDIP(GdipCreateSolidFill)                                                                          \
    GDIP(GdipDrawString)                                                                               \
    GDIP(GdipCreatePen1)                                                                               \
    GDIP(GdipDrawLineI)                                                                                \
    GDIP(GdipFillRectangleI)                                                                           \
    GDIP(GdipDrawRectangleI)                                                                           \
    GDIP(GdipFillEllipseI)                                                                             \
    GDIP(GdipDrawEllipseI)                                                                             \
    GDIP(GdipDrawArc)                                                                                  \
    GDIP(GdipDrawImageRectI)                                                                           \
    GDIP(GdipBitmapSetPixel)                                                                           \
    GDIP(GdipMeasureString)                                                                            \
    GDIP(GdipDisposeImage)                                                                             \
    GDIP(GdipCreateFromHDC)                                                                            \
    GDIP(GdipCreateBitmapFromGraphics)                                                                 \
    GDIP(GdipGetImageGraphicsContext)                                                                  \
    GDIP(GdipSetTextRenderingHint)                                                                     \
    GDIP(GdipCreateBitmapFromFile)                                                                     \
    GDIP(GdipGetImageWidth)                                                                            \
    GDIP(GdipGetImageHeight)                                                                           \
    GDIP(GdipSaveImageToFile)                                                                          \
    GDIP(GdipBitmapLockBits)                                                                           \
    GDIP(GdipBitmapUnlockBits)                                                                         \
    GDIP(GdipCreateBitmapFromScan0)                                                                    \
    GDIP(GdipCreateHICONFromBitmap)                                                                    \
    GDIP(GdiplusStartup)                                                                               \
    GDIP(GdipGetEmHeight)                                                                              \
    GDIP(GdipGetCellAscent)                                                                            \
    GDIP(GdipGetCellDescent)                                                                           \
    GDIP(GdipSaveGraphics)                                                                             \
    GDIP(GdipRestoreGraphics)                                                                          \
    GDIP(GdipSetClipRectI)                                                                             \
    GDIP(GdipDrawPolygon)                                                                              \
    GDIP(GdipDrawLines)                                                                                \
    WIN("Gdi32.dll", SetPixel)                                                                         \
    WIN("Gdi32.dll", CreateCompatibleDC)                                                               \
    WIN("Gdi32.dll", DeleteObject)                                                                     \
    WIN("Gdi32.dll", CreateFontW)                                                                      \
    WIN("Gdi32.dll", SelectObject)                                                                     \
    WIN("Gdi32.dll", GetTextExtentPoint32W)                                                            \
    WIN("Gdi32.dll", GetTextMetricsW)                                                                  \
    WIN("Gdi32.dll", DeleteDC)                                                                         \
    WIN("Gdi32.dll", CreateSolidBrush)                                                                 \
    WIN("Gdi32.dll", SetTextColor)                                                                     \
    WIN("Gdi32.dll", SetBkColor)                                                                       \
    WIN("Gdi32.dll", SetBkMode)                                                                        \
    WIN("Gdi32.dll", ExcludeClipRect)                                                                  \
    WIN("Gdi32.dll", GetDeviceCaps)                                                                    \
    WIN("Gdi32.dll", SaveDC)                                                                           \
    WIN("Gdi32.dll", RestoreDC)                                                                        \
    WIN("Gdi32.dll", GetClipBox)                                                                       \
    WIN("User32.dll", EnableWindow)                                                                    \
    WIN("User32.dll", DestroyWindow)                                                                   \
    WIN("User32.dll", ShowWindow)                                                                      \
    WIN("User32.dll", SetWindowLongPtrW)                                                               \
    WIN("User32.dll", SetWindowLongA)                                                                  \
    WIN("User32.dll", SetWindowPos)                                                                    \
    WIN("User32.dll", GetCursorPos)                                                                    \
    WIN("User32.dll", MonitorFromPoint)                                                                \
    WIN("User32.dll", GetMonitorInfoA)                                                                 \
    WIN("User32.dll", SetWindowTextW)                                                                  \
    WIN("User32.dll", SetParent)                                                                       \
    WIN("User32.dll", SendMessageA)                                                                    \
    WIN("User32.dll", ShowScrollBar)                                                                   \
    WIN("User32.dll", SetScrollInfo)                                                                   \
    WIN("User32.dll", InvalidateRect)                                                                  \
    WIN("User32.dll", SetFocus)                                                                        \
    WIN("User32.dll", GetDC)                                                                           \
    WIN("User32.dll", PeekMessageW)                                                                    \
    WIN("User32.dll", TranslateMessage)                                                                \
    WIN("User32.dll", DispatchMessageW)                                                                \
    WIN("User32.dll", GetSysColor)                                                                     \
    WIN("User32.dll", GetWindowTextLengthW)                                                            \
    WIN("User32.dll", GetWindowTextW)                                                                  \
    WIN("User32.dll", LoadCursorA)                                                                     \
    WIN("User32.dll", RegisterClassExW)                                                                \
    WIN("User32.dll", GetWindowLongPtrW)                                                               \
    WIN("User32.dll", GetWindowRect)                                                                   \
    WIN("User32.dll", GetClientRect)                                                                   \
    WIN("User32.dll", GetKeyboardState)                                                                \
    WIN("User32.dll", MapVirtualKeyW)                                                                  \
    WIN("User32.dll", ToUnicode)                                                                       \
    WIN("User32.dll", GetNextDlgTabItem)                                                               \
    WIN("User32.dll", DefWindowProcW)                                                                  \
    WIN("User32.dll", BeginPaint)                                                                      \
    WIN("User32.dll", EndPaint)                                                                        \
    WIN("User32.dll", CallWindowProcW)                                                                 \
    WIN("User32.dll", FillRect)                                                                        \
    WIN("User32.dll", CreateWindowExW)                                                                 \
    WIN("User32.dll", GetSystemMetrics)                                                                \
    WIN("User32.dll", GetKeyState)                                                                     \
    WIN("User32.dll", GetMessageW)                                                                     \
    WIN("User32.dll", MessageBoxW)                                                                     \
    WIN("User32.dll", ReleaseDC)                                                                       \
    WIN("User32.dll", DestroyIcon)                                                                     \
    WIN("User32.dll", PostQuitMessage)                                                                 \
    WIN("User32.dll", SystemParametersInfoW)                                                           \
    WIN("User32.dll", IsIconic)                                                                        \
    WIN("User32.dll", IsWindowEnabled)                                                                 \
    WIN("User32.dll", FindWindowExW)                                                                   \
    WIN("User32.dll", RedrawWindow)                                                                    \
    WIN("User32.dll", PostMessageW)                                                                    \
    WIN("User32.dll", MapWindowPoints)                                                                 \
    WIN("User32.dll", GetScrollInfo)                                                                   \
    WIN("User32.dll", SendMessageW)                                                                    \
    WIN("User32.dll", GetFocus)                                                                        \
    WIN("User32.dll", GetParent)                                                                       \
    WIN("User32.dll", SetTimer)                                                                        \
    WIN("User32.dll", KillTimer)                                                                       \
    WIN("User32.dll", CreateMenu)                                                                      \
    WIN("User32.dll", CreatePopupMenu)                                                                 \
    WIN("User32.dll", AppendMenuW)                                                                     \
    WIN("User32.dll", SetMenu)                                                                         \
    WIN("User32.dll", DrawMenuBar)                                                                     \
    WIN("User32.dll", DestroyMenu)                                                                     \
    WIN("User32.dll", CheckMenuItem)                                                                   \
    WIN("User32.dll", EnableMenuItem)                                                                  \
    WIN("User32.dll", OpenClipboard)                                                                   \
    WIN("User32.dll", CloseClipboard)                                                                  \
    WIN("User32.dll", EmptyClipboard)                                                                  \
    WIN("User32.dll", GetClipboardData)                                                                \
    WIN("User32.dll", SetClipboardData)                                                                \
    WIN("User32.dll", IsClipboardFormatAvailable)                                                      \
    WIN("User32.dll", DrawTextW)                                                                       \
    WIN("User32.dll", TrackMouseEvent)                                                                 \
    WIN("User32.dll", WindowFromPoint)                                                                 \
    WIN("User32.dll", SetCursor)                                                                       \
    WIN("User32.dll", LoadCursorW)                                                                     \
    WIN("User32.dll", WindowFromDC)                                                                    \
    WIN("User32.dll", SetCapture)                                                                      \
    WIN("User32.dll", ReleaseCapture)                                                                  \
    WIN("User32.dll", GetCapture)                                                                      \
    WIN("User32.dll", DeleteMenu)                                                                      \
    WIN("User32.dll", SetMenuItemInfoW)                                                                \
    WIN("User32.dll", GetQueueStatus)                                                                  \
    WIN("Ole32.dll", CoTaskMemFree)                                                                    \
    WIN("Ole32.dll", CoInitializeEx)                                                                   \
    WIN("Ole32.dll", CoUninitialize)                                                                   \
    WIN("Comctl32.dll", InitCommonControlsEx)                                                          \
    WIN("Comctl32.dll", ImageList_Create)                                                              \
    WIN("Comctl32.dll", ImageList_ReplaceIcon)                                                         \
    WIN("Comctl32.dll", ImageList_Destroy)                                                             \
    WIN("Comctl32.dll", ImageList_SetImageCount)                                                       \
    WIN("Comctl32.dll", ImageList_Copy)                                                                \
    WIN("UxTheme.dll", SetWindowTheme)

namespace orvo::sys {

// GdiplusStartup lives in Gdiplus, the flat API in Gdiplus::DllExports.
namespace gdiplus_api {
using namespace Gdiplus;
using namespace Gdiplus::DllExports;
}  // namespace gdiplus_api

// Makes one pointer per entry: DestroyWindow becomes inline decltype(&::DestroyWindow)
// DestroyWindow = nullptr. The leading :: picks the system's declaration and not the variable
// being declared. decltype only reads the type, so no import is created. inline gives all source
// files the same variable, which is why binding it in one place serves every caller. Functions
// with A and W forms must be listed with their suffix, because the bare name is a macro of the
// Windows headers and not an exported name.
#define ORVO_DECLARE_WIN(library, name) inline decltype(&::name) name = nullptr;
// Same as above for GDI+, but the type is looked up through gdiplus_api, whose using directives
// let one qualified name reach either namespace. The variable itself still lands directly in
// orvo::sys, so callers write sys::GdipCreateFont and sys::GdiplusStartup alike, without the GDI+
// namespaces. No library argument is needed, since the binding side supplies "Gdiplus.dll" for
// these entries.
#define ORVO_DECLARE_GDIP(name) inline decltype(&gdiplus_api::name) name = nullptr;
// The pointers are null until bindSystemFunctions has run, so no call through orvo::sys may come
// earlier, not even from the constructor of a global object. One new line in the table both
// declares the pointer here and binds it at start-up; listing a name twice would define the
// variable twice and not compile. Calls need the sys:: prefix: a bare DestroyWindow inside orvo
// means the system's own declaration, which would put User32 back into the import table and pass
// by a pointer wrapped by a test.
ORVO_SYSTEM_FUNCTIONS(ORVO_DECLARE_WIN, ORVO_DECLARE_GDIP)
#undef ORVO_DECLARE_WIN
#undef ORVO_DECLARE_GDIP

}  // namespace orvo::sys

namespace orvo {

// An address from GetProcAddress as the function type it really has. The
// detour through void(*)() tells the compiler the signature change is meant.
template <class Function>
Function functionCast(FARPROC address) {
    // Nothing checks that the type fits the function, so a wrong signature shows only when the
    // call goes wrong. The table avoids this by taking the type from the pointer's own
    // declaration; code that looks up an optional function has to name the right type itself, best
    // through decltype of the system's declaration. A null address stays null through both casts,
    // so the result of an optional lookup can be cast first and tested afterwards.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// How libraries and functions are found. The default loads system libraries
// from the system directory only, so a DLL planted beside the program or in
// the current directory is never picked up.
struct SystemLoader {
    // Called for the first binding and again whenever the library name differs from the binding
    // before it; for the table above, with its nine groups, that makes nine calls. Null means the
    // library cannot be had, and bindFunctions then ends the process. The handle is not given back
    // after binding, so a replacement loader must return one that stays valid while the bound
    // functions are in use. Being a std::function, it may carry state, for example a list of the
    // names asked for.
    std::function<HMODULE(const char* library)> loadLibrary;
    // Called once per binding, with the handle loadLibrary last returned, which is not null at
    // that point. A null result ends the process with the function's name. A replacement may
    // return the address of another function, but it must have the same signature and calling
    // convention as the one named, because the address is cast without a check. Both members must
    // be set: calling an empty std::function throws.
    std::function<FARPROC(HMODULE library, const char* function)> getProcAddress;
};

// Returns the same object at each call, so the reference may be kept while the program runs. Its
// two members are loadOptionalLibrary and findOptionalFunction, which report a failure as null;
// whether that is fatal is decided by the caller, as bindFunctions does.
const SystemLoader& systemDirectoryLoader();

// One function to bind: its library as loaded, its exported name, and where
// to store its address.
struct FunctionBinding {
    // Compared by its characters with the previous binding's library, so two equal literals at
    // different addresses count as one library. The comparison is exact, though: "User32.dll"
    // followed by "USER32.dll" would be loaded a second time. Bindings of one library should
    // therefore share a spelling and stand together. It must not be null, and as only the pointer
    // is kept, the text has to outlive the binding; string literals do.
    const char* library;
    // Must match the export exactly, including case and any A or W suffix, because GetProcAddress
    // compares names case-sensitively. It is also the name printed when the lookup fails.
    const char* name;
    // Each binding brings its own small function that knows both the pointer to fill and its type,
    // which lets one array hold functions of many signatures. It is a plain function pointer, so a
    // lambda used here cannot capture anything; the target has to be reachable by name, as the
    // variables in orvo::sys are. bindFunctions calls it at once after a successful lookup, before
    // the next binding is tried, and only with an address that is not null.
    void (*store)(FARPROC address);
};

// Binds each function in order, loading each library once before its first
// function. A library that cannot be loaded writes "could not load: <library>"
// to standard error and shows it in a message box; a missing function writes
// "could not import: <name>". Either way the process ends with exit code 1.
void bindFunctions(std::span<const FunctionBinding> bindings, const SystemLoader& loader);

// Binds the whole table above; bindSystemFunctions() (program.h) uses the
// system directory loader.
void bindSystemFunctions(const SystemLoader& loader);

// A library or function that may be missing: null instead of ending the program.
HMODULE loadOptionalLibrary(const char* library);
// A null library gives null, so the result of loadOptionalLibrary can be passed straight in and
// one test at the end covers a missing library and a missing function. failToLoad does this to
// find MessageBoxA while the table may be only partly bound. The address has to go through
// functionCast before it is called.
FARPROC findOptionalFunction(HMODULE library, const char* function);

}  // namespace orvo

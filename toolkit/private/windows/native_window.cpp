/*
 * Wraps Win32 window calls so that errors raised in window procedures, and the system failures
 * checked for here, reach the caller as exceptions. Many of these calls run window procedures
 * before they return, so a PCallErrors is set up just before the call and its rethrow comes after
 * it. Where the system's own result is checked, that check comes before the rethrow and wins over
 * a handler's error; creation is the exception and reports the handler's error first. Class names
 * and window text arrive as UTF-8 and are converted before the call.
 */
#include "native_window.h"

#include "app.h"
#include "error_bridge.h"
#include "int32_range.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// What a window of each class the toolkit makes is, for an error that says
// which one the system would not make.
std::string windowKind(const std::string& className) {
    struct Kind {
        const char* className;
        const char* kind;
    };
    static constexpr Kind kinds[] = {
        {"1", "a window"},
        {"2", "a container"},
        {"3", "a self-drawn control"},
        {"BUTTON", "a button, check box, radio button or frame"},
        {"STATIC", "a label"},
        {"EDIT", "a text box or text area"},
        {"COMBOBOX", "a combo box"},
        {"LISTBOX", "a list box"},
        {PROGRESS_CLASSA, "a progress bar"},
        {TRACKBAR_CLASSA, "a slider"},
        {UPDOWN_CLASSA, "the arrows of a spin box"},
        {STATUSCLASSNAMEA, "a status bar"},
        {TOOLBARCLASSNAMEA, "a tool bar"},
        {TOOLTIPS_CLASSA, "a tooltip"},
        {DATETIMEPICK_CLASSA, "a date picker"},
        {"SysTabControl32", "a tab view"},
        {"SysListView32", "a table view"},
        {"SysTreeView32", "a tree view"},
    };
    // The match is exact, case included: "EDIT" gives "a text box or text area", while "Edit"
    // would fall through to "a window". A class without a row still works, but its creation error
    // names it less precisely.
    for (const auto& [name, kind] : kinds)
        if (className == name) return kind;
    return "a window";
}

}  // namespace

HWND pCreateWindowEx(DWORD extendedStyle, const std::string& className, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
    std::wstring classNameUtf16 = pUtf8ToUtf16(className);
    PCallErrors errors;
    HWND handle = sys::CreateWindowExW(extendedStyle, classNameUtf16.c_str(), nullptr, style, x, y, width, height,
                                       parent, menu, instance, parameter);
    // Creation sends messages; an error raised while handling them comes
    // first, and the window it leaves behind is no one's.
    try {
        errors.rethrow();
    } catch (...) {
        // Called directly, not through pDestroyWindow, which could raise a second error in place
        // of the one being passed on.
        if (handle) sys::DestroyWindow(handle);
        throw;
    }
    if (!handle)
        pRaiseLastOSError("The system could not make the native window of " + windowKind(className) + " (class " +
                          className + ")");
    return handle;
}

// The style comes before the extended style here, the reverse of pCreateWindowEx; both are DWORDs,
// so the compiler accepts a mix-up. The userdata is stored only once creation has returned, so
// messages sent during creation find 0 there. The window keeps the bare pointer and does not own
// what it points to.
HWND pCreateWindowExWithUserdata(const std::string& className, DWORD style, DWORD extendedStyle, HWND parent,
                                 void* userdata) {
    HWND handle = pCreateWindowEx(extendedStyle, className, style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    sys::SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(userdata));
    return handle;
}

// Takes the caller's own variable: it keeps its value if the system refuses, and is null once the
// window is gone, even when a handler's error is then raised.
void pDestroyWindow(HWND& handle) {
    PCallErrors errors;
    BOOL destroyed = sys::DestroyWindow(handle);
    if (!destroyed) pRaiseLastOSError();
    // Gone, whatever the messages sent on the way did.
    handle = nullptr;
    errors.rethrow();
}

// A result of 0 is no error here, since its meaning depends on the message; callers check it
// themselves, as the tool bar does after TB_INSERTBUTTONW. A handler's error discards the result.
LRESULT pSendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    PCallErrors errors;
    LRESULT result = sys::SendMessageW(handle, message, wParam, lParam);
    errors.rethrow();
    return result;
}

// ShowWindow returns whether the window was visible before, not whether the call worked, so there
// is nothing to check.
void pShowWindow(HWND handle, int command) {
    PCallErrors errors;
    sys::ShowWindow(handle, command);
    errors.rethrow();
}

LONG_PTR pSetWindowLongPtr(HWND handle, int index, LONG_PTR value) {
    PCallErrors errors;
    LONG_PTR previous = sys::SetWindowLongPtrW(handle, index, value);
    errors.rethrow();
    return previous;
}

void pSetWindowLong(HWND handle, int index, LONG value) {
    // 0 is also a valid previous value, so the error state tells failure apart.
    SetLastError(0);
    PCallErrors errors;
    LONG previous = sys::SetWindowLongA(handle, index, value);
    if (previous == 0 && GetLastError() != 0) pRaiseLastOSError();
    errors.rethrow();
}

LONG_PTR pGetWindowLongPtr(HWND handle, int index) { return sys::GetWindowLongPtrW(handle, index); }

void pSetWindowPos(HWND handle, int64_t x, int64_t y, int64_t width, int64_t height, UINT flags,
                   HWND insertAfter) {
    // A handle of the caller's own, which nothing clears: every failure is one.
    pSetWindowPosUnlessGone(handle, x, y, width, height, flags, insertAfter);
}

void pSetWindowPosUnlessGone(HWND& handle, int64_t x, int64_t y, int64_t width, int64_t height, UINT flags,
                             HWND insertAfter) {
    // Converted before the system is called, so a conversion that raises leaves the window where
    // it was.
    int32_t nativeX = pToInt32(x);
    int32_t nativeY = pToInt32(y);
    int32_t nativeWidth = pToInt32(width);
    int32_t nativeHeight = pToInt32(height);
    PCallErrors errors;
    BOOL done = sys::SetWindowPos(handle, insertAfter, nativeX, nativeY, nativeWidth, nativeHeight, flags);
    // The handle is a reference, read again after the call: a handler run by the move may have
    // destroyed the window and nulled the caller's variable, and the failure is then expected.
    if (!done && handle) pRaiseLastOSError();
    // The move or resize sent messages whose handlers may have failed.
    errors.rethrow();
}

void pSetWindowText(HWND handle, const std::string& text) {
    std::wstring textUtf16 = pUtf8ToUtf16(text);
    PCallErrors errors;
    BOOL done = sys::SetWindowTextW(handle, textUtf16.c_str());
    if (!done) pRaiseLastOSError();
    errors.rethrow();
}

void pSetParent(HWND child, HWND newParent) {
    PCallErrors errors;
    HWND previous = sys::SetParent(child, newParent);
    if (!previous) pRaiseLastOSError();
    errors.rethrow();
}

// The userdata is cleared first, so that messages sent during the destruction find 0 instead of a
// pointer to an owner that may be gone. Being noexcept, it ignores both results.
void pDestroyOrphanedWindow(HWND handle) noexcept {
    sys::SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    sys::DestroyWindow(handle);
}

// In screen coordinates: a left of 100 and a right of 340 mean a width of 240.
RECT pGetWindowRect(HWND handle) {
    RECT rectangle{};
    if (!sys::GetWindowRect(handle, &rectangle)) pRaiseLastOSError();
    return rectangle;
}

// In the window's own client coordinates: left and top are 0, so right and bottom are the width
// and height.
RECT pGetClientRect(HWND handle) {
    RECT rectangle{};
    if (!sys::GetClientRect(handle, &rectangle)) pRaiseLastOSError();
    return rectangle;
}

}  // namespace orvo

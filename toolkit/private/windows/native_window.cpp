#include "native_window.h"

#include "error_bridge.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

HWND pCreateWindowEx(DWORD extendedStyle, const std::string& className, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
    std::wstring classNameUtf16 = pUtf8ToUtf16(className);
    HWND handle = sys::CreateWindowExW(extendedStyle, classNameUtf16.c_str(), nullptr, style, x, y, width, height,
                                       parent, menu, instance, parameter);
    // Creation sends messages; an error raised while handling them comes first.
    pRethrowPendingError();
    if (!handle) pRaiseLastOSError();
    return handle;
}

}  // namespace orvo

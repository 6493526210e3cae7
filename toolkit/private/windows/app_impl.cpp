#include "app_impl.h"

#include <set>
#include <utility>

#include "app.h"
#include "call_queue.h"
#include "error_bridge.h"
#include "native_colors.h"
#include "native_window.h"
#include "platform.h"
#include "system_errors.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"
#include "window_procedures.h"

namespace orvo {

HWND pDefaultParentWindow = nullptr;

void pInitGdiplus() {
    ULONG_PTR token = 0;  // GDI+ stays up until the process ends
    Gdiplus::GdiplusStartupInput input;
    input.GdiplusVersion = 1;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    pCheckGdiplusStatus(sys::GdiplusStartup(&token, &input, nullptr));
}

void pRegisterWindowClass(const std::string& className, WNDPROC windowProcedure, UINT classStyle) {
    std::wstring name = pUtf8ToUtf16(className);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hCursor = sys::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = sys::CreateSolidBrush(sys::GetSysColor(COLOR_BTNFACE));
    windowClass.lpszClassName = name.c_str();
    if (sys::RegisterClassExW(&windowClass) == 0) pRaiseLastOSError();
}

void pEnableHighDpiSupport(const SystemLoader& loader) {
    using SetProcessDpiAwarenessFunction = HRESULT(WINAPI*)(int awareness);
    constexpr int processSystemDpiAware = 1;

    // Shcore switches the process to system-DPI awareness.
    HMODULE shcore = loader.loadLibrary("Shcore.dll");
    if (!shcore) return;
    auto setProcessDpiAwareness =
        functionCast<SetProcessDpiAwarenessFunction>(loader.getProcAddress(shcore, "SetProcessDpiAwareness"));
    if (!setProcessDpiAwareness) return;
    setProcessDpiAwareness(processSystemDpiAware);  // fails harmlessly when already aware

    // The screen's DPI, as the process sees it now that it is aware.
    HDC screen = sys::GetDC(nullptr);
    if (!screen) return;
    int dpi = sys::GetDeviceCaps(screen, LOGPIXELSX);
    sys::ReleaseDC(nullptr, screen);
    if (dpi <= 0) return;
    fSystemDpi = dpi;

    // The default font size follows the DPI.
    fDefaultFontSize = scaleToDpi(15.0);
}

void App::init() {
    // Nothing of the system can be reached before its functions are bound.
    if (!sys::CreateWindowExW) raiseError("'bindSystemFunctions()' needs to be called before 'app.init()'.");
    // The hidden parent window exists once init has run.
    if (pDefaultParentWindow) raiseError("'app.init()' must not be called a second time.");
    settleGuiThread();
    // System-DPI awareness before any window exists: on Windows a window's
    // awareness is fixed when it is made, a child takes its parent's, and
    // moving a window under a parent of another awareness fails (Windows 10
    // 1703 and later; Wine does not check). Controls made before they are
    // placed are made under the hidden parent window and moved into theirs.
    pEnableHighDpiSupport();
    // GDI+, the three window classes and the hidden parent window.
    pInitGdiplus();
    pRegisterWindowClass("1", pWindowWndProc, 0);
    pRegisterWindowClass("3", pCustomControlWndProc, CS_VREDRAW | CS_HREDRAW);
    pRegisterWindowClass("2", pContainerWndProc, 0);
    pDefaultParentWindow = pCreateWindowEx(0, "1", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    pOpenCallQueue(pDefaultParentWindow);
    // The defaults. No window exists yet, so the setters have nothing to propagate to.
    defaultTextColor(pSystemColor(COLOR_WINDOWTEXT));
    defaultBackgroundColor(pSystemColor(COLOR_BTNFACE));
    defaultFontFamily("Arial");
    // The scroll bar size at the DPI the process is aware of, as the system's
    // own list and combo boxes take it.
    fScrollbarSize = sys::GetSystemMetrics(SM_CXVSCROLL);
}

void App::processEvents() {
    requireGuiThread("app.processEvents()");
    // A timer that ticked in this call and is due again (its handler takes
    // longer than its interval, or a thousand timers take turns) waits for
    // the next call: the system makes a due timer's tick whenever the queue
    // is read, so the call would never end. Queued calls the same way: each
    // batch runs the calls queued before it began, and calls that keep
    // coming (a call queueing the next) wait for the next call once one
    // batch has run in this one.
    std::set<std::pair<HWND, WPARAM>> ticked;
    bool ranQueuedCalls = false;
    auto wakesTheQueue = [](const MSG& message) {
        return message.hwnd == pDefaultParentWindow &&
               (message.message == pRunQueuedCallsMessage ||
                (message.message == WM_TIMER && message.wParam == pRunQueuedCallsTimer));
    };
    auto tickedAgain = [&](const MSG& message) {
        if (wakesTheQueue(message)) return ranQueuedCalls;
        return message.message == WM_TIMER && ticked.contains({message.hwnd, message.wParam});
    };
    MSG message{};
    while (sys::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && !tickedAgain(message)) {
        // Another message may have come first meanwhile; a tick taken
        // again is dropped, and the timer ticks again later. A wake-up of
        // the queue taken again goes back for the next call.
        if (!sys::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return;
        if (tickedAgain(message)) {
            if (message.message == pRunQueuedCallsMessage) sys::PostMessageW(message.hwnd, message.message, 0, 0);
            return;
        }
        if (message.message == WM_TIMER) ticked.insert({message.hwnd, message.wParam});
        if (wakesTheQueue(message)) ranQueuedCalls = true;
        // The loop's quit message is left for the loop, which would
        // otherwise never end.
        if (message.message == WM_QUIT) {
            sys::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        sys::TranslateMessage(&message);
        sys::DispatchMessageW(&message);
        pRethrowPendingError();
        message = MSG{};
    }
}

void withdrawQuit() {
    MSG message{};
    while (sys::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    pQuitPending = false;
}

int runMainLoop() {
    MSG message{};
    // -1 (an error) is treated like a message; only a quit message ends the loop.
    while (sys::GetMessageW(&message, nullptr, 0, 0) != 0) {
        sys::TranslateMessage(&message);
        sys::DispatchMessageW(&message);
        pRethrowPendingError();
        message = MSG{};
    }
    pQuitPending = false;
    return static_cast<int>(message.wParam);
}

bool pQuitPending = false;

void quitMainLoop(int exitCode) {
    pQuitPending = true;
    sys::PostQuitMessage(exitCode);
}

std::string programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) pRaiseLastOSError();
        if (length < path.size()) return pUtf16ToUtf8(std::wstring_view(path.data(), length), false);
        path.resize(path.size() * 2);
    }
}

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesW(pUtf8ToUtf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace orvo

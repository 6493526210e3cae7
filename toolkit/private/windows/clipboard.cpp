#include "clipboard.h"

#include <cstring>
#include <utility>

#include "app.h"
#include "app_impl.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

namespace {

// Another program may hold the clipboard for a moment: a few tries, a few
// milliseconds apart, before giving up.
constexpr int openAttempts = 10;
constexpr DWORD openRetryMs = 10;

// The clipboard opened for the hidden window, closed again however the
// work with it ends.
class ClipboardSession {
public:
    ClipboardSession() {
        for (int attempt = 0; attempt < openAttempts; ++attempt) {
            if (sys::OpenClipboard(pDefaultParentWindow)) return;
            Sleep(openRetryMs);
        }
        raiseError("The clipboard is in use by another program.");
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession() { sys::CloseClipboard(); }
};

// Moveable memory for the clipboard, freed unless the clipboard took it.
class ClipboardMemory {
public:
    explicit ClipboardMemory(size_t bytes) : fMemory(GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (!fMemory) pRaiseLastOSError();
    }
    ClipboardMemory(const ClipboardMemory&) = delete;
    ClipboardMemory& operator=(const ClipboardMemory&) = delete;
    ~ClipboardMemory() {
        if (fMemory) GlobalFree(fMemory);
    }
    HGLOBAL get() const { return fMemory; }
    HGLOBAL release() { return std::exchange(fMemory, nullptr); }

private:
    HGLOBAL fMemory;
};

void requireApp() {
    if (!pDefaultParentWindow) raiseError("'app.init()' needs to be called before using the clipboard.");
}

}  // namespace

bool clipboardHasText() {
    requireApp();
    return sys::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

std::string clipboardText() {
    requireApp();
    ClipboardSession session;
    HANDLE data = sys::GetClipboardData(CF_UNICODETEXT);
    if (!data) return "";
    auto* units = static_cast<const wchar_t*>(GlobalLock(data));
    if (!units) return "";
    // The memory may end without a terminator: its size bounds the text.
    size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    size_t length = 0;
    while (length < capacity && units[length] != L'\0') ++length;
    std::string text = pUtf16ToUtf8(std::wstring_view(units, length), false);
    GlobalUnlock(data);
    return text;
}

void clipboardText(const std::string& text) {
    requireApp();
    std::wstring wide = pUtf8ToUtf16(text);
    size_t bytes = (wcslen(wide.c_str()) + 1) * sizeof(wchar_t);
    ClipboardMemory memory(bytes);
    void* target = GlobalLock(memory.get());
    if (!target) pRaiseLastOSError();
    std::memcpy(target, wide.c_str(), bytes);
    GlobalUnlock(memory.get());
    ClipboardSession session;
    if (!sys::EmptyClipboard()) pRaiseLastOSError();
    if (!sys::SetClipboardData(CF_UNICODETEXT, memory.get())) pRaiseLastOSError();
    // The clipboard owns it now.
    memory.release();
}

}  // namespace orvo

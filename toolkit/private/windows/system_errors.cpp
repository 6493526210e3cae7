#include "system_errors.h"

#include "app.h"
#include "text_conversion.h"
#include "win32.h"

namespace orvo {

namespace {

constexpr int gdiplusWin32Error = 7;

std::string systemMessage(DWORD code) {
    if (code == 0) return {};
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address into the pointer,
    // hence the cast of &text. IGNORE_INSERTS leaves placeholders such as %1 alone, as there are
    // no arguments for them.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code the system has no text for gives an empty string; the number in the raised message
    // still identifies it.
    if (length == 0 || !text) return {};
    // Copied so that the system's buffer is freed before the conversion, which could throw.
    std::wstring copy(text, length);
    LocalFree(text);
    return pUtf16ToUtf8(copy, false);
}

// System messages end in a line break: "Access is denied.\r\n" loses it, so the error code can
// follow on the same line.
std::string stripped(const std::string& text) {
    constexpr const char* whitespace = " \t\n\v\f\r";
    auto first = text.find_first_not_of(whitespace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

}  // namespace

void pRaiseLastOSError(const std::string& failed) {
    DWORD code = GetLastError();
    // Some calls fail without setting a code (menus nested too deep).
    std::string reason = code == 0 ? "The system refused the call and gave no reason." : stripped(systemMessage(code));
    raiseError((failed.empty() ? "" : failed + ": ") + reason + " (OS Error Code: " + std::to_string(code) + ")");
}

void pCheckGdiplusStatus(int status, const std::string& message) {
    if (status == 0) return;
    if (status == gdiplusWin32Error) pRaiseLastOSError();
    std::string text = message.empty() ? "A GDI+ error occurred." : message;
    raiseError(text + " (GDI+ Status: " + std::to_string(status) + ")");
}

}  // namespace orvo

#include "text_conversion.h"

#include <climits>

#include "app.h"
#include "system_errors.h"
#include "system_functions.h"

namespace orvo {

namespace {

// The system takes lengths as signed 32-bit counts.
int systemLength(size_t length) {
    if (length > static_cast<size_t>(INT_MAX)) raiseError("Text is too long for the system.");
    return static_cast<int>(length);
}

// A path as an error shows it, shortened: bytes outside ASCII and zero
// bytes as \xNN.
std::string shownPath(std::string_view path) {
    std::string shown;
    for (char byte : pQuotedPath(path)) {
        auto value = static_cast<unsigned char>(byte);
        if (value != 0 && value < 0x80) {
            shown += byte;
            continue;
        }
        constexpr const char* digits = "0123456789ABCDEF";
        shown += {'\\', 'x', digits[value >> 4], digits[value & 0xF]};
    }
    return shown;
}

}  // namespace

std::wstring pUtf8ToUtf16(std::string_view text) {
    if (text.empty()) return {};
    int length = systemLength(text.size());
    // A byte becomes at most one UTF-16 unit (four bytes make a pair, an
    // invalid byte one U+FFFD): one pass into room for every byte.
    std::wstring result(text.size(), L'\0');
    int units = sys::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), length);
    if (units == 0) pRaiseLastOSError();
    result.resize(static_cast<size_t>(units));
    return result;
}

std::wstring pUtf8PathToUtf16(std::string_view path) {
    if (path.empty()) return {};
    // The system would end the path at a zero byte: another file than the
    // one named.
    if (path.find('\0') != std::string_view::npos)
        raiseError("The path '" + shownPath(path) + "' contains a zero byte.");
    int length = systemLength(path.size());
    int units = sys::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
    if (units == 0) {
        if (GetLastError() != ERROR_NO_UNICODE_TRANSLATION) pRaiseLastOSError();
        raiseError("The path '" + shownPath(path) + "' is not valid UTF-8.");
    }
    std::wstring result(static_cast<size_t>(units), L'\0');
    if (sys::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, result.data(), units) == 0)
        pRaiseLastOSError();
    return result;
}

std::string pQuotedPath(std::string_view path) {
    constexpr size_t shownWhole = 512;
    constexpr size_t kept = 200;
    if (path.size() <= shownWhole) return std::string(path);
    // A UTF-8 continuation byte (10xxxxxx) is never the first of a character.
    auto continues = [&](size_t index) { return (static_cast<unsigned char>(path[index]) & 0xC0) == 0x80; };
    size_t headEnd = kept;
    while (headEnd > 0 && continues(headEnd)) --headEnd;
    size_t tailStart = path.size() - kept;
    while (tailStart < path.size() && continues(tailStart)) ++tailStart;
    return std::string(path.substr(0, headEnd)) + "[... " + std::to_string(tailStart - headEnd) + " bytes ...]" +
           std::string(path.substr(tailStart));
}

std::string pUtf16ToUtf8(std::wstring_view buffer, bool searchEnd) {
    if (searchEnd) buffer = buffer.substr(0, buffer.find(L'\0'));
    if (buffer.empty()) return {};
    int length = systemLength(buffer.size());
    int bytes = sys::WideCharToMultiByte(CP_UTF8, 0, buffer.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes == 0) pRaiseLastOSError();
    std::string result(static_cast<size_t>(bytes), '\0');
    if (sys::WideCharToMultiByte(CP_UTF8, 0, buffer.data(), length, result.data(), bytes, nullptr, nullptr) == 0)
        pRaiseLastOSError();
    return result;
}

std::string pLiteralAmpersands(std::string_view caption) {
    std::string result;
    for (char byte : caption) {
        if (byte == '&') result += '&';
        result += byte;
    }
    return result;
}

int64_t hiWord(int64_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

int64_t loWord(int64_t value) { return value & 0xFFFF; }

int64_t pointX(int64_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }

int64_t pointY(int64_t lParam) { return hiWord(lParam); }

}  // namespace orvo

// Text between the toolkit's UTF-8 strings and the system's UTF-16 buffers,
// and the 16-bit halves of message parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

// The UTF-16 units of text; c_str() adds the terminating zero unit the system wants.
std::wstring pUtf8ToUtf16(std::string_view text);

// A file path for the system. Unlike pUtf8ToUtf16, which shows invalid bytes
// as U+FFFD, it refuses a path that is not valid UTF-8: a changed path would
// name another file. Raises "The path '<path>' is not valid UTF-8.", with each
// byte above 0x7F written as \xNN.
std::wstring pUtf8PathToUtf16(std::string_view path);

// A path as an error quotes it: whole up to 512 bytes; a longer one (a
// buffer of a megabyte passed as a path) shortened in the middle to its
// first and last 200 bytes, cut between characters, with the number of
// bytes left out, as in "C:\Users[... 1048176 bytes ...]name.png".
std::string pQuotedPath(std::string_view path);

// Converts a UTF-16 buffer. With searchEnd the text ends at the first zero unit
// (for fixed-size buffers the system filled), otherwise the whole buffer counts.
std::string pUtf16ToUtf8(std::wstring_view buffer, bool searchEnd);

// The caption for a system button, check box or group box, which read "&"
// as the mark of an underlined access key and have no style to stop that:
// each "&" doubled, so that it shows as written.
std::string pLiteralAmpersands(std::string_view caption);

// Bits 16 to 31 as a signed 16-bit number: wheel delta, thumb position,
// command notification code.
int64_t hiWord(int64_t value);

// Bits 0 to 15, unsigned: scroll request code, command identifier.
int64_t loWord(int64_t value);

// A point packed in a mouse message's lParam, both halves signed: with the
// mouse captured, the pointer can be left of or above the window.
int64_t pointX(int64_t lParam);
int64_t pointY(int64_t lParam);

}  // namespace orvo

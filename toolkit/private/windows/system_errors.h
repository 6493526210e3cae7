// System and GDI+ failures turned into toolkit errors.
#pragma once

#include <string>

namespace orvo {

// Raises the calling thread's last system error: "<system text> (OS Error
// Code: <n>)", after "<failed>: " when the caller says what failed.
[[noreturn]] void pRaiseLastOSError(const std::string& failed = "");

// Returns for status 0 (Ok); status 7 (Win32Error) raises the last system
// error; any other status raises "<message> (GDI+ Status: <n>)", with a
// generic text when message is empty.
void pCheckGdiplusStatus(int status, const std::string& message = "");

}  // namespace orvo

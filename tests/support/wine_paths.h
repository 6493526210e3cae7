// Paths of files built on the Linux side, as Windows programs under Wine see them.
#pragma once

#include <string>

namespace orvo::test {

// "/work/build/x.exe" -> "Z:\work\build\x.exe" (Wine maps drive Z: to /).
std::string windowsPath(const std::string& unixPath);

}  // namespace orvo::test

// The Wine side of a test: paths of files built on the Linux side as Windows
// programs see them, and the prefix the test runs in.
#pragma once

#include <string>

namespace orvo::test {

// "/work/build/x.exe" -> "Z:\work\build\x.exe" (Wine maps drive Z: to /).
std::string windowsPath(const std::string& unixPath);

// The DPI of the Wine prefix this test runs in (ctest sets ORVO_TEST_DPI per prefix).
int prefixDpi();

}  // namespace orvo::test

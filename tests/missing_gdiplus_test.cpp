// Runs with Wine told that GDI+ is not there.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::runChild;
using test::withoutCarriageReturns;
using test::windowsPath;

TEST(SystemBindingFailure, TarnwickWithoutGdiplusEndsWithExitCodeOne) {
    auto result = runChild(windowsPath(TARNWICK_EXE));
    // A child that timed out gave no exit code of its own, so the later checks would mean nothing.
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_EQ(withoutCarriageReturns(result.standardError), "could not load: Gdiplus.dll\n");
    // Stops the test here unless there is exactly one box, since boxes[0] below would read past an
    // empty vector.
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, "could not load: Gdiplus.dll");
}

}  // namespace
}  // namespace orvo

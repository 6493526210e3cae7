// Runs with Wine told to prefer a GDI+ found beside the program.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::runChild;
using test::withoutCarriageReturns;
using test::windowsPath;

TEST(SystemBinding, ALibraryPlantedBesideTheProgramIsNeverLoaded) {
    // The ordinary search order would take the planted copy...
    auto ordinary = runChild(windowsPath(PLANTED_BINDING_EXE), {"search-path"});
    ASSERT_EQ(withoutCarriageReturns(ordinary.standardOutput), "planted copy\n");
    // ...the binder takes the system's.
    auto result = runChild(windowsPath(PLANTED_BINDING_EXE), {"none"});
    EXPECT_EQ(result.exitCode, 0u) << result.standardError;
    EXPECT_NE(withoutCarriageReturns(result.standardOutput).find("bound\n"), std::string::npos);
}

}  // namespace
}  // namespace orvo

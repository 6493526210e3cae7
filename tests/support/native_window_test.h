// A fixture for tests on native windows. ctest runs each test case in its
// own process, which has the toolkit started once; the test's windows are
// disposed at its end without ending the process.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window_impl.h"

namespace orvo::test {

// A native window's rectangle in its parent's client coordinates.
RECT windowRect(HWND handle);
// A native window's whole text, as the system returns it.
std::wstring windowText(HWND handle);

class NativeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    std::shared_ptr<WindowImpl> makeWindow();

    std::vector<std::shared_ptr<WindowImpl>> windows;
};

}  // namespace orvo::test

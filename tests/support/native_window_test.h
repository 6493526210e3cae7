// A fixture for tests on native windows. ctest runs each test case in its
// own process, which has the toolkit started once; the test's windows are
// disposed at its end without ending the process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "window_impl.h"

namespace orvo::test {

// A native window's rectangle in its parent's client coordinates.
RECT windowRect(HWND handle);

// A control's place: its position in its container's inner area (or the
// window's client area), and its size.
struct Place {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;

    friend bool operator==(const Place&, const Place&) = default;
};

void PrintTo(const Place& place, std::ostream* out);

Place modelPlace(Control& control);
// The native window's rectangle as a place in the window it lies in.
Place nativePlace(HWND handle);
// A native window's whole text, as the system returns it.
std::wstring windowText(HWND handle);
// The name of a native window's class; any process's window.
std::wstring className(HWND handle);
// The toolkit's procedure subclassing a system control; null when the
// control is not subclassed.
WNDPROC toolkitProcedureOf(HWND handle);
// Puts a procedure of the test's between the toolkit's and the system's:
// it sees what the toolkit passes on.
void spyBehindToolkit(HWND handle, SUBCLASSPROC spy);

class NativeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    std::shared_ptr<WindowImpl> makeWindow();

    std::vector<std::shared_ptr<WindowImpl>> windows;
};

}  // namespace orvo::test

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

#include "native_container.h"
#include "native_peer.h"
#include "top_level_window_peer.h"
#include "platform.h"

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
// The hint the tooltip window holds for a control's window; "(none)"
// when it has no tool for it.
std::string hintOf(HWND control);
// The name of a native window's class; any process's window.
std::wstring className(HWND handle);
// The native window of a control or a window; null once it is gone.
template <class Object>
HWND handleOf(const std::shared_ptr<Object>& object) {
    return static_cast<HWND>(object->nativeHandle());
}
template <class Object>
    requires requires(Object& object) { object.nativeHandle(); }
HWND handleOf(Object& object) {
    return static_cast<HWND>(object.nativeHandle());
}
template <class Object>
HWND handleOf(Object* object) {
    return static_cast<HWND>(object->nativeHandle());
}
// The native peer of a control, and a container's three windows (made now,
// laid out, when they wait to be, as for a program asking for the handle).
NativePeer& peerOf(Control& control);
template <class Object>
NativePeer& peerOf(const std::shared_ptr<Object>& control) {
    return peerOf(static_cast<Control&>(*control));
}
ContainerWindows& windowsOf(Control& control);
template <class Object>
ContainerWindows& windowsOf(const std::shared_ptr<Object>& control) {
    return windowsOf(static_cast<Control&>(*control));
}
// A plain container (children where the program puts them), initialised.
std::shared_ptr<Container> newPlainContainer();
// The peer a window is attached to; null for a window of no control.
NativePeer* attachedPeerOf(HWND handle);
// The toolkit's procedure for a system control when the window's procedure
// is the toolkit's subclass; null when it is not.
WNDPROC toolkitProcedureOf(HWND handle);
// Puts a procedure of the test's between the toolkit's and the system's:
// it sees what the toolkit passes on.
void spyBehindToolkit(HWND handle, SUBCLASSPROC spy);

class NativeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    std::shared_ptr<Window> makeWindow();

    std::vector<std::shared_ptr<Window>> windows;
};

}  // namespace orvo::test

/*
 * Lets tests look at the native side of controls: rectangles, texts, classes, tooltips and the
 * peers behind window handles. Places from the model and from the system come in the same form, so
 * that a test can compare them directly. The fixture starts the toolkit before the first test,
 * keeps the windows made through makeWindow and disposes them when each test ends.
 */
#include "native_window_test.h"

#include "app.h"
#include "native_subclass.h"
#include "text_conversion.h"
#include "tooltips.h"
#include "toolkit_session.h"

namespace orvo::test {

RECT windowRect(HWND handle) {
    RECT rectangle{};
    GetWindowRect(handle, &rectangle);
    // Both corners are mapped as two points. A null parent leaves the rectangle in screen
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(handle), reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

std::string hintOf(HWND control) {
    HWND tooltip = pTooltipWindow();
    if (!tooltip) return "(none)";
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // A tool is found by the pair of hwnd and uId, so both must be set before asking.
    tool.hwnd = GetWindow(tooltip, GW_OWNER);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The text pointer is still null here: this call only tells whether the tool exists, and the
    // text is fetched below.
    if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return "(none)";
    wchar_t text[256] = {};
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return pUtf16ToUtf8(text, false);
}

std::wstring className(HWND handle) {
    wchar_t name[64] = {};
    GetClassNameW(handle, name, 64);
    return name;
}

NativePeer* attachedPeerOf(HWND handle) { return pWindowPeer(handle); }

WNDPROC toolkitProcedureOf(HWND handle) {
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC)) != &pSubclassProcedure) return nullptr;
    NativePeer* peer = pWindowPeer(handle);
    return peer ? peer->fProcedure : nullptr;
}

// A common controls subclass goes before the window's procedure: the spy is
// put before the system's, then the toolkit's again before it.
void spyBehindToolkit(HWND handle, SUBCLASSPROC spy) {
    // Kept from before the detaching, because attaching again needs the peer and its saved
    // procedure.
    NativePeer* peer = pWindowPeer(handle);
    ASSERT_NE(toolkitProcedureOf(handle), nullptr);
    pDetachWindow(handle);
    ASSERT_TRUE(SetWindowSubclass(handle, spy, 0, 0));
    pAttachWindow(handle, peer, peer->fProcedure);
}

std::shared_ptr<Container> newPlainContainer() {
    auto container = std::make_shared<Container>();
    container->fPeer = newContainerPeer(*container);
    container->init();
    return container;
}

NativePeer& peerOf(Control& control) {
    auto* peer = pNativePeerOf(control);
    if (!peer) throw std::logic_error("the control has no native peer");
    return *peer;
}

ContainerWindows& windowsOf(Control& control) {
    auto* windows = dynamic_cast<ContainerWindows*>(&peerOf(control));
    if (!windows) throw std::logic_error("the control is no container");
    // Called for its effect: it has windows that still wait to be made created, so that their
    // handles can be used.
    control.nativeHandle();
    return *windows;
}

void PrintTo(const Place& place, std::ostream* out) {
    *out << "(" << place.x << ", " << place.y << ") " << place.width << " x " << place.height;
}

Place modelPlace(Control& control) { return {control.x(), control.y(), control.width(), control.height()}; }

Place nativePlace(HWND handle) {
    RECT rectangle = windowRect(handle);
    return {rectangle.left, rectangle.top, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top};
}

std::wstring windowText(HWND handle) {
    // One unit more than the length leaves room for the terminating null; the resize then cuts to
    // what was copied. For "abc" the buffer has 4 units and the result 3.
    std::wstring text(size_t(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(handle, text.data(), int(text.size()))));
    return text;
}

void NativeWindowTest::SetUpTestSuite() {
    startToolkit();
    // TearDown disposes all the test's windows, and closing the last one must not end the process.
    quitOnLastWindowClose = false;
}

void NativeWindowTest::TearDown() {
    for (auto& window : windows) window->dispose();
}

// A window made in another way is not in the list, so TearDown does not dispose it.
std::shared_ptr<Window> NativeWindowTest::makeWindow() {
    auto window = newWindow();
    windows.push_back(window);
    return window;
}

}  // namespace orvo::test

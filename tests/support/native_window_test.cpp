#include "native_window_test.h"

#include "app.h"
#include "native_subclass.h"
#include "toolkit_session.h"

namespace orvo::test {

RECT windowRect(HWND handle) {
    RECT rectangle{};
    GetWindowRect(handle, &rectangle);
    MapWindowPoints(HWND_DESKTOP, GetParent(handle), reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

std::wstring className(HWND handle) {
    wchar_t name[64] = {};
    GetClassNameW(handle, name, 64);
    return name;
}

WNDPROC toolkitProcedureOf(HWND handle) {
    // MinGW's import library knows it by number only.
    static const auto getWindowSubclass = reinterpret_cast<decltype(&GetWindowSubclass)>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "GetWindowSubclass")));
    DWORD_PTR procedure = 0;
    if (!getWindowSubclass || !getWindowSubclass(handle, &pSubclassProcedure, pSubclassId, &procedure)) return nullptr;
    return reinterpret_cast<WNDPROC>(procedure);
}

// Subclasses run last added first: the toolkit's goes again in front.
void spyBehindToolkit(HWND handle, SUBCLASSPROC spy) {
    WNDPROC toolkit = toolkitProcedureOf(handle);
    ASSERT_NE(toolkit, nullptr);
    ASSERT_TRUE(RemoveWindowSubclass(handle, &pSubclassProcedure, pSubclassId));
    ASSERT_TRUE(SetWindowSubclass(handle, spy, 0, 0));
    ASSERT_TRUE(SetWindowSubclass(handle, &pSubclassProcedure, pSubclassId, reinterpret_cast<DWORD_PTR>(toolkit)));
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
    std::wstring text(size_t(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(handle, text.data(), int(text.size()))));
    return text;
}

void NativeWindowTest::SetUpTestSuite() {
    startToolkit();
    quitOnLastWindowClose = false;
}

void NativeWindowTest::TearDown() {
    for (auto& window : windows) window->dispose();
}

std::shared_ptr<WindowImpl> NativeWindowTest::makeWindow() {
    auto window = std::static_pointer_cast<WindowImpl>(newWindow());
    windows.push_back(window);
    return window;
}

}  // namespace orvo::test

#include "window_impl.h"

#include "app.h"
#include "app_impl.h"
#include "button.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "image_file.h"
#include "keyboard_input.h"
#include "menu.h"
#include "native_button.h"
#include "native_window.h"
#include "system_errors.h"
#include "teardown.h"

namespace orvo {

namespace {

// The window paints around its content, never over it.
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Caption, system menu and sizing border: no minimise or maximise box.
constexpr LONG modalWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr int64_t unchanged = -1;  // ignored by SetWindowPos with SWP_NOSIZE or SWP_NOMOVE

}  // namespace

std::shared_ptr<Window> newWindow(const std::string& title) {
    auto window = std::make_shared<WindowImpl>();
    window->init();
    if (!title.empty()) window->title(title);
    return window;
}

std::shared_ptr<WindowImpl> pWindowObject(HWND handle) { return pObjectOf<WindowImpl>(handle); }

bool pIsInside(Control& control, Window& window) {
    auto top = control.shared_from_this();
    for (auto parent = top; parent; parent = parent->parentControl()) {
        if (parent->fDisposed) return false;
        top = parent;
    }
    return top->fParentWindow.lock().get() == &window;
}

WindowImpl::~WindowImpl() {
    if (fHandle) pDestroyOrphanedWindow(fHandle);
    // Its menu went with it.
    fNativeMenuBar.forget();
}

void WindowImpl::init() {
    // The hidden parent window exists once the application is initialised.
    if (!pDefaultParentWindow) raiseError("'app.init()' needs to be called before creating a Window.");
    fHandle = pCreateWindowExWithUserdata("1", windowStyle, 0, nullptr, this);
    sys::DragAcceptFiles(fHandle, TRUE);
    // The size, title and icon steps go through the overrides below.
    Window::init();
}

HWND WindowImpl::pLiveHandle() {
    if (!fHandle) raiseError("The window has been disposed.");
    return fHandle;
}

void WindowImpl::visible(bool value) {
    pLiveHandle();
    Window::visible(value);
    pShowWindow(fHandle, value ? SW_RESTORE : SW_HIDE);
}

void WindowImpl::showModal(const std::shared_ptr<Window>& parent) {
    auto nativeParent = std::dynamic_pointer_cast<WindowImpl>(parent);
    if (!nativeParent) raiseError("A modal window needs a native parent window.");
    pLiveHandle();
    nativeParent->pLiveHandle();
    // Owned by the parent, without minimise and maximise boxes.
    pSetWindowLongPtr(fHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(nativeParent->fHandle));
    pSetWindowLong(fHandle, GWL_STYLE, modalWindowStyle);
    fModalParent = nativeParent;
    visible(true);
    PCallErrors errors;
    sys::EnableWindow(nativeParent->fHandle, FALSE);
    errors.rethrow();
}

void WindowImpl::minimize() {
    pLiveHandle();
    Window::minimize();
    pShowWindow(fHandle, SW_MINIMIZE);
}

void WindowImpl::alwaysOnTop(bool value) {
    pLiveHandle();
    Window::alwaysOnTop(value);
    pSetWindowPos(fHandle, unchanged, unchanged, unchanged, unchanged, SWP_NOSIZE | SWP_NOMOVE,
                  value ? HWND_TOPMOST : HWND_NOTOPMOST);
}

void WindowImpl::x(int64_t value) {
    pLiveHandle();
    Window::x(value);
    pUpdatePosition();
}

void WindowImpl::y(int64_t value) {
    pLiveHandle();
    Window::y(value);
    pUpdatePosition();
}

void WindowImpl::pUpdatePosition() { pSetWindowPos(fHandle, x(), y(), unchanged, unchanged, SWP_NOSIZE, HWND_TOP); }

void WindowImpl::pUpdateSize() {
    pSetWindowPos(fHandle, unchanged, unchanged, width(), height(), SWP_NOMOVE, HWND_TOP);
}

void WindowImpl::centerOnScreen() {
    pLiveHandle();
    POINT pointer{};
    sys::GetCursorPos(&pointer);
    HMONITOR monitor = sys::MonitorFromPoint(pointer, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    // No monitor under the pointer: the window stays where it is.
    if (!sys::GetMonitorInfoA(monitor, &info)) return;
    const RECT& work = info.rcWork;  // the monitor without the task bar
    fX = (work.right - work.left - width()) / 2 + work.left;
    fY = (work.bottom - work.top - height()) / 2 + work.top;
    pUpdatePosition();
}

void WindowImpl::width(int64_t value) {
    pLiveHandle();
    Window::width(value);
    pUpdateSize();
}

void WindowImpl::height(int64_t value) {
    pLiveHandle();
    Window::height(value);
    pUpdateSize();
}

void WindowImpl::minWidth(int64_t value) {
    pLiveHandle();
    Window::minWidth(value);
}

void WindowImpl::minHeight(int64_t value) {
    pLiveHandle();
    Window::minHeight(value);
}

void WindowImpl::maxWidth(int64_t value) {
    pLiveHandle();
    Window::maxWidth(value);
}

void WindowImpl::maxHeight(int64_t value) {
    pLiveHandle();
    Window::maxHeight(value);
}

void WindowImpl::title(const std::string& title) {
    pLiveHandle();
    Window::title(title);
    pSetWindowText(fHandle, fTitle);
}

void WindowImpl::control(const std::shared_ptr<Control>& control) {
    NativePeer* peer = control ? pNativePeerOf(*control) : nullptr;
    if (!peer) raiseError("A window's control must be a native control.");
    pLiveHandle();
    peer->liveHandle();
    // The previous control goes back under the hidden parent window.
    if (auto previous = this->control()) {
        if (HWND handle = pHandleOf(*previous)) pSetParent(handle, pDefaultParentWindow);
        previous->fParentWindow.reset();
    }
    Window::control(control);
    pSetParent(peer->fHandle, fHandle);
}

void WindowImpl::iconPath(const std::string& path) {
    pLiveHandle();
    Window::iconPath(path);
    GdiplusBitmap bitmap;
    pGdipCreateBitmapFromFileWrapped(path, bitmap);
    HICON icon = nullptr;
    pCheckGdiplusStatus(sys::GdipCreateHICONFromBitmap(bitmap.get(), &icon));
    OwnedIcon newIcon(icon);
    PCallErrors errors;
    // One icon for both sizes; the system scales it.
    sys::SendMessageA(fHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    sys::SendMessageA(fHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The window no longer uses the previous icon.
    fIcon = std::move(newIcon);
    errors.rethrow();
}

void WindowImpl::defaultButton(const std::shared_ptr<Button>& button) {
    auto previous = defaultButton();
    Window::defaultButton(button);
    auto focused = std::dynamic_pointer_cast<Button>(pFocusedControl());
    if (previous && previous != button && previous != focused) pShowAsDefaultButton(*previous, false);
    if (button && (!focused || focused == button)) pShowAsDefaultButton(*button, true);
}

namespace {

// Giving a window a menu bar, or taking it away, moves its client area and
// not the window, yet the system reports it as a move. The position the
// program chose (or none yet, so that showing centres the window) stays.
class KeptPosition {
public:
    explicit KeptPosition(WindowImpl& window) : fWindow(window), fX(window.fX), fY(window.fY) {}
    ~KeptPosition() {
        fWindow.fX = fX;
        fWindow.fY = fY;
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    WindowImpl& fWindow;
    int64_t fX;
    int64_t fY;
};

}  // namespace

void WindowImpl::menuBar(const std::shared_ptr<Menu>& menu) {
    HWND handle = pLiveHandle();
    Window::menuBar(menu);
    KeptPosition position(*this);
    if (menu)
        fNativeMenuBar.show(handle, *menu);
    else
        fNativeMenuBar.remove(handle);
}

void WindowImpl::menuBarChanged(MenuItem& item, bool structure) {
    HWND handle = pLiveHandle();
    KeptPosition position(*this);
    if (structure)
        fNativeMenuBar.show(handle, *menuBar());
    else
        fNativeMenuBar.updateState(item);
}

void WindowImpl::pHandleMenuCommand(UINT id) {
    auto item = fNativeMenuBar.command(id);
    if (!item || !item->enabled()) return;
    MenuClickEvent event{item, shared_from_this()};
    item->handleClickEvent(event);
}

bool WindowImpl::pHandleMenuShortcut(Key key) {
    auto bar = menuBar();
    if (!bar || key == Key_None) return false;
    Shortcut pressed{key, sys::GetKeyState(VK_CONTROL) < 0, sys::GetKeyState(VK_SHIFT) < 0,
                     sys::GetKeyState(VK_MENU) < 0};
    auto item = findShortcut(*bar, pressed);
    if (!item) return false;
    MenuClickEvent event{item, shared_from_this()};
    item->handleClickEvent(event);
    return true;
}

std::shared_ptr<Control> WindowImpl::pFocusedControl() {
    auto control = fFocusedControl.lock();
    if (control && pIsInside(*control, *this)) return control;
    fFocusedControl.reset();
    return nullptr;
}

void WindowImpl::destroy() {
    // Each part goes even when one before it failed.
    Teardown teardown;
    // The parent takes input again.
    if (auto parent = fModalParent.lock(); parent && parent->fHandle) {
        teardown.run([&] {
            PCallErrors errors;
            sys::EnableWindow(parent->fHandle, TRUE);
            errors.rethrow();
        });
    }
    teardown.run([&] { Window::destroy(); });
    teardown.run([&] { pDestroyWindow(fHandle); });
    fNativeMenuBar.forget();
    fIcon.reset();
    teardown.finish();
}

}  // namespace orvo

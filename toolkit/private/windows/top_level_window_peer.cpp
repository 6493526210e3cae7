#include "top_level_window_peer.h"

#include <algorithm>

#include "app.h"
#include "app_impl.h"
#include "button.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "image_file.h"
#include "int32_range.h"
#include "menu.h"
#include "native_button.h"
#include "native_peer.h"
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

// Giving a window a menu bar, or taking it away, moves its client area and
// not the window, yet the system reports it as a move. The position the
// program chose (or none yet, so that showing centres the window) stays.
class KeptPosition {
public:
    explicit KeptPosition(Window& window) : fWindow(window), fX(window.fX), fY(window.fY) {}
    ~KeptPosition() {
        fWindow.fX = fX;
        fWindow.fY = fY;
    }
    KeptPosition(const KeptPosition&) = delete;
    KeptPosition& operator=(const KeptPosition&) = delete;

private:
    Window& fWindow;
    int64_t fX;
    int64_t fY;
};

void enable(HWND handle, bool enabled) {
    PCallErrors errors;
    sys::EnableWindow(handle, enabled ? TRUE : FALSE);
    errors.rethrow();
}

void raiseMenuClick(const std::shared_ptr<MenuItem>& item, Window& window) {
    MenuClickEvent event{item, window.shared_from_this()};
    item->handleClickEvent(event);
}

}  // namespace

std::shared_ptr<Window> newWindow(const std::string& title) {
    auto window = makeGuiThreadOwned<Window>();
    window->fPeer = std::make_shared<TopLevelWindowPeer>(*window);
    window->init();
    if (!title.empty()) window->title(title);
    return window;
}

std::shared_ptr<Window> pWindowObject(HWND handle) {
    auto peer = reinterpret_cast<TopLevelWindowPeer*>(pGetWindowLongPtr(handle, GWLP_USERDATA));
    return peer ? peer->window().weak_from_this().lock() : nullptr;
}

HWND pHandleOf(Window& window) { return static_cast<HWND>(window.nativeHandle()); }

TopLevelWindowPeer::TopLevelWindowPeer(Window& window) : fWindow(window) {
    // The hidden parent window exists once the application is initialised.
    if (!pDefaultParentWindow) raiseError("'app.init()' needs to be called before creating a Window.");
    fHandle = pCreateWindowExWithUserdata("1", windowStyle, 0, nullptr, this);
    sys::DragAcceptFiles(fHandle, TRUE);
}

TopLevelWindowPeer::~TopLevelWindowPeer() {
    if (fHandle) pDestroyOrphanedWindow(fHandle);
    // Its menu went with it.
    fNativeMenuBar.forget();
}

void TopLevelWindowPeer::requireNative() {
    if (!fHandle) raiseError("The window has been disposed.");
}

// Showing keeps the window's state: a maximised window shows maximised
// (SW_RESTORE would give it its normal size), and only a minimised one is
// restored, to what it was before it was minimised.
void TopLevelWindowPeer::showVisible() {
    int command = !fWindow.fVisible ? SW_HIDE : sys::IsIconic(fHandle) ? SW_RESTORE : SW_SHOW;
    pShowWindow(fHandle, command);
}

void TopLevelWindowPeer::showMinimized() { pShowWindow(fHandle, SW_MINIMIZE); }

// A handler of the messages a move or resize sends (onResize) may dispose the
// window: once it is gone, the change has nothing left to show or read.
void TopLevelWindowPeer::showAlwaysOnTop() {
    pSetWindowPosUnlessGone(fHandle, unchanged, unchanged, unchanged, unchanged, SWP_NOSIZE | SWP_NOMOVE,
                  fWindow.fAlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST);
}

void TopLevelWindowPeer::showPosition() {
    pSetWindowPosUnlessGone(fHandle, fWindow.fX, fWindow.fY, unchanged, unchanged, SWP_NOSIZE, HWND_TOP);
}

void TopLevelWindowPeer::showSize() {
    pSetWindowPosUnlessGone(fHandle, unchanged, unchanged, fWindow.fWidth, fWindow.fHeight, SWP_NOMOVE, HWND_TOP);
    // The system keeps a window with a caption at least its smallest size.
    // When the size it took is the one the window had, no size message
    // follows: the sizes are read back here. A minimised window keeps its
    // restored sizes.
    if (fHandle && !sys::IsIconic(fHandle)) readSizes();
}

void TopLevelWindowPeer::readSizes() {
    RECT outer = pGetWindowRect(fHandle);
    RECT client = pGetClientRect(fHandle);
    fWindow.fWidth = outer.right - outer.left;
    fWindow.fHeight = outer.bottom - outer.top;
    fWindow.fClientWidth = client.right - client.left;
    fWindow.fClientHeight = client.bottom - client.top;
}

void TopLevelWindowPeer::showTitle() { pSetWindowText(fHandle, fWindow.fTitle); }

std::optional<ScreenPosition> TopLevelWindowPeer::centredPosition() {
    POINT pointer{};
    sys::GetCursorPos(&pointer);
    HMONITOR monitor = sys::MonitorFromPoint(pointer, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    if (!sys::GetMonitorInfoA(monitor, &info)) return std::nullopt;
    const RECT& work = info.rcWork;
    return ScreenPosition{(work.right - work.left - fWindow.fWidth) / 2 + work.left,
                          (work.bottom - work.top - fWindow.fHeight) / 2 + work.top};
}

// On the owner's place and size as the program sees them: a minimised
// owner's are those it is restored to. The work area of the screen under
// the owner's centre holds the window, its title bar first, as Windows'
// own centred dialogs are kept.
std::optional<ScreenPosition> TopLevelWindowPeer::centredOn(const Window& owner) {
    int64_t x = owner.fX + (owner.fWidth - fWindow.fWidth) / 2;
    int64_t y = owner.fY + (owner.fHeight - fWindow.fHeight) / 2;
    POINT centre{pToInt32(owner.fX + owner.fWidth / 2), pToInt32(owner.fY + owner.fHeight / 2)};
    HMONITOR monitor = sys::MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    if (!sys::GetMonitorInfoA(monitor, &info)) return std::nullopt;
    const RECT& work = info.rcWork;
    x = std::max<int64_t>(std::min<int64_t>(x, work.right - fWindow.fWidth), work.left);
    y = std::max<int64_t>(std::min<int64_t>(y, work.bottom - fWindow.fHeight), work.top);
    return ScreenPosition{x, y};
}

void TopLevelWindowPeer::showIcon(const std::string& path) {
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

void TopLevelWindowPeer::showContent(Control& control, Control* previous) {
    NativePeer* peer = pNativePeerOf(control);
    if (!peer) raiseError("A window's control must be a native control.");
    peer->requireNative();
    if (previous) {
        if (pHandleOf(*previous)) pPeer(*previous).park();
    }
    peer->joinParent(fHandle, false);
}

void TopLevelWindowPeer::release(Control& control) {
    if (pHandleOf(control)) pPeer(control).park();
}

void TopLevelWindowPeer::showMenuBar() {
    KeptPosition position(fWindow);
    if (auto menu = fWindow.menuBar())
        fNativeMenuBar.show(fHandle, *menu);
    else
        fNativeMenuBar.remove(fHandle);
}

void TopLevelWindowPeer::showMenuItem(MenuItem& item, bool structure) {
    KeptPosition position(fWindow);
    if (structure)
        fNativeMenuBar.showStructureOf(fHandle, *fWindow.menuBar(), item);
    else
        fNativeMenuBar.updateState(item);
}

void TopLevelWindowPeer::handleMenuLoop(bool started) {
    if (started) {
        fNativeMenuBar.menuLoopStarted();
        return;
    }
    KeptPosition position(fWindow);
    fNativeMenuBar.menuLoopEnded(fHandle, fWindow.menuBar().get());
}

void TopLevelWindowPeer::showDefaultButton(Button* previous) {
    auto button = fWindow.defaultButton();
    auto focused = std::dynamic_pointer_cast<Button>(fWindow.focusedControl());
    if (previous && previous != button.get() && previous != focused.get()) pShowAsDefaultButton(*previous, false);
    if (button && (!focused || focused == button)) pShowAsDefaultButton(*button, true);
}

void TopLevelWindowPeer::ownBy(Window& parent) {
    HWND owner = pHandleOf(parent);
    if (!owner || !dynamic_cast<TopLevelWindowPeer*>(parent.fPeer.get()))
        raiseError("A modal window needs a native parent window.");
    pSetWindowLongPtr(fHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    pSetWindowLong(fHandle, GWL_STYLE, modalWindowStyle);
    fOwner = parent.weak_from_this();
}

void TopLevelWindowPeer::blockOwner() {
    if (auto owner = fOwner.lock()) enable(pHandleOf(*owner), false);
}

void TopLevelWindowPeer::handleMenuCommand(UINT id) {
    auto item = fNativeMenuBar.command(id);
    if (item && item->enabled()) raiseMenuClick(item, fWindow);
}

void TopLevelWindowPeer::handleMenuCommandsRead() { fNativeMenuBar.commandsRead(fHandle); }

bool pHandleMenuShortcut(Window& window, Key key) {
    auto bar = window.menuBar();
    if (!bar || key == Key_None) return false;
    Shortcut pressed{key, sys::GetKeyState(VK_CONTROL) < 0, sys::GetKeyState(VK_SHIFT) < 0,
                     sys::GetKeyState(VK_MENU) < 0};
    auto item = findShortcut(*bar, pressed);
    if (!item) return false;
    raiseMenuClick(item, window);
    return true;
}

void TopLevelWindowPeer::destroy() {
    // Each part goes even when one before it failed.
    Teardown teardown;
    // The owner takes input again before this window goes, so that the
    // system activates it rather than some other program's window.
    if (auto owner = fOwner.lock(); owner && pHandleOf(*owner)) {
        teardown.run([&] { enable(pHandleOf(*owner), true); });
    }
    teardown.run([&] { pDestroyWindow(fHandle); });
    fNativeMenuBar.forget();
    fIcon.reset();
    teardown.finish();
}

}  // namespace orvo

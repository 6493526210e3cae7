// A window's life (init, dispose), visibility, title, icon and the user's
// request to close it.
#include "window.h"

#include <algorithm>
#include <utility>

#include "app.h"
#include "status_bar.h"
#include "tool_bar.h"
#include "menu.h"
#include "teardown.h"
#include "platform.h"

namespace orvo {

namespace {

bool isListed(const Window& window) {
    return std::any_of(windowList.begin(), windowList.end(),
                       [&](const std::shared_ptr<Window>& listed) { return listed.get() == &window; });
}

}  // namespace

// Paths are taken apart by hand on the UTF-8 text: the standard path type
// would read a narrow string in the system's ANSI code page on Windows.
size_t fileNameStart(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

// Where the file name's extension (with its dot) begins, or the end of the
// path when there is none; a leading dot (".name") belongs to the name.
size_t extensionStart(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot != std::string::npos && dot > fileNameStart(path) ? dot : path.size();
}

std::string fileNameWithoutExtension(const std::string& path) {
    size_t nameStart = fileNameStart(path);
    return path.substr(nameStart, extensionStart(path) - nameStart);
}

void Window::init() {
    fVisible = false;
    // The width is stored and the height set, so that the backend applies
    // the outer size once, with both values in place.
    fWidth = 640;
    height(480);
    fX = -1;
    fY = -1;
    std::string program = programPath();
    title(fileNameWithoutExtension(program));
    // An icon shipped next to the program, named like it.
    std::string icon = program.substr(0, extensionStart(program)) + ".png";
    if (fileExists(icon)) iconPath(icon);
    windowList.push_back(shared_from_this());
    // The program goes on with a window again: the quit the last one's
    // dispose asked for, not yet taken by the loop, would end the next
    // app.run() at once and stop every processEvents before the new
    // window's input and paint.
    if (lastWindowQuitPending) {
        withdrawQuit();
        lastWindowQuitPending = false;
    }
}

void* Window::nativeHandle() { return fPeer ? fPeer->nativeHandle() : nullptr; }

WindowPeer& Window::peer() {
    if (!fPeer) raiseError("The window has no native side attached.");
    return *fPeer;
}

void Window::dispose() {
    // Once: a dispose handler may dispose the window again.
    if (fDisposing || !isListed(*this)) return;
    fDisposing = true;
    // Keeps this window alive after windowList has let it go.
    auto self = shared_from_this();
    Teardown teardown;
    // Notify while everything is still in place.
    teardown.run([&] {
        if (auto handler = onDispose()) {
            WindowDisposeEvent event{self};
            handler(event);
        }
    });
    teardown.run([&] { destroy(); });
    // Searched again: a handler may have changed the list meanwhile.
    auto listed = std::find(windowList.begin(), windowList.end(), self);
    if (listed != windowList.end()) windowList.erase(listed);
    // The last window ends the event loop: run returns, and the program
    // ends through its own main. A window made before the loop takes the
    // quit withdraws it (init).
    if (quitOnLastWindowClose && windowList.empty()) {
        quitMainLoop();
        lastWindowQuitPending = true;
    }
    fDisposed = true;
    teardown.finish();
}

void Window::destroy() {
    // Each part goes even when one before it failed.
    Teardown teardown;
    if (fMenuBar) fMenuBar->fWindow.reset();
    // The controls go first, while the native window they live in is there.
    teardown.run([&] { orvo::dispose(fControl); });
    teardown.run([&] {
        if (auto bar = std::exchange(fToolBar, nullptr)) bar->dispose();
    });
    teardown.run([&] {
        if (auto bar = std::exchange(fStatusBar, nullptr)) bar->dispose();
    });
    teardown.run([&] { peer().destroy(); });
    teardown.finish();
}

bool Window::visible() { return fVisible; }

void Window::visible(bool value) {
    peer().requireNative();
    fVisible = value;
    if (value) fMinimized = false;
    // Hiding centres too, so that a later show finds the window in place.
    if (x() == -1 || y() == -1) centerOnScreen();
    peer().showVisible();
}

void Window::show() { visible(true); }

void Window::showModal(const std::shared_ptr<Window>& parent) {
    if (!parent) raiseError("A modal window needs a parent window.");
    peer().requireNative();
    parent->peer().requireNative();
    peer().ownBy(*parent);
    // A dialog opens centred on its owner, as Windows programs' do; one the
    // program placed stays where it was put.
    if (x() == -1 || y() == -1) {
        if (auto centred = peer().centredOn(*parent)) {
            fX = centred->x;
            fY = centred->y;
            peer().showPosition();
        }
    }
    visible(true);
    // Only once this window is shown, so that the focus goes to it rather
    // than to some third window.
    peer().blockOwner();
}

void Window::hide() { visible(false); }

bool Window::minimized() { return fMinimized; }

void Window::minimized(bool value) {
    if (value)
        minimize();
    else
        show();
}

void Window::minimize() {
    peer().requireNative();
    fMinimized = true;
    peer().showMinimized();
}

bool Window::alwaysOnTop() { return fAlwaysOnTop; }

void Window::alwaysOnTop(bool value) {
    peer().requireNative();
    fAlwaysOnTop = value;
    peer().showAlwaysOnTop();
}

std::string Window::title() { return fTitle; }

void Window::title(const std::string& title) {
    peer().requireNative();
    fTitle = title;
    peer().showTitle();
}

std::string Window::iconPath() { return fIconPath; }

void Window::iconPath(const std::string& path) {
    peer().requireNative();
    // Stored before it is loaded: a path that fails to load still reads
    // back, as it always has, while the icon shown stays the one before.
    fIconPath = path;
    peer().showIcon(path);
}

void Window::closeClick() {
    // A window disposed, or on its way, has nothing left to close.
    if (fDisposed || fDisposing) return;
    // The handler decides; it may dispose the window or keep it open.
    if (auto handler = onCloseClick()) {
        CloseClickEvent event{shared_from_this()};
        handler(event);
        return;
    }
    dispose();
}

}  // namespace orvo

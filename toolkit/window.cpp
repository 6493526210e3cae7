#include "window.h"

#include <algorithm>
#include <utility>

#include "app.h"
#include "button.h"
#include "layout_settling.h"
#include "menu.h"
#include "teardown.h"
#include "value_range.h"
#include "platform.h"

namespace orvo {

namespace {

// The size kept within the limits, 0 meaning none.
int64_t withinLimits(int64_t size, int64_t minimum, int64_t maximum) {
    if (maximum > 0 && size > maximum) size = maximum;
    return std::max(size, minimum);
}

// Returns value when it is a limit the window can take with the other one.
int64_t checkSizeLimit(int64_t value, int64_t minimum, int64_t maximum) {
    checkInt32Range(value);
    if (value < 0) raiseError("A window's size limit cannot be negative: " + std::to_string(value) + ".");
    if (maximum > 0 && minimum > maximum)
        raiseError("The minimum size " + std::to_string(minimum) + " is above the maximum size " +
                   std::to_string(maximum) + ".");
    return value;
}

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

std::shared_ptr<Button> liveButton(const std::weak_ptr<Button>& slot) {
    auto button = slot.lock();
    return button && !button->fDisposed ? button : nullptr;
}

bool isListed(const Window& window) {
    return std::any_of(windowList.begin(), windowList.end(),
                       [&](const std::shared_ptr<Window>& listed) { return listed.get() == &window; });
}

}  // namespace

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
    // Finds no content control yet unless a subtype has set one.
    triggerRelayout(*this);
}

void* Window::nativeHandle() { return nullptr; }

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
    // Dispose the content control (and, in the backend, the native window).
    teardown.run([&] { destroy(); });
    // Searched again: a handler may have changed the list meanwhile.
    auto listed = std::find(windowList.begin(), windowList.end(), self);
    if (listed != windowList.end()) windowList.erase(listed);
    // The last window ends the event loop: run returns, and the program
    // ends through its own main.
    if (quitOnLastWindowClose && windowList.empty()) quitMainLoop();
    fDisposed = true;
    teardown.finish();
}

void Window::destroy() {
    if (fMenuBar) fMenuBar->fWindow.reset();
    orvo::dispose(fControl);
}

bool Window::visible() { return fVisible; }

void Window::visible(bool value) {
    fVisible = value;
    if (value) fMinimized = false;
    // Hiding centres too, so that a later show finds the window in place.
    if (x() == -1 || y() == -1) centerOnScreen();
}

void Window::show() { visible(true); }

void Window::showModal(const std::shared_ptr<Window>&) { visible(true); }

void Window::hide() { visible(false); }

bool Window::minimized() { return fMinimized; }

void Window::minimized(bool value) {
    if (value)
        minimize();
    else
        show();
}

void Window::minimize() { fMinimized = true; }

bool Window::alwaysOnTop() { return fAlwaysOnTop; }

void Window::alwaysOnTop(bool value) { fAlwaysOnTop = value; }

std::shared_ptr<Control> Window::control() { return fControl; }

void Window::control(const std::shared_ptr<Control>& control) {
    fControl = control;
    control->fParentWindow = weak_from_this();
}

void Window::add(const std::shared_ptr<Control>& control) {
    if (this->control()) raiseError("Window can have only one control.");
    this->control(control);
}

std::shared_ptr<Button> Window::defaultButton() { return liveButton(fDefaultButton); }

void Window::defaultButton(const std::shared_ptr<Button>& button) { fDefaultButton = button; }

std::shared_ptr<Button> Window::cancelButton() { return liveButton(fCancelButton); }

void Window::cancelButton(const std::shared_ptr<Button>& button) { fCancelButton = button; }

std::shared_ptr<Menu> Window::menuBar() { return fMenuBar; }

void Window::menuBar(const std::shared_ptr<Menu>& menu) {
    if (menu && menu->parentItem()) raiseError("A sub-menu cannot be a menu bar.");
    auto owner = menu ? menu->fWindow.lock() : nullptr;
    if (owner && owner.get() != this) raiseError("The menu is already the menu bar of another window.");
    if (fMenuBar) fMenuBar->fWindow.reset();
    fMenuBar = menu;
    if (menu) menu->fWindow = weak_from_this();
}

void Window::menuBarChanged(MenuItem&, bool) {}

std::string Window::title() { return fTitle; }

void Window::title(const std::string& title) { fTitle = title; }

int64_t Window::x() { return fX; }

void Window::x(int64_t value) { fX = checkInt32Range(value); }

int64_t Window::y() { return fY; }

void Window::y(int64_t value) { fY = checkInt32Range(value); }

// Placing the window needs the screen; the backend does it.
void Window::centerOnScreen() {}

int64_t Window::width() { return fWidth; }

void Window::width(int64_t value) { fWidth = withinLimits(checkInt32Range(value), minWidth(), maxWidth()); }

int64_t Window::height() { return fHeight; }

void Window::height(int64_t value) { fHeight = withinLimits(checkInt32Range(value), minHeight(), maxHeight()); }

int64_t Window::minWidth() { return fMinWidth; }

void Window::minWidth(int64_t value) {
    fMinWidth = checkSizeLimit(value, value, maxWidth());
    width(width());
}

int64_t Window::minHeight() { return fMinHeight; }

void Window::minHeight(int64_t value) {
    fMinHeight = checkSizeLimit(value, value, maxHeight());
    height(height());
}

int64_t Window::maxWidth() { return fMaxWidth; }

void Window::maxWidth(int64_t value) {
    fMaxWidth = checkSizeLimit(value, minWidth(), value);
    width(width());
}

int64_t Window::maxHeight() { return fMaxHeight; }

void Window::maxHeight(int64_t value) {
    fMaxHeight = checkSizeLimit(value, minHeight(), value);
    height(height());
}

int64_t Window::clientWidth() { return fClientWidth; }

void Window::clientWidth(int64_t value) { width(checkInt32Range(value) + width() - clientWidth()); }

int64_t Window::clientHeight() { return fClientHeight; }

void Window::clientHeight(int64_t value) { height(checkInt32Range(value) + height() - clientHeight()); }

std::string Window::iconPath() { return fIconPath; }

void Window::iconPath(const std::string& path) { fIconPath = path; }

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

void Window::handleResizeEvent(ResizeEvent& event) {
    onResize.raise(event);
}

void Window::handleKeyDownEvent(KeyboardEvent& event) {
    onKeyDown.raise(event);
}

void Window::handleKeyUpEvent(KeyboardEvent& event) {
    onKeyUp.raise(event);
}

void Window::handleMouseMoveEvent(MouseMoveEvent& event) {
    onMouseMove.raise(event);
}

void Window::handleMouseEnterEvent(MouseMoveEvent& event) {
    onMouseEnter.raise(event);
}

void Window::handleMouseLeaveEvent(MouseMoveEvent& event) {
    onMouseLeave.raise(event);
}

void Window::handleMouseWheelEvent(MouseWheelEvent& event) {
    onMouseWheel.raise(event);
}

void Window::handleDropFilesEvent(DropFilesEvent& event) {
    onDropFiles.raise(event);
}

void triggerRelayout(Window& window) {
    noteLayoutInputChange();
    relayoutAndStamp(window);
}

}  // namespace orvo

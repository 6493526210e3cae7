// A window's geometry: its place on the screen, its outer size and the
// limits the user cannot drag it past, and its client size.
#include "window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app.h"
#include "control.h"
#include "status_bar.h"
#include "tool_bar.h"
#include "value_range.h"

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

// The outer size for a client size: the error names the client size the
// program gave, not an outer size it never passed.
int64_t outerFor(const char* side, int64_t client, int64_t frame) {
    checkInt32Range(client);
    int64_t outer = client + frame;
    if (outer > INT32_MAX || outer < INT32_MIN)
        raiseError("Client " + std::string(side) + " " + std::to_string(client) +
                   " is too large: with the window's frame the outer " + side +
                   " is out of the signed 32-bit range.");
    return outer;
}

}  // namespace

int64_t Window::x() { return fX; }

void Window::x(int64_t value) {
    peer().requireNative();
    fX = checkInt32Range(value);
    peer().showPosition();
}

int64_t Window::y() { return fY; }

void Window::y(int64_t value) {
    peer().requireNative();
    fY = checkInt32Range(value);
    peer().showPosition();
}

void Window::centerOnScreen() {
    peer().requireNative();
    // Without a screen the window stays where it is.
    auto centred = peer().centredPosition();
    if (!centred) return;
    fX = centred->x;
    fY = centred->y;
    peer().showPosition();
}

int64_t Window::width() { return fWidth; }

void Window::width(int64_t value) {
    peer().requireNative();
    fWidth = withinLimits(checkInt32Range(value), minWidth(), maxWidth());
    peer().showSize();
}

int64_t Window::height() { return fHeight; }

void Window::height(int64_t value) {
    peer().requireNative();
    fHeight = withinLimits(checkInt32Range(value), minHeight(), maxHeight());
    peer().showSize();
}

int64_t Window::minWidth() { return fMinWidth; }

// A new limit applies to the window at once, through the size setter.
void Window::minWidth(int64_t value) {
    peer().requireNative();
    fMinWidth = checkSizeLimit(value, value, maxWidth());
    width(width());
}

int64_t Window::minHeight() { return fMinHeight; }

void Window::minHeight(int64_t value) {
    peer().requireNative();
    fMinHeight = checkSizeLimit(value, value, maxHeight());
    height(height());
}

int64_t Window::maxWidth() { return fMaxWidth; }

void Window::maxWidth(int64_t value) {
    peer().requireNative();
    fMaxWidth = checkSizeLimit(value, minWidth(), value);
    width(width());
}

int64_t Window::maxHeight() { return fMaxHeight; }

void Window::maxHeight(int64_t value) {
    peer().requireNative();
    fMaxHeight = checkSizeLimit(value, minHeight(), value);
    height(height());
}

int64_t Window::clientWidth() { return fClientWidth; }

void Window::clientWidth(int64_t value) { width(outerFor("width", value, width() - clientWidth())); }

int64_t Window::clientHeight() { return fClientHeight; }

void Window::clientHeight(int64_t value) { height(outerFor("height", value, height() - clientHeight())); }

void Window::layOutClientArea() {
    int64_t top = 0, bottom = 0;
    // Each bar takes the client area's width and its own height: the tool
    // bar at the top, the status bar at the bottom.
    auto placeBar = [&](Control& bar, bool atTop) {
        if (bar.fDisposed || !bar.visible()) return int64_t{0};
        int64_t height = std::max<int64_t>(bar.wantedHeight(), 0);
        if (bar.width() != fClientWidth || bar.height() != height) bar.setSize(fClientWidth, height);
        int64_t y = atTop ? 0 : std::max<int64_t>(fClientHeight - height, 0);
        if (bar.x() != 0 || bar.y() != y) bar.setPosition(0, y);
        return height;
    };
    if (fToolBar) top = placeBar(*fToolBar, true);
    if (fStatusBar) bottom = placeBar(*fStatusBar, false);
    auto content = control();
    if (!content) return;
    content->relayout(fClientWidth, std::max<int64_t>(fClientHeight - top - bottom, 0));
    if (content->x() != 0 || content->y() != top) content->setPosition(0, top);
}

}  // namespace orvo

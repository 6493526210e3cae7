// A window's events: the virtual operations the backend calls when a
// native event arrives.
#include "window.h"

namespace orvo {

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

}  // namespace orvo

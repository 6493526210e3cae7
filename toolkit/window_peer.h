// The native side of a window, which the platform's backend supplies.
//
// A window holds its state (title, place, size and its limits, visibility,
// content, buttons, menu bar, icon) and owns one peer, which makes the
// native window and shows that state in it. After each change of its own
// state the window tells the peer, which reads what it needs from the
// window. A change the native side may refuse (a content control it cannot
// show) goes to the peer first, so that a refusal leaves the window as it
// was. What the user does to the native
// window comes back through the backend's message handling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvo {

class Button;
class Control;
class MenuItem;
class Window;

struct ScreenPosition {
    int64_t x = 0;
    int64_t y = 0;
};

class WindowPeer {
public:
    WindowPeer() = default;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;
    virtual ~WindowPeer() = default;

    // Raises once the native window is gone: the window was disposed.
    // Setters call it before they change anything.
    virtual void requireNative() = 0;

    // The window's visibility, minimised or always-on-top state, place,
    // outer size or title changed.
    virtual void showVisible() = 0;
    virtual void showMinimized() = 0;
    virtual void showAlwaysOnTop() = 0;
    virtual void showPosition() = 0;
    virtual void showSize() = 0;
    virtual void showTitle() = 0;
    // Where the window stands centred on the screen the user works on now;
    // none when there is no such screen.
    virtual std::optional<ScreenPosition> centredPosition() = 0;
    // Where the window stands centred on owner's place, kept within the work
    // area of owner's screen; none when there is no such screen.
    virtual std::optional<ScreenPosition> centredOn(const Window&) { return std::nullopt; }
    // Shows the image file at path as the window's icon; raises, keeping
    // the icon shown before, when it cannot be read.
    virtual void showIcon(const std::string& path) = 0;
    // The control becomes the content in place of previous (null for none);
    // raises for a control this peer cannot show.
    virtual void showContent(Control& control, Control* previous) = 0;
    // The control (a bar) leaves the window.
    virtual void release(Control& control) = 0;
    virtual void showMenuBar() = 0;
    // An item of the menu bar changed: its structure, or only its enabled
    // and checked states.
    virtual void showMenuItem(MenuItem& item, bool structure) = 0;
    // The default button changed from previous (null for none).
    virtual void showDefaultButton(Button* previous) = 0;
    // The window is owned by parent and loses its minimise and maximise
    // boxes; raises for a parent this peer cannot own the window by.
    virtual void ownBy(Window& parent) = 0;
    // The owner takes no input until the native window is destroyed.
    virtual void blockOwner() = 0;

    // Releases the native window; the window is being disposed.
    virtual void destroy() = 0;

    // The native window, for programs that call the system themselves.
    virtual void* nativeHandle() = 0;
};

}  // namespace orvo

// A top-level window: title, position, outer and client size, visibility,
// one content control laid out to the client area, and its event handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "control.h"
#include "event_slot.h"
#include "types.h"
#include "window_peer.h"

namespace orvo {

class Button;
class Menu;
class StatusBar;
class ToolBar;
class MenuItem;

using WindowDisposeHandler = EventSlot<WindowDisposeEvent>::Handler;
using CloseClickHandler = EventSlot<CloseClickEvent>::Handler;
using ResizeHandler = EventSlot<ResizeEvent>::Handler;
using DropFilesHandler = EventSlot<DropFilesEvent>::Handler;
using FocusChangeHandler = EventSlot<FocusChangeEvent>::Handler;

// The window holds its state; its peer (window_peer.h) shows it natively.
class Window : public std::enable_shared_from_this<Window> {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() = default;

    // Hidden, 640 x 480, not yet positioned, titled after the program, with
    // the program's ".png" icon if there is one; appended to windowList.
    // The backend runs it once the peer is attached.
    void init();

    // The native window (an HWND on Windows), for programs that call the
    // system themselves; null once it is gone.
    void* nativeHandle();
    // The peer showing the window; raises when none is attached.
    WindowPeer& peer();

    // Closes the window for good. Disposing the last window ends the event
    // loop when quitOnLastWindowClose is set: app.run() returns once the
    // message being handled returns. A window no longer in windowList
    // (disposed before) is left alone.
    void dispose();

    // Whether shown or hidden, a window that was never positioned is centred.
    bool visible();
    void visible(bool value);
    void show();
    void showModal(const std::shared_ptr<Window>& parent);
    void hide();
    // Setting false shows the window.
    bool minimized();
    void minimized(bool value);
    void minimize();
    bool alwaysOnTop();
    void alwaysOnTop(bool value);

    std::shared_ptr<Control> control();
    // Replaces the content control; control must not be null. Not relaid
    // out until the next size or layout change.
    void control(const std::shared_ptr<Control>& control);
    // Sets the content control; a window has at most one.
    void add(const std::shared_ptr<Control>& control);

    // The button Return clicks while the focus is anywhere in the window but
    // on another button or in a text area; null for none. Held weakly: a
    // disposed or dropped button reads as null, and one that is not inside
    // the window is not clicked.
    std::shared_ptr<Button> defaultButton();
    void defaultButton(const std::shared_ptr<Button>& button);
    // The button Escape clicks, held the same way.
    std::shared_ptr<Button> cancelButton();
    void cancelButton(const std::shared_ptr<Button>& button);

    // The menu bar shown above the client area, which it narrows; null for
    // none. A menu bar belongs to one window at a time and cannot be a
    // sub-menu; the previous one is let go.
    std::shared_ptr<Menu> menuBar();
    void menuBar(const std::shared_ptr<Menu>& menu);
    // An item of the menu bar, or the bar's structure, changed: structure
    // is set for anything but the enabled and checked states.
    void menuBarChanged(MenuItem& item, bool structure);

    // The tool bar along the top of the client area and the status bar
    // along its bottom; null for none. The content control is laid out in
    // the area between them. A bar belongs to one window; the previous one
    // leaves, and can go to another window.
    std::shared_ptr<ToolBar> toolBar();
    void toolBar(const std::shared_ptr<ToolBar>& bar);
    std::shared_ptr<StatusBar> statusBar();
    void statusBar(const std::shared_ptr<StatusBar>& bar);
    // Sizes the bars to the client area's width and the content control to
    // the area between them.
    void layOutClientArea();

    std::string title();
    void title(const std::string& title);
    // Screen position; -1 until the window has been positioned.
    int64_t x();
    void x(int64_t value);
    int64_t y();
    void y(int64_t value);
    void centerOnScreen();
    // Outer size, frame included.
    int64_t width();
    void width(int64_t value);
    int64_t height();
    void height(int64_t value);
    // Limits of the outer size, which the user cannot drag past and the
    // size setters keep to; 0 for none. Raises for a negative limit, or for
    // a minimum above the maximum, changing nothing; a new limit applies to
    // the window at once.
    int64_t minWidth();
    void minWidth(int64_t value);
    int64_t minHeight();
    void minHeight(int64_t value);
    int64_t maxWidth();
    void maxWidth(int64_t value);
    int64_t maxHeight();
    void maxHeight(int64_t value);
    // Kept current by the backend. Setting one sets the outer size that
    // gives it with the present frame and menu bar, within the limits.
    int64_t clientWidth();
    void clientWidth(int64_t value);
    int64_t clientHeight();
    void clientHeight(int64_t value);
    // The image file shown as the window's icon. A file that cannot be read
    // raises after the path is stored; the icon shown before stays.
    std::string iconPath();
    void iconPath(const std::string& path);

    // The control the focus returns to when the window is activated again,
    // while it is still inside the window; one that has left it is
    // forgotten. The backend records it as the focus moves.
    std::shared_ptr<Control> focusedControl();
    void focusedControl(const std::shared_ptr<Control>& control);
    // The backend: the keyboard focus went to the control. It is
    // remembered, and onFocusChange raised when it is another control.
    void focusMovedTo(const std::shared_ptr<Control>& control);

    // The user asked to close the window: an onCloseClick handler decides,
    // without one the window is disposed.
    void closeClick();
    // Called by the backend when the native event arrives.
    void handleResizeEvent(ResizeEvent& event);
    void handleKeyDownEvent(KeyboardEvent& event);
    void handleKeyUpEvent(KeyboardEvent& event);
    void handleMouseMoveEvent(MouseMoveEvent& event);
    void handleMouseEnterEvent(MouseMoveEvent& event);
    void handleMouseLeaveEvent(MouseMoveEvent& event);
    void handleMouseWheelEvent(MouseWheelEvent& event);
    void handleDropFilesEvent(DropFilesEvent& event);

    EventSlot<WindowDisposeEvent> onDispose;
    EventSlot<CloseClickEvent> onCloseClick;
    EventSlot<ResizeEvent> onResize;
    EventSlot<DropFilesEvent> onDropFiles;
    EventSlot<FocusChangeEvent> onFocusChange;
    EventSlot<KeyboardEvent> onKeyDown;
    // Before the focused control's onKeyUp; no character.
    EventSlot<KeyboardEvent> onKeyUp;
    // The pointer over the client area outside the window's controls (and
    // over labels and frames, which let it through).
    EventSlot<MouseMoveEvent> onMouseMove;
    EventSlot<MouseMoveEvent> onMouseEnter;
    EventSlot<MouseMoveEvent> onMouseLeave;
    // Setting handled keeps the wheel from scrolling the control it falls
    // back to.
    EventSlot<MouseWheelEvent> onMouseWheel;

    bool fDisposed = false;
    bool fDisposing = false;  // from the start of dispose
    std::string fTitle;
    bool fVisible = false;
    bool fMinimized = false;
    bool fAlwaysOnTop = false;
    int64_t fWidth = 0;
    int64_t fHeight = 0;
    int64_t fClientWidth = 0;
    int64_t fClientHeight = 0;
    int64_t fMinWidth = 0;
    int64_t fMinHeight = 0;
    int64_t fMaxWidth = 0;
    int64_t fMaxHeight = 0;
    int64_t fX = -1;
    int64_t fY = -1;
    std::shared_ptr<Control> fControl;
    std::weak_ptr<Button> fDefaultButton;
    std::weak_ptr<Button> fCancelButton;
    std::shared_ptr<Menu> fMenuBar;
    std::shared_ptr<ToolBar> fToolBar;
    std::shared_ptr<StatusBar> fStatusBar;
    std::string fIconPath;
    // The layout epoch at which laying out the content control last changed
    // nothing (layout_settling.h).
    uint64_t fSettledEpoch = 0;

    std::shared_ptr<WindowPeer> fPeer;

private:
    // Releases what the window holds: the content control, then the native
    // window.
    void destroy();

    // Where the keyboard focus returns when the window is activated again.
    std::weak_ptr<Control> fFocusedControl;
};

// Whether the control is part of the window's content now: it and its
// ancestors are not disposed, and the top-most one is the window's.
bool isInside(Control& control, Window& window);

// Lays the content control out to the client area, if there is one.
void triggerRelayout(Window& window);

// A new native window, hidden; titled when title is not empty.
std::shared_ptr<Window> newWindow(const std::string& title = "");

}  // namespace orvo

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

namespace orvo {

class Button;
class Menu;
class MenuItem;

using WindowDisposeHandler = EventSlot<WindowDisposeEvent>::Handler;
using CloseClickHandler = EventSlot<CloseClickEvent>::Handler;
using ResizeHandler = EventSlot<ResizeEvent>::Handler;
using DropFilesHandler = EventSlot<DropFilesEvent>::Handler;

// Every operation is virtual and the toolkit itself always calls through the
// virtual table, so that a backend override takes effect everywhere; an
// override runs the behaviour here first and then its native step.
class Window : public std::enable_shared_from_this<Window> {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    // Hidden, 640 x 480, not yet positioned, titled after the program, with
    // the program's ".png" icon if there is one; appended to windowList.
    // The backend runs it once its native window exists.
    void init();

    // The native window (an HWND on Windows), for programs that call the
    // system themselves; null once it is gone.
    virtual void* nativeHandle();

    // Closes the window for good. Disposing the last window ends the event
    // loop when quitOnLastWindowClose is set: app.run() returns once the
    // message being handled returns. A window no longer in windowList
    // (disposed before) is left alone.
    virtual void dispose();

    // Whether shown or hidden, a window that was never positioned is centred.
    virtual bool visible();
    virtual void visible(bool value);
    virtual void show();
    virtual void showModal(const std::shared_ptr<Window>& parent);
    virtual void hide();
    // Setting false shows the window.
    virtual bool minimized();
    virtual void minimized(bool value);
    virtual void minimize();
    virtual bool alwaysOnTop();
    virtual void alwaysOnTop(bool value);

    virtual std::shared_ptr<Control> control();
    // Replaces the content control; control must not be null. Not relaid
    // out until the next size or layout change.
    virtual void control(const std::shared_ptr<Control>& control);
    // Sets the content control; a window has at most one.
    virtual void add(const std::shared_ptr<Control>& control);

    // The button Return clicks while the focus is anywhere in the window but
    // on another button or in a text area; null for none. Held weakly: a
    // disposed or dropped button reads as null, and one that is not inside
    // the window is not clicked.
    virtual std::shared_ptr<Button> defaultButton();
    virtual void defaultButton(const std::shared_ptr<Button>& button);
    // The button Escape clicks, held the same way.
    virtual std::shared_ptr<Button> cancelButton();
    virtual void cancelButton(const std::shared_ptr<Button>& button);

    // The menu bar shown above the client area, which it narrows; null for
    // none. A menu bar belongs to one window at a time and cannot be a
    // sub-menu; the previous one is let go.
    virtual std::shared_ptr<Menu> menuBar();
    virtual void menuBar(const std::shared_ptr<Menu>& menu);
    // An item of the menu bar, or the bar's structure, changed: structure
    // is set for anything but the enabled and checked states.
    virtual void menuBarChanged(MenuItem& item, bool structure);

    virtual std::string title();
    virtual void title(const std::string& title);
    // Screen position; -1 until the window has been positioned.
    virtual int64_t x();
    virtual void x(int64_t value);
    virtual int64_t y();
    virtual void y(int64_t value);
    virtual void centerOnScreen();
    // Outer size, frame included.
    virtual int64_t width();
    virtual void width(int64_t value);
    virtual int64_t height();
    virtual void height(int64_t value);
    // Limits of the outer size, which the user cannot drag past and the
    // size setters keep to; 0 for none. Raises for a negative limit, or for
    // a minimum above the maximum, changing nothing; a new limit applies to
    // the window at once.
    virtual int64_t minWidth();
    virtual void minWidth(int64_t value);
    virtual int64_t minHeight();
    virtual void minHeight(int64_t value);
    virtual int64_t maxWidth();
    virtual void maxWidth(int64_t value);
    virtual int64_t maxHeight();
    virtual void maxHeight(int64_t value);
    // Kept current by the backend. Setting one sets the outer size that
    // gives it with the present frame and menu bar, within the limits.
    virtual int64_t clientWidth();
    virtual void clientWidth(int64_t value);
    virtual int64_t clientHeight();
    virtual void clientHeight(int64_t value);
    virtual std::string iconPath();
    virtual void iconPath(const std::string& path);

    // The user asked to close the window: an onCloseClick handler decides,
    // without one the window is disposed.
    virtual void closeClick();
    // Called by the backend when the native event arrives.
    virtual void handleResizeEvent(ResizeEvent& event);
    virtual void handleKeyDownEvent(KeyboardEvent& event);
    virtual void handleKeyUpEvent(KeyboardEvent& event);
    virtual void handleMouseMoveEvent(MouseMoveEvent& event);
    virtual void handleMouseEnterEvent(MouseMoveEvent& event);
    virtual void handleMouseLeaveEvent(MouseMoveEvent& event);
    virtual void handleMouseWheelEvent(MouseWheelEvent& event);
    virtual void handleDropFilesEvent(DropFilesEvent& event);

    EventSlot<WindowDisposeEvent> onDispose;
    EventSlot<CloseClickEvent> onCloseClick;
    EventSlot<ResizeEvent> onResize;
    EventSlot<DropFilesEvent> onDropFiles;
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
    std::string fIconPath;
    // The layout epoch at which laying out the content control last changed
    // nothing (layout_settling.h).
    uint64_t fSettledEpoch = 0;

protected:
    // Releases what the window holds (the content control); called by
    // dispose only.
    virtual void destroy();
};

// Lays the content control out to the client area, if there is one.
void triggerRelayout(Window& window);

// A new native window, hidden; titled when title is not empty.
std::shared_ptr<Window> newWindow(const std::string& title = "");

}  // namespace orvo

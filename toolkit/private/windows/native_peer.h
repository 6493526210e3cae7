// A control's native side on Windows: the child window (or windows) that
// show the control's geometry, visibility, font and scroll state, and the
// window procedure through which their messages reach the control.
//
// Every window of a control is attached to its peer (native_subclass.h):
// the peer is found from any of its windows, a window the toolkit did not
// make is never taken for one, and a system control's messages go through
// the peer's procedure first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control.h"
#include "control_peer.h"
#include "native_handle_types.h"
#include "native_span.h"
#include "text_size.h"
#include "win32.h"

namespace orvo {

class NativePeer : public ControlPeer {
public:
    // procedure handles the messages of every window of a system control,
    // before the system's own procedure for it; null for a control made of
    // the toolkit's own window classes, whose procedure is the class's.
    NativePeer(Control& control, WNDPROC procedure);
    // Windows still there (the control was never disposed) are destroyed,
    // so that no message reaches a control that is gone.
    ~NativePeer() override;

    // Makes a window for the control: hidden, 0 x 0 at 0, 0, inside parent
    // (the hidden parent window when none is given), its messages going to
    // the peer's procedure. The first window made is the control's own.
    HWND makeWindow(const std::string& className, DWORD style, DWORD extendedStyle, HWND parent = nullptr);
    // The same for a window of a system class whose messages go to a
    // procedure of its own (a tab view's tabs beside its container windows).
    HWND makeWindow(const std::string& className, DWORD style, DWORD extendedStyle, HWND parent, WNDPROC procedure);
    // Makes a window the system made for the control (a combo box's edit
    // field) one of the peer's, its messages going to the peer's procedure.
    void adoptWindow(HWND handle);
    // The control's own window is made when it first joins a parent, under
    // that parent: a control added once costs one window and no move
    // between parents. Until then its state is the control's alone, and
    // the window takes it all when made (showState). Anything that needs
    // the window sooner (the program asking for its handle, the focus) has
    // it made under the hidden parent window.
    void makeWindowWhenPlaced(const std::string& className, DWORD style, DWORD extendedStyle);
    // The control's own window, or null while it waits to be made; raises
    // when it is gone, as liveHandle does.
    HWND madeHandle();
    // The window was made and is gone: the control was disposed, or its
    // window went with its container's.
    bool gone() const { return !fHandle && !fWaitingWindow; }
    bool nativeGone() const override { return gone(); }

    Control& control() const { return fControl; }
    // The control kept alive for the length of a message; null once it is
    // going away.
    std::shared_ptr<Control> liveControl() const { return fControl.weak_from_this().lock(); }

    void requireNative() override;
    void showVisible() override;
    void showSize() override;
    void showPosition() override;
    void showScrollPosition() override;
    void showScrollBars() override;
    void showFont() override;
    void showTooltip() override;
    void showCursor() override;
    // EnableWindow with the control's state within its containers, for the
    // control's window and each of its inner windows; disabling the focused
    // control moves the focus, so messages go out.
    void showEnabled() override;
    // The windows inside the control's own that are parts of it rather than
    // other controls' (a spin box's arrows, a tab view's tabs): the system
    // leaves a child enabled when its parent is disabled, so each follows
    // the control's enabled state itself.
    virtual std::vector<HWND> innerWindows() { return {}; }
    void redraw() override;
    void focus() override;
    LineExtent measureLine(const std::string& line) override;
    int64_t measureAscent() override;
    // In one device context of the window's.
    std::vector<LineExtent> measureLines(const std::vector<std::string>& lines) override;
    // The system's window colour, made opaque.
    Color fieldBackground() override;
    void destroy() override;
    void* nativeHandle() override;

    // The window that shows the scroll bars, and the size of the area they
    // scroll (bars included): the control's own window and size unless the
    // control scrolls only a part of itself.
    virtual HWND scrollBarWindow();
    virtual int64_t scrollViewWidth();
    virtual int64_t scrollViewHeight();

    // A message the parent window received from one of the control's
    // windows (a WM_COMMAND, WM_NOTIFY or scroll notification, a colour
    // request), handed back to the peer: the parent's answer, or none for
    // the system's default. Every control answers the colour requests with
    // its colours.
    virtual std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam);
    // One of the control's windows is being destroyed, by the peer or with
    // an ancestor (a disposed container): the peer must not use it again.
    virtual void forgetWindow(HWND handle);

    // The brush answering the native window's colour requests, shared with
    // every control of the same background colour.
    HBRUSH backgroundBrush();
    // The native window for an operation of the program's, made now if it
    // waits to be; raises when it is gone (the control was disposed, or went
    // with its container's).
    HWND liveHandle();
    // Makes the native window again with another style, for a change the
    // system takes only at creation. fill gives the new window what the old
    // one showed before it is known as this control's, so taking that over
    // is no change the program hears of. The new window goes just behind
    // the old one (the Tab order) at the control's place, nativeHeight high,
    // and gets the focus when the old one (or a child of it) had it; then
    // the old one is destroyed. adopted runs once the new window is the
    // control's, before the focus moves to it.
    void recreateNativeWindow(const std::string& className, uint32_t style, int64_t nativeHeight,
                              const std::function<void(HWND)>& fill, const std::function<void()>& adopted = {});

    // The native window joins parent (a container's window, or a top-level
    // window), after its other children when last; one that waits to be
    // made is made there. It stays hidden until
    // the layout that follows places it: a window shown where it was before
    // would overlap the children already placed, and the system's work for
    // every sibling grows with the windows it overlaps.
    void joinParent(HWND parent, bool last);
    // The native window goes back under the hidden parent window, hidden;
    // its control left the container or window it was in.
    void park();
    // Moves and sizes the native window to the control's place and size,
    // and shows it when its control is visible and in a parent, all in one
    // call, and only when something changed. A hidden control's window is
    // left where it is until it shows. A window outside the part of its
    // parent's content that shows is hidden, but for one with the focus,
    // which is placed just outside instead and keeps it.
    virtual void applyPlace();
    // The height the native window takes for the control's height.
    virtual int64_t nativeWindowHeight(HWND handle, int64_t height);
    // The part of this control's content the window of child, one of the
    // controls inside, shows: all of it but in a scrolling container whose
    // content is larger than the system's coordinates (native_span.h).
    virtual NativeArea childArea(const Control& child);

    const WNDPROC fProcedure;
    HWND fHandle = nullptr;  // the outermost native window; unset until made and once destroyed
    // The place and size last given to fHandle; it is made 0 x 0 at 0, 0.
    int64_t fNativeX = 0;
    int64_t fNativeY = 0;
    int64_t fNativeWidth = 0;
    int64_t fNativeHeight = 0;
    // Whether the window is shown; it is made hidden, and shows once a
    // layout has placed it in a parent (joinParent, applyPlace).
    bool fNativelyVisible = false;
    bool fInParent = false;
    // It goes after its siblings when it is next moved.
    bool fStackLast = false;
    // Its move waits for the layout's moves to be released: the ticket it
    // is listed under (native_moves.h), 0 when none waits.
    uint64_t fMoveTicket = 0;
    SharedGdiObject<HFONT> fFont;

protected:
    // Shows everything the control holds in its newly made window: font,
    // tooltip and scroll bars here, what the control adds in its peer.
    // When it raises, the window goes again and the control waits as before.
    virtual void showState();
    // The controls inside, added while the window waited to be made, join
    // it once it is made and shows the control's state. A child the system
    // refuses does not take the window away again: it waits on its own.
    virtual void joinWaitingChildren() {}
    // The window moves to the control's place now, or, while a layout holds
    // the moves or a pass is due, when its place is final.
    void placeNativeWindow();

private:
    // Makes the window that waits to be made, under parent.
    void makeWaitingWindow(HWND parent);

    // How the control's own window is to be made while it waits to be.
    struct WindowRecipe {
        std::string className;
        DWORD style;
        DWORD extendedStyle;
    };
    std::optional<WindowRecipe> fWaitingWindow;

    Control& fControl;
    // Every window made or adopted for the control and not yet destroyed.
    std::vector<HWND> fWindows;
    SharedGdiObject<HBRUSH> fBackgroundBrush;
    Color fBackgroundBrushColor;
};

// The peer of a toolkit control's window, sharing the ownership of its
// control so that both stay for the length of a message; null for a window
// the toolkit did not make, or one whose control is going away.
std::shared_ptr<NativePeer> pPeerOf(HWND handle);
template <class Peer>
std::shared_ptr<Peer> pPeerOf(HWND handle) {
    return std::dynamic_pointer_cast<Peer>(pPeerOf(handle));
}
// The control a window of the toolkit's belongs to, kept alive; null as for
// pPeerOf.
std::shared_ptr<Control> pControlOf(HWND handle);
// The peer showing a control; null for a control without a native one.
NativePeer* pNativePeerOf(Control& control);
// Gives the control the peer of a self-drawn control (newControl): a
// window of the toolkit's class "3", painted by the control's draw handler.
void pAttachSelfDrawnPeer(Control& control);
// The peer of a control made by this backend.
inline NativePeer& pPeer(Control& control) { return static_cast<NativePeer&>(control.peer()); }
// The native window of a control; null when it has none (any more).
HWND pHandleOf(Control& control);

// The most recent mouse press, for telling clicks: the control, and the
// position relative to the window that received it.
extern std::weak_ptr<Control> pLastMouseButtonDownControl;
extern int64_t pLastMouseButtonDownControlX;
extern int64_t pLastMouseButtonDownControlY;
// The largest move on each axis between press and release that still counts
// as a click; not scaled with the DPI.
extern const int64_t clickMaxXYMove;
// Pixels a scroll-bar arrow, or one line of the wheel, scrolls; not scaled
// with the DPI.
constexpr int64_t scrollLineStep = 15;

// Width and height of one line of text in a font on a device context; 0 x 0
// when the system cannot measure it.
TextSize pGetTextSize(HDC deviceContext, HFONT font, const std::string& text);

}  // namespace orvo

// The native side of a container: an outer window (with the frame), a
// scroll window inside the frame's padding (with the scroll bars), and an
// inner window that carries the children's windows and moves to scroll.
// The inner window shows the part of the content around the view that the
// system's coordinates hold (native_span.h), all of it for most containers.
#pragma once

#include <cstdint>

#include "container.h"
#include "native_peer.h"

namespace orvo {

class ContainerWindows : public NativePeer, public ContainerPeer {
public:
    explicit ContainerWindows(Container& container);

    // The part of the content shown follows the size.
    void showSize() override;
    // The scroll window follows the frame's padding, and the inner window
    // the scroll position and the size of the content.
    void applyPlace() override;
    // The inner window moves by the scroll position.
    void showScrollPosition() override;
    // Each of the three windows paints only around its children, and none
    // of them clips its children out: a scroll moves the children on
    // screen, and themed children draw the container's background under
    // them. Everything inside is drawn again.
    void redraw() override;
    void forgetWindow(HWND handle) override;
    // The bars are the scroll window's, inside the frame's padding, and
    // scroll what shows there.
    HWND scrollBarWindow() override;
    int64_t scrollViewWidth() override;
    int64_t scrollViewHeight() override;

    void adopt(Control& child) override;
    void release(Control& child) override;
    void showFrame(Frame* previous) override;
    void showInnerSize(int64_t width, int64_t height) override;
    // The part of the content the inner window shows, for its children;
    // the frame lies in the outer window, all of which shows.
    NativeArea childArea(const Control& child) override;

    Container& container() const { return static_cast<Container&>(control()); }

    HWND fScrollWndHandle = nullptr;
    HWND fInnerHandle = nullptr;
    // What was last given to the scroll window and the inner window; both
    // are made at 0, 0 and 0 x 0.
    struct NativePlace {
        int64_t x = 0;
        int64_t y = 0;
        int64_t width = 0;
        int64_t height = 0;
        friend bool operator==(const NativePlace&, const NativePlace&) = default;
    };
    NativePlace fScrollWndPlace;
    NativePlace fInnerPlace;
    // The size of the content, and the part of it the inner window shows.
    int64_t fContentWidth = 0;
    int64_t fContentHeight = 0;
    NativeArea fShownArea;

protected:
    void showState() override;
    void joinWaitingChildren() override;
    // The scroll window clips the windows beside it in its container's
    // outer window (the frame), unless a subtype paints those around it.
    DWORD fScrollWindowStyle = WS_CHILD | WS_CLIPSIBLINGS;

private:
    // Places the scroll window inside the frame's padding.
    void placeScrollWindow();
    // Moves the part of the content the inner window shows when the view
    // comes near its edge, and lists the children's windows to be placed
    // again relative to it.
    void updateShownArea();
    // Places and sizes the inner window for the scroll position and the
    // part shown.
    void placeInnerWindow();
};

}  // namespace orvo

// The native side of a frame: the system's group box.
#pragma once

#include "frame.h"
#include "native_peer.h"

namespace orvo {

class FrameWindowPeer : public NativePeer, public FramePeer {
public:
    explicit FrameWindowPeer(Frame& frame);

    // "&" shows as written: the title is measured so.
    void showCaption() override;
    // A title in a colour other than the system's is drawn without the
    // visual style, which would ignore the colour.
    void showTitleColor() override;

private:
    Frame& frame() const { return static_cast<Frame&>(control()); }

    bool fClassicLook = false;
};

// The procedure that fills the group box's background around its
// container's scroll window.
LRESULT CALLBACK pFrameWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

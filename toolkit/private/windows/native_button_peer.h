// The native side of a push button, check box or radio button: the
// system's button control in the style given.
#pragma once

#include "button_base.h"
#include "native_handles.h"
#include "native_peer.h"

namespace orvo {

class ButtonWindowPeer : public NativePeer, public ButtonPeer {
public:
    // The system button, its messages going to procedure first, is made
    // when the button is placed.
    ButtonWindowPeer(ButtonBase& button, WNDPROC procedure, DWORD style);
    // The window goes before the icon it shows.
    ~ButtonWindowPeer() override;

    // "&" shows as written: the caption is measured so.
    void showCaption() override;
    // Buttons, check boxes and radio buttons centre their caption's lines
    // on their height.
    std::optional<int64_t> baseline(int64_t height) override;
    void showChecked() override;
    // A push button's image as an icon beside the caption (BM_SETIMAGE).
    // The common controls 6 draw both, which every program's manifest asks
    // for; the classic button shows an image only in place of the caption,
    // so without them the caption alone shows.
    void showImage() override;

protected:
    // The caption, and a disabled or checked state, beside what any
    // control shows.
    void showState() override;

private:
    ButtonBase& button() const { return static_cast<ButtonBase&>(control()); }
    OwnedIcon fImageIcon;
};

// For the procedures of check boxes and radio buttons: a check state set
// by a BM_SETCHECK from elsewhere (a program calling the system itself, an
// accessibility tool) becomes the button's, so that the model reads what
// the screen shows.
void pFollowCheckMessage(HWND handle, UINT message, WPARAM wParam);

}  // namespace orvo

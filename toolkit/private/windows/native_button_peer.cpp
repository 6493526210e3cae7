/*
 * Carries a button's caption, image and check state from the model to the system's BUTTON window.
 * The window is made when the button is placed; until then the show methods find no handle and do
 * nothing, and showState sends what was set meanwhile. pFollowCheckMessage goes the other way,
 * from a check message to the model.
 */
#include "native_button_peer.h"

#include "button.h"
#include "error_bridge.h"
#include "image_impl.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "text_lines.h"

namespace orvo {

ButtonWindowPeer::ButtonWindowPeer(ButtonBase& button, WNDPROC procedure, DWORD style)
    : NativePeer(button, procedure) {
    makeWindowWhenPlaced("BUTTON", style, 0);
}

// Nothing is raised from here: a window the system would not destroy is left
// to go with the process.
ButtonWindowPeer::~ButtonWindowPeer() {
    try {
        destroy();
    } catch (...) {
    }
}

void ButtonWindowPeer::showImage() {
    HWND handle = madeHandle();
    auto* pushButton = dynamic_cast<Button*>(&button());
    if (!handle || !pushButton) return;
    // Without an image the icon is null, and sending that takes the old one off the button.
    OwnedIcon icon = pushButton->fImage ? static_cast<ImageImpl&>(*pushButton->fImage).makeIcon() : nullptr;
    pSendMessage(handle, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.get()));
    // The previous icon goes once the button shows the new one.
    fImageIcon = std::move(icon);
}

void ButtonWindowPeer::showState() {
    NativePeer::showState();
    // A new window has no image, caption or check mark, so just the values that differ from that
    // are sent.
    if (auto* pushButton = dynamic_cast<Button*>(&button()); pushButton && pushButton->fImage) showImage();
    if (!button().fText.empty()) showCaption();
    if (button().fChecked) showChecked();
}

std::optional<int64_t> ButtonWindowPeer::baseline(int64_t height) {
    // The first line's baseline: two lines of 16 in a height of 40 start at (40 - 32) / 2 = 4, and
    // the ascent is added to that.
    int64_t lines = lineCount(shownCaption(button().fText)) * control().getTextLineHeight();
    return (height - lines) / 2 + control().textAscent();
}

void ButtonWindowPeer::showCaption() {
    if (HWND handle = madeHandle()) pSetWindowText(handle, pLiteralAmpersands(button().fText));
}

void pFollowCheckMessage(HWND handle, UINT message, WPARAM wParam) {
    if (message != BM_SETCHECK) return;
    // The field is written directly, so no message goes back to the window. A state other than
    // BST_CHECKED counts as unchecked.
    if (auto button = std::dynamic_pointer_cast<ButtonBase>(pControlOf(handle))) button->fChecked = wParam == BST_CHECKED;
}

void ButtonWindowPeer::showChecked() {
    if (HWND handle = madeHandle())
        sys::SendMessageW(handle, BM_SETCHECK, button().fChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace orvo

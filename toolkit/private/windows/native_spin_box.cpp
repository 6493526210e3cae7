#include "native_spin_box.h"

#include <algorithm>

#include "common_control_classes.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_controls.h"

namespace orvo {

std::shared_ptr<SpinBox> newSpinBox() {
    auto box = makeGuiThreadOwned<SpinBox>();
    box->fPeer = std::make_shared<SpinBoxWindowPeer>(*box);
    box->init();
    return box;
}

// The arrows' own range only orders them: up is a step up. Their position
// is not the number, which the core keeps.
SpinBoxWindowPeer::SpinBoxWindowPeer(SpinBox& box) : TextFieldPeer(box, &pSpinBoxWndProc) {
    pRegisterCommonControlClasses(ICC_UPDOWN_CLASS);
    fArrowsHandle = makeWindow(UPDOWN_CLASSA, WS_CHILD | WS_VISIBLE, 0, fHandle, &pCallSystemProcedure);
    pSendMessage(fArrowsHandle, UDM_SETRANGE32, 0, 100);
    pSendMessage(fArrowsHandle, UDM_SETPOS32, 0, 50);
}

int64_t SpinBoxWindowPeer::arrowsWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

// The field's margins and border grow with the DPI and the font, so they
// are read rather than assumed. Only the text area's left edge is read:
// its right edge is cut short while the field is narrower than its margins.
int64_t SpinBoxWindowPeer::fieldRoom() {
    HWND field = liveHandle();
    RECT window = pGetWindowRect(field);
    RECT client = pGetClientRect(field);
    int64_t border = (window.right - window.left) - (client.right - client.left);
    RECT textArea{};
    pSendMessage(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&textArea));
    int64_t leftMargin = LOWORD(pSendMessage(field, EM_GETMARGINS, 0, 0));
    int64_t inside = std::max<int64_t>(textArea.left - client.left - leftMargin, 0);
    // The user's caret width; the system's default of 1 where it cannot be
    // read.
    DWORD caret = 1;
    if (!sys::SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caret, 0) || caret == 0) caret = 1;
    return border + (textArea.left - client.left) + static_cast<int64_t>(caret) + inside + arrowsWidth();
}

void SpinBoxWindowPeer::applyPlace() {
    TextFieldPeer::applyPlace();
    placeArrows();
}

// The edit control sets its margins again for a new font.
void SpinBoxWindowPeer::showFont() {
    TextFieldPeer::showFont();
    placeArrows();
}

void SpinBoxWindowPeer::placeArrows() {
    HWND field = madeHandle();
    if (!field || !fArrowsHandle) return;
    RECT client = pGetClientRect(field);
    int width = static_cast<int>(arrowsWidth());
    pSetWindowPos(fArrowsHandle, client.right - width, 0, width, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE,
                  HWND_TOP);
    pSendMessage(field, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
}

LRESULT CALLBACK pSpinBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
        auto* peer = dynamic_cast<SpinBoxWindowPeer*>(pWindowPeer(handle));
        if (peer && change->hdr.code == UDN_DELTAPOS && change->hdr.hwndFrom == peer->fArrowsHandle) {
            return pGuard<LRESULT>(1, [&]() -> LRESULT {
                // Kept by the shared pointer while the handlers run.
                auto box = peer->liveControl();
                if (box) peer->spinBox().stepByUser(change->iDelta > 0 ? 1 : -1);
                // The arrows' own position stays: the number is the core's.
                return 1;
            });
        }
    }
    return pTextBoxWndProc(handle, message, wParam, lParam);
}

}  // namespace orvo

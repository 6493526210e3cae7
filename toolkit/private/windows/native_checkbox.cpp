#include "native_checkbox.h"

#include "gui_thread_owned.h"
#include "native_button_peer.h"
#include "native_peer.h"

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

std::shared_ptr<Checkbox> newCheckbox(const std::string& text) {
    auto checkbox = makeGuiThreadOwned<Checkbox>();
    // Not BS_AUTOCHECKBOX: the system would toggle it a second time when
    // Space goes up, after the toolkit's key handling has toggled it.
    checkbox->fPeer = std::make_shared<ButtonWindowPeer>(*checkbox, &pCheckboxWndProc,
                                                         WS_CHILD | WS_TABSTOP | BS_CHECKBOX | BS_MULTILINE);
    checkbox->init();
    checkbox->text(text);
    return checkbox;
}

LRESULT CALLBACK pCheckboxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        pFollowCheckMessage(handle, message, wParam);
        // Toggled first, so that the release's mouse-up and click handlers
        // see the new state.
        if (message == WM_LBUTTONUP) {
            auto checkbox = std::dynamic_pointer_cast<Checkbox>(pControlOf(handle));
            if (checkbox && pReleaseMakesClick(*checkbox, handle, message, lParam)) checkbox->toggle();
        }
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

#include "native_radio_button.h"

#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"
#include "window_procedures.h"

namespace orvo {

std::shared_ptr<RadioButton> newRadioButton(const std::string& text) {
    auto button = makeGuiThreadOwned<RadioButton>();
    button->fPeer = std::make_shared<RadioButtonWindowPeer>(*button);
    button->init();
    button->text(text);
    return button;
}

// Not BS_AUTORADIOBUTTON: the system would uncheck the buttons of its own
// group (a run of siblings between WS_GROUP styles), which is not the
// toolkit's group.
//
// Its window is made at once: a group gives its tab stop to the buttons that
// have a window, and follows them between containers by their moves.
RadioButtonWindowPeer::RadioButtonWindowPeer(RadioButton& button)
    : ButtonWindowPeer(button, &pRadioButtonWndProc, WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON | BS_MULTILINE) {
    liveHandle();
}

void RadioButtonWindowPeer::showTabStop() {
    HWND handle = liveHandle();
    auto style = pGetWindowLongPtr(handle, GWL_STYLE);
    bool tabStop = static_cast<RadioButton&>(control()).fTabStop;
    auto wanted = tabStop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
    if (wanted != style) pSetWindowLongPtr(handle, GWL_STYLE, wanted);
}

LRESULT CALLBACK pRadioButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        pFollowCheckMessage(handle, message, wParam);
        // Checked first, so that the release's mouse-up and click handlers
        // see the new state.
        if (message == WM_LBUTTONUP) {
            auto button = std::dynamic_pointer_cast<RadioButton>(pControlOf(handle));
            if (button && pReleaseMakesClick(*button, handle, message, lParam)) button->choose();
        }
        // Adding to a container and removing from one both give the window
        // a new parent, which moves it.
        if (message == WM_WINDOWPOSCHANGED)
            if (auto button = std::dynamic_pointer_cast<RadioButton>(pControlOf(handle))) button->followContainer();
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle,
                       message, wParam, lParam);
    });
}

}  // namespace orvo

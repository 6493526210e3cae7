#include "native_radio_button.h"

#include "native_button_peer.h"
#include "native_peer.h"

#include <algorithm>

#include "app.h"
#include "app_impl.h"
#include "error_bridge.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {


std::shared_ptr<RadioButton> newRadioButton(const std::string& text) {
    auto button = std::make_shared<NativeRadioButton>();
    button->init();
    button->text(text);
    return button;
}

void NativeRadioButton::init() {
    // Not BS_AUTORADIOBUTTON: the system would uncheck the buttons of its
    // own group (a run of siblings between WS_GROUP styles), which is not
    // the toolkit's group.
    fPeer = std::make_shared<ButtonWindowPeer>(*this, &pRadioButtonWndProc,
                                               WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON | BS_MULTILINE);
    RadioButton::init();
}

void NativeRadioButton::checked(bool value) {
    RadioButton::checked(value);
    pSettleRadioTabStops(groupButtons());
}

void NativeRadioButton::group(int64_t value) {
    pPeer(*this).liveHandle();
    auto left = groupButtons();
    left.erase(std::remove(left.begin(), left.end(), shared_from_this()), left.end());
    RadioButton::group(value);
    pSettleRadioTabStops(left);
    pSettleRadioTabStops(groupButtons());
}

void NativeRadioButton::pFollowContainer() {
    auto container = parentControl();
    auto before = fGroupContainer.lock();
    if (container == before || fDisposing || fDisposed || !pPeer(*this).fHandle) return;
    fGroupContainer = container;
    pSettleRadioTabStops(radioGroupOf(before, group()));
    if (checked())
        checked(true);
    else
        pSettleRadioTabStops(groupButtons());
}

void NativeRadioButton::destroy() {
    // Being disposed, this button is no longer among its group's.
    auto rest = radioGroupOf(parentControl(), group());
    RadioButton::destroy();
    pSettleRadioTabStops(rest);
}

void pSettleRadioTabStops(const std::vector<std::shared_ptr<RadioButton>>& buttons) {
    std::vector<std::shared_ptr<RadioButton>> shown;
    std::copy_if(buttons.begin(), buttons.end(), std::back_inserter(shown),
                 [](const auto& button) { return pHandleOf(*button) != nullptr; });
    if (shown.empty()) return;
    auto holder = std::find_if(shown.begin(), shown.end(), [](const auto& button) { return button->checked(); });
    if (holder == shown.end()) holder = shown.begin();
    for (const auto& button : shown) {
        auto style = pGetWindowLongPtr(pHandleOf(*button), GWL_STYLE);
        auto wanted = button == *holder ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP};
        if (wanted != style) pSetWindowLongPtr(pHandleOf(*button), GWL_STYLE, wanted);
    }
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
        if (message == WM_WINDOWPOSCHANGED) {
            if (auto button = std::dynamic_pointer_cast<NativeRadioButton>(pControlOf(handle)))
                button->pFollowContainer();
        }
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle,
                       message, wParam, lParam);
    });
}

}  // namespace orvo

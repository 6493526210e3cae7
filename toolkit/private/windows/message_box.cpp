#include <array>
#include <string>
#include <utility>

#include "app.h"
#include "dialogs.h"
#include "system_errors.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "top_level_window_peer.h"

namespace orvo {

namespace {

constexpr std::array<UINT, 4> buttonStyles{MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL};
constexpr std::array<UINT, 5> iconStyles{0, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR, MB_ICONQUESTION};

MessageBoxResult resultOf(int pressed) {
    switch (pressed) {
        case IDOK:
            return MessageBoxResult_Ok;
        case IDYES:
            return MessageBoxResult_Yes;
        case IDNO:
            return MessageBoxResult_No;
        default:
            return MessageBoxResult_Cancel;
    }
}

// The system's box; 0 when it could not show one. Its modal loop
// dispatches the program's other messages (a timer's): an error their
// handlers raise meanwhile is left for the event loop, and the user's
// answer is not lost for it.
int showMessageBox(const std::shared_ptr<Window>& window, const std::string& message, const std::string& title,
                   UINT style) {
    HWND owner = window ? pHandleOf(*window) : nullptr;
    std::wstring text = pUtf8ToUtf16(message);
    std::wstring caption = pUtf8ToUtf16(title);
    return sys::MessageBoxW(owner, text.c_str(), caption.c_str(), style);
}

}  // namespace

MessageBoxResult messageBox(const std::shared_ptr<Window>& window, const std::string& message,
                            const std::string& title, MessageBoxButtons buttons, MessageBoxIcon icon) {
    if (buttons < 0 || static_cast<size_t>(buttons) >= buttonStyles.size())
        raiseError("Unknown message box buttons " + std::to_string(buttons) + ".");
    if (icon < 0 || static_cast<size_t>(icon) >= iconStyles.size())
        raiseError("Unknown message box icon " + std::to_string(icon) + ".");
    int pressed = showMessageBox(window, message, title, buttonStyles[buttons] | iconStyles[icon]);
    if (pressed == 0) pRaiseLastOSError();
    return resultOf(pressed);
}

// Also the error path's box: a box the system cannot show is not another
// error.
void alert(const std::shared_ptr<Window>& window, const std::string& message, const std::string& title) {
    showMessageBox(window, message, title, MB_OK);
}

}  // namespace orvo

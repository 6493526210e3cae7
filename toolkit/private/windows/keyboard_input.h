// The system's key messages turned into the toolkit's key-down events: the
// key translation, the pairing of a key-down message with the character
// message that follows it, and the route window -> focused control, whose
// one default action moves the focus on Tab.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "types.h"
#include "win32.h"

namespace orvo {

class ControlImpl;
class WindowImpl;

// The key of the most recent key-down message; the character message that
// follows is reported with it.
extern Key pKeyDownKey;
// The keyboard state at the most recent key-down message.
extern BYTE pKeyState[256];

// The key of a key message: Return and the numpad Enter told apart by the
// extended flag, Shift, Ctrl and Alt split into left and right by their
// scan code, a few codes renamed, every other code passed on unchanged.
Key pWMParamsToKey(WPARAM wParam, LPARAM lParam);
// One UTF-16 code unit as UTF-8; 0 gives the one-byte string "\0".
std::string pUnicodeCharToUtf8(int64_t unicode);

// Each returns true when a handler marked the key handled (or when Tab
// moved the focus): the message then gets no native processing. The
// window may be null for a control outside any window; the control is
// null when the window itself received the message.
bool pHandleWMKEYDOWN(const std::shared_ptr<WindowImpl>& window, const std::shared_ptr<ControlImpl>& control,
                      WPARAM wParam, LPARAM lParam);
bool pHandleWMCHAR(const std::shared_ptr<WindowImpl>& window, const std::shared_ptr<ControlImpl>& control,
                   WPARAM wParam);
bool pHandleWMKEYDOWNOrWMCHAR(const std::shared_ptr<WindowImpl>& window, const std::shared_ptr<ControlImpl>& control,
                              int64_t unicode);

}  // namespace orvo

// The system's key messages turned into the toolkit's key-down events: the
// key translation, the pairing of a key-down message with the character
// message that follows it, and the route window -> focused control, whose
// default actions move the focus on Tab and click the window's default or
// cancel button on Return or Escape.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "types.h"
#include "win32.h"

namespace orvo {

class Control;
class Window;

// The key of the most recent key-down message; the character message that
// follows is reported with it.
extern Key pKeyDownKey;

// The key of a key message: Return and the numpad Enter told apart by the
// extended flag, Shift, Ctrl and Alt split into left and right by their
// scan code, a few codes renamed, every other code passed on unchanged.
Key pWMParamsToKey(WPARAM wParam, LPARAM lParam);
// One code point as UTF-8; 0 gives the one-byte string "\0".
std::string pUnicodeCharToUtf8(int64_t unicode);

// Each returns true when a handler marked the key handled (or when a
// default action took it): the message then gets no native processing.
// The window may be null for a control outside any window; the control is
// null when the window itself received the message, at handle.
bool pHandleWMKEYDOWN(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                      HWND handle, WPARAM wParam, LPARAM lParam);
// A high surrogate is held (and handled); the low one that follows reports
// the whole character and, unless handled, hands the held half to the
// native processing first.
bool pHandleWMCHAR(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                   HWND handle, WPARAM wParam, LPARAM lParam);
bool pHandleWMKEYDOWNOrWMCHAR(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                              int64_t unicode);
// The key-up event, routed as the key-down: the window, then the focused
// control unless the window handled it. It carries no character.
bool pHandleWMKEYUP(const std::shared_ptr<Window>& window, const std::shared_ptr<Control>& control,
                    WPARAM wParam, LPARAM lParam);

}  // namespace orvo

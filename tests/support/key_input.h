// Key presses as the system's message loop sees them: key messages posted
// to a window, with the thread's keyboard state set for the modifiers, then
// dispatched by the toolkit's own loop, whose translation makes the
// character messages; or real input through the system's input queue.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "win32.h"

namespace orvo::test {

// A key by its virtual-key code, scan code and extended flag.
struct KeyStroke {
    UINT virtualKey;
    UINT scanCode;
    bool extended = false;
};

// Virtual-key codes held down while the object lives, in the thread's
// keyboard state (what GetKeyState, GetKeyboardState and the translation
// read); all keys are up again afterwards.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<int> virtualKeys);
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    ~HeldKeys();
};

// Every key up in the thread's keyboard state.
void releaseAllKeys();

// Posts the key-down message (a repeat when repeated is set) or the key-up
// message to the window and dispatches everything that follows from it.
void keyDown(HWND window, KeyStroke key, bool repeated = false);
void keyUp(HWND window, KeyStroke key);
// Down, then up.
void press(HWND window, KeyStroke key);
// A character message on its own, as an input method sends one.
void typeCharacter(HWND window, wchar_t character);

// Puts the window in the foreground and the keyboard focus on target (the
// window or one of its controls), so that real input goes there.
::testing::AssertionResult focusForRealInput(HWND window, HWND target);

// Real input: each key pressed and released through the system's input
// queue (SendInput), for the window with the keyboard focus; the caller
// pumps the loop until the effect shows.
void typeKeys(const std::vector<KeyStroke>& keys);
// The key pressed and released while another (a modifier) is held, as
// real input.
void typeWith(KeyStroke held, KeyStroke key);
// The key pressed and released while Shift is held, as real input.
void typeWithShift(KeyStroke key);
// Each UTF-16 unit as a key of its own (KEYEVENTF_UNICODE), as an input
// method types text: a character outside the BMP comes as two.
void typeUnits(std::wstring_view units);

// Common keys of the US layout.
inline constexpr KeyStroke keyA{'A', 0x1E};
inline constexpr KeyStroke keyB{'B', 0x30};
inline constexpr KeyStroke keyC{'C', 0x2E};
inline constexpr KeyStroke keyN{'N', 0x31};
inline constexpr KeyStroke keyS{'S', 0x1F};
inline constexpr KeyStroke keyV{'V', 0x2F};
inline constexpr KeyStroke keyX{'X', 0x2D};
inline constexpr KeyStroke keyZ{'Z', 0x2C};
inline constexpr KeyStroke keyTab{VK_TAB, 0x0F};
inline constexpr KeyStroke keyReturn{VK_RETURN, 0x1C};
inline constexpr KeyStroke keyEscape{VK_ESCAPE, 0x01};
inline constexpr KeyStroke keySpace{VK_SPACE, 0x39};
inline constexpr KeyStroke keyLeftShift{VK_SHIFT, 0x2A};
inline constexpr KeyStroke keyLeftAlt{VK_MENU, 0x38};
inline constexpr KeyStroke keyLeftControl{VK_CONTROL, 0x1D};

}  // namespace orvo::test

/*
 * Offers keyboard input in two ways. Posted messages go straight to a given window and are
 * processed before the call returns, with modifiers taken from the thread's keyboard state that
 * HeldKeys sets. SendInput instead feeds the system's real input, which reaches whatever has the
 * focus, so focusForRealInput comes first and the caller pumps messages afterwards.
 */
#include "key_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "app.h"
#include "toolkit_session.h"

namespace orvo::test {

namespace {

// Packs a key message's parameter: repeat count 1, scan code from bit 16, extended key in bit 24,
// previously down in bit 30, released in bit 31. The extended key 0x4B gives 0x014B0001 when
// pressed and 0xC14B0001 when released.
LPARAM keyParameter(KeyStroke key, bool up, bool repeated) {
    LPARAM parameter = 1 | (static_cast<LPARAM>(key.scanCode) << 16);
    if (key.extended) parameter |= LPARAM{1} << 24;
    if (repeated || up) parameter |= LPARAM{1} << 30;
    if (up) parameter |= LPARAM{1} << 31;
    return parameter;
}

INPUT keyInput(WORD virtualKey, WORD scanCode, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scanCode;
    input.ki.dwFlags = flags;
    return input;
}

void send(std::vector<INPUT>& inputs) {
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

// Alt turns key messages into their system variants, as the system does.
bool altHeld() { return GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0; }

}  // namespace

HeldKeys::HeldKeys(std::initializer_list<int> virtualKeys) {
    BYTE state[256]{};
    // The high bit marks a key as down. The whole table is replaced, so a second HeldKeys drops
    // the keys of the first, and the end of either releases all.
    for (int key : virtualKeys) state[key] = 0x80;
    SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { releaseAllKeys(); }

void releaseAllKeys() {
    BYTE state[256]{};
    SetKeyboardState(state);
}

void keyDown(HWND window, KeyStroke key, bool repeated) {
    // Alt itself is sent as a system key even though the keyboard state may not show it as held.
    UINT message = altHeld() || key.virtualKey == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
    PostMessageW(window, message, key.virtualKey, keyParameter(key, false, repeated));
    app.processEvents();
}

void keyUp(HWND window, KeyStroke key) {
    UINT message = altHeld() || key.virtualKey == VK_MENU ? WM_SYSKEYUP : WM_KEYUP;
    PostMessageW(window, message, key.virtualKey, keyParameter(key, true, false));
    app.processEvents();
}

void press(HWND window, KeyStroke key) {
    keyDown(window, key);
    keyUp(window, key);
}

::testing::AssertionResult focusForRealInput(HWND window, HWND target) {
    SetForegroundWindow(window);
    if (!pumpUntil([&] { return GetForegroundWindow() == window; }))
        return ::testing::AssertionFailure() << "the window did not come to the foreground";
    // Focus is set after the window has come to the front, since activation can move it.
    SetFocus(target);
    if (GetFocus() != target) return ::testing::AssertionFailure() << "the target did not take the focus";
    return ::testing::AssertionSuccess();
}

void typeKeys(const std::vector<KeyStroke>& keys) {
    std::vector<INPUT> inputs;
    for (KeyStroke key : keys) {
        DWORD extended = key.extended ? KEYEVENTF_EXTENDEDKEY : 0;
        inputs.push_back(keyInput(static_cast<WORD>(key.virtualKey), static_cast<WORD>(key.scanCode), extended));
        inputs.push_back(keyInput(static_cast<WORD>(key.virtualKey), static_cast<WORD>(key.scanCode),
                                  extended | KEYEVENTF_KEYUP));
    }
    // Sent as one batch, so that no other input gets in between the strokes.
    send(inputs);
}

void typeWith(KeyStroke held, KeyStroke key) {
    auto input = [](KeyStroke stroke, DWORD flags) {
        DWORD extended = stroke.extended ? KEYEVENTF_EXTENDEDKEY : 0;
        return keyInput(static_cast<WORD>(stroke.virtualKey), static_cast<WORD>(stroke.scanCode), extended | flags);
    };
    // The held key goes down first and up last, enclosing the other stroke.
    std::vector<INPUT> inputs{input(held, 0), input(key, 0), input(key, KEYEVENTF_KEYUP),
                              input(held, KEYEVENTF_KEYUP)};
    send(inputs);
}

void typeWithShift(KeyStroke key) { typeWith(keyLeftShift, key); }

void typeUnits(std::wstring_view units) {
    std::vector<INPUT> inputs;
    for (wchar_t unit : units) {
        // For Unicode input the virtual key must be 0 and the scan code carries the UTF-16 unit; a
        // character outside the basic plane takes two units.
        inputs.push_back(keyInput(0, unit, KEYEVENTF_UNICODE));
        inputs.push_back(keyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
    }
    send(inputs);
}

void typeCharacter(HWND window, wchar_t character) {
    PostMessageW(window, WM_CHAR, character, 1);
    app.processEvents();
}

}  // namespace orvo::test

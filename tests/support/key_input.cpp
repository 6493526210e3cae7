#include "key_input.h"

#include "app.h"

namespace orvo::test {

namespace {

LPARAM keyParameter(KeyStroke key, bool up, bool repeated) {
    LPARAM parameter = 1 | (static_cast<LPARAM>(key.scanCode) << 16);
    if (key.extended) parameter |= LPARAM{1} << 24;
    if (repeated || up) parameter |= LPARAM{1} << 30;
    if (up) parameter |= LPARAM{1} << 31;
    return parameter;
}

// Alt turns key messages into their system variants, as the system does.
bool altHeld() { return GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0; }

}  // namespace

HeldKeys::HeldKeys(std::initializer_list<int> virtualKeys) {
    BYTE state[256]{};
    for (int key : virtualKeys) state[key] = 0x80;
    SetKeyboardState(state);
}

HeldKeys::~HeldKeys() { releaseAllKeys(); }

void releaseAllKeys() {
    BYTE state[256]{};
    SetKeyboardState(state);
}

void keyDown(HWND window, KeyStroke key, bool repeated) {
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

void typeCharacter(HWND window, wchar_t character) {
    PostMessageW(window, WM_CHAR, character, 1);
    app.processEvents();
}

}  // namespace orvo::test

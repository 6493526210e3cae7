/*
 * Builds a whole click sequence (keys down, button presses and releases, keys up) as one batch for
 * a single SendInput call, so that no other input comes between its events.
 */
#include "mouse_input.h"

#include <gtest/gtest.h>

namespace orvo::test {

void clickAt(POINT point, int clicks, const std::vector<WORD>& held) {
    // Absolute mouse coordinates run from 0 to 65535 across the primary screen: at a width of
    // 1025, x = 512 gives 512 * 65535 / 1024 = 32767.
    LONG x = point.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    LONG y = point.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    std::vector<INPUT> inputs;
    auto key = [&](WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    auto mouse = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = x;
        input.mi.dy = y;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
        inputs.push_back(input);
    };
    for (WORD virtualKey : held) key(virtualKey, 0);
    for (int i = 0; i < clicks; ++i) {
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
    }
    for (WORD virtualKey : held) key(virtualKey, KEYEVENTF_KEYUP);
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

}  // namespace orvo::test

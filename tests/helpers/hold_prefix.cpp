// Runs until it is killed, with a hidden window. While a program with a
// window runs in a Wine prefix, Wine keeps the prefix's background services
// and its desktop process alive; when none runs they shut down, and the next
// test program to start restarts them, handing them its output streams,
// which they then hold open for seconds after the test has ended. The test
// script keeps one of these running for the whole test run.
#include <windows.h>

int main() {
    CreateWindowExW(0, L"STATIC", L"hold_prefix", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

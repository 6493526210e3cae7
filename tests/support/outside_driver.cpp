/*
 * Helpers for driving another process from outside: polling for a condition, sending input with
 * xdotool on the host, and finding a window by process and title. Failures of xdotool are raised
 * as exceptions, while a timeout or a missing window is returned to the caller.
 */
#include "outside_driver.h"

#include <stdexcept>

#include "child_process.h"
#include "host_command.h"

namespace orvo::test {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so one that already holds succeeds without
    // sleeping, even with a timeout of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(20);
    }
    return true;
}

void require(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

void xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto result = runHostCommand(command);
    require(result.finished && result.exitStatus == 0, "xdotool failed: " + result.output);
}

namespace {

struct WindowSearch {
    DWORD processId;
    std::wstring title;
    HWND found = nullptr;
};

}  // namespace

HWND visibleWindowOf(DWORD processId, const std::wstring& title) {
    WindowSearch search{processId, title};
    EnumWindows(
        [](HWND window, LPARAM parameter) {
            auto* search = reinterpret_cast<WindowSearch*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // TRUE goes on to the next window; FALSE below ends the enumeration at the first
            // match.
            if (owner != search->processId || !IsWindowVisible(window) ||
                otherProcessWindowText(window) != search->title)
                return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace orvo::test

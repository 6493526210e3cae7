// Driving a program in another process as its user does: waiting for what
// the screen and the system show, and real input through the X server.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "win32.h"

namespace orvo::test {

// Checks the condition every 20 ms until it holds or the timeout passes.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

// Raises std::runtime_error with the text when the condition is false.
void require(bool condition, const std::string& what);

// Runs xdotool on the host with the arguments; raises when it fails.
void xdotool(const std::vector<std::string>& arguments);

// The process's visible top-level window with the title; null when none.
HWND visibleWindowOf(DWORD processId, const std::wstring& title);

}  // namespace orvo::test

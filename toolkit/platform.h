// The few services the platform-neutral core needs from the backend.
#pragma once

#include <string>

namespace orvo {

// Runs the native message loop until the thread receives a quit message.
void runMainLoop();
// Ends the native message loop once the message being handled returns.
void quitMainLoop();

// The running program's full path, UTF-8.
std::string programPath();

// Whether a file (not a directory) exists at the UTF-8 path.
bool fileExists(const std::string& path);

}  // namespace orvo

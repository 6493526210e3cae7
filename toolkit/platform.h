// The few services the platform-neutral core needs from the backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvo {

class Container;
class ControlPeer;

// The native side of a container, which the platform makes.
std::shared_ptr<ControlPeer> newContainerPeer(Container& container);

// Runs the native message loop until the thread receives a quit message;
// returns the exit code the quit carried.
int runMainLoop();
// Ends the native message loop once the message being handled returns.
void quitMainLoop(int exitCode = 0);
// Takes back a quit the loop has not taken yet.
void withdrawQuit();

// Makes the message loops call fireTimer(id) every intervalMs (checked by
// the caller) until stopNativeTimer(id).
void startNativeTimer(int64_t id, int64_t intervalMs);
void stopNativeTimer(int64_t id);

// Makes the message loops call runPendingLayout (layout_batch.h) before
// they handle anything else that waits; nothing before the application is
// initialised.
void requestLayoutPass();

// While a layout runs, the native windows it sizes and places are not moved
// at once: each is moved when the outermost hold ends, once, to its final
// place, and only when that place changed. Holds nest. Releasing raises the
// first error of the moves after making every one.
void holdNativeMoves();
void releaseNativeMoves();

// From any thread: hands call to the message loops of the GUI thread.
void queueCall(std::function<void()> call);

// The running program's full path, UTF-8.
std::string programPath();

// Whether a file (not a directory) exists at the UTF-8 path.
bool fileExists(const std::string& path);

}  // namespace orvo

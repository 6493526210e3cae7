// The outermost frame of a program built on the toolkit.
#pragma once

#include <functional>

namespace orvo {

// Runs the program's main routine and returns its exit code: 0 when it
// returns, 1 after an error escaped it (raised before the event loop ran, so
// the toolkit's own error handling never saw it); the error is reported on
// standard error.
int runProgram(const std::function<void()>& mainRoutine);

}  // namespace orvo

// The outermost frame of a program built on the toolkit.
#pragma once

#include <functional>

namespace orvo {

// A program on the toolkit starts with these, in this order, before any of
// its own code: bindSystemFunctions (it ends the process when a system
// library or function is missing), then initToolkitGlobals (app.h).
void bindSystemFunctions();

// Runs the program's main routine and returns its exit code: the code the
// last app.quit gave (0 without one) when it returns, 1 after an error
// escaped it (raised before the event loop ran, so
// the toolkit's own error handling never saw it); the error is reported on
// standard error.
int runProgram(const std::function<void()>& mainRoutine);

// The whole start of a program in one call: bindSystemFunctions,
// initToolkitGlobals, then runProgram of app.init, the program's set-up
// (its windows) and app.run. Returns runProgram's exit code.
int runApplication(const std::function<void()>& setUp);

}  // namespace orvo

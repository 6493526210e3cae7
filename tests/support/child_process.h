// Runs a program as a child process, the way process-ending paths are tested:
// its output is captured, every message box it shows is read and dismissed,
// and its exit code is returned.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace orvo::test {

struct MessageBoxSeen {
    std::string title;
    std::string text;
};

struct ChildResult {
    unsigned long exitCode = 0;
    bool timedOut = false;
    std::string standardOutput;
    std::string standardError;
    std::vector<MessageBoxSeen> boxes;
};

// Variables set (or replaced) in the child's environment.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

// Output text with the CR of each CR LF dropped, for comparing with "\n" lines.
std::string withoutCarriageReturns(std::string text);

// program is a Windows path (see windowsPath). A child still running after
// the timeout is killed.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments = {},
                     const EnvironmentChanges& environment = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace orvo::test

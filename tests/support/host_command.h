// Running a program of the Linux host (xdotool, xprop) from a test that runs
// under Wine, and waiting for it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace orvo::test {

struct HostCommandResult {
    bool finished = false;  // false: still running when the timeout passed
    int exitStatus = -1;
    std::string output;  // standard output and standard error together
};

// arguments[0] is the program, found on the host's PATH.
HostCommandResult runHostCommand(const std::vector<std::string>& arguments,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace orvo::test

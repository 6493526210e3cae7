// Runs a program as a child process, the way process-ending paths are tested:
// its output is captured, every message box it shows is read and dismissed,
// and its exit code is returned.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "native_handle_types.h"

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

// Drives a running child from outside; called with its process id once it
// has started. The child then has what is left of the timeout to end.
using Interaction = std::function<void(unsigned long processId)>;

// program is a Windows path (see windowsPath). A child still running after
// the timeout is killed. The timeout only bounds a child that hangs: it is
// long enough for a program's start on a machine whose cores are all busy
// with other work (a start there has taken more than 30 s). An error the interaction raises kills the child and
// is raised again once the child is gone.
ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments = {},
                     const EnvironmentChanges& environment = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(120),
                     const Interaction& interaction = {});

// Another process's window text, without waiting on a hung process forever
// (GetWindowText would give an edit control's caption, not its text). A
// thread that does not answer within 5 s, or that the system takes for hung,
// as it can on a loaded machine, is asked again for up to a minute; empty
// when it never answers or its window is gone.
std::wstring otherProcessWindowText(HWND window);

// The same, telling an empty text from no answer, for a caller that asks
// again until it has one.
std::optional<std::wstring> answeredWindowText(HWND window);

}  // namespace orvo::test

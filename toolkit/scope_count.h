// A count raised for the length of a scope: how many runs of something (a
// program's handler, a call into the system) are under way, nested or not.
#pragma once

namespace orvo {

class ScopeCount {
public:
    explicit ScopeCount(int& count) : fCount(count) { ++fCount; }
    ScopeCount(const ScopeCount&) = delete;
    ScopeCount& operator=(const ScopeCount&) = delete;
    ~ScopeCount() { --fCount; }

private:
    int& fCount;
};

}  // namespace orvo

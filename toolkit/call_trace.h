// A readable trace of the toolkit calls that are active, for error reports.
// C++ has no portable stack walk with names, so the places worth naming in a
// report (the entry point, the event loop, the error path) record themselves.
#pragma once

#include <source_location>
#include <string>

namespace orvo {

class TraceFrame {
public:
    explicit TraceFrame(std::source_location where = std::source_location::current());
    ~TraceFrame();
    TraceFrame(const TraceFrame&) = delete;
    TraceFrame& operator=(const TraceFrame&) = delete;

private:
    friend std::string renderCallTrace();

    std::source_location fWhere;
    TraceFrame* fCaller;
};

// A heading, then the active frames, outermost first, one per line:
// "file(line) function".
std::string renderCallTrace();

}  // namespace orvo

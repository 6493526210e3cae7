/*
 * Links the active TraceFrame objects into a list through their constructors and destructors, so
 * recording a call allocates no list node. Rendering walks that list from the innermost frame
 * outwards.
 */
#include "call_trace.h"

#include <string_view>
#include <vector>

namespace orvo {

namespace {

TraceFrame* innermost = nullptr;  // the toolkit runs on one thread

std::string_view baseName(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

TraceFrame::TraceFrame(std::source_location where) : fWhere(where), fCaller(innermost) {
    innermost = this;
}

// Correct only while frames end in the reverse order of their creation, as local variables do.
TraceFrame::~TraceFrame() { innermost = fCaller; }

std::string renderCallTrace() {
    std::vector<const std::source_location*> frames;
    for (const TraceFrame* frame = innermost; frame; frame = frame->fCaller) frames.push_back(&frame->fWhere);
    std::string text = "Traceback (most recent call last)";
    // Collected innermost first, so read backwards to print the outermost call first.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        const auto& where = **it;
        text += '\n';
        text += baseName(where.file_name());
        text += '(' + std::to_string(where.line()) + ") " + where.function_name();
    }
    return text;
}

}  // namespace orvo

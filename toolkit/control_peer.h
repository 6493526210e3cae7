// The native side of a control, which the platform's backend supplies.
//
// A control holds its state (size, place, visibility, font, colours, scroll
// state, tooltip, cursor) and owns one peer, which makes the native window
// and shows that state in it. After each change of its own state the
// control tells the peer what changed; the peer reads the new state from
// the control and keeps no copy of it that could go stale. User input the
// native window receives comes back to the control through the backend's
// message handling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "types.h"

namespace orvo {

// The extent of one line of text in a control's font.
struct LineExtent {
    int64_t width = 0;
    int64_t height = 0;
};

class ControlPeer {
public:
    ControlPeer() = default;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;
    virtual ~ControlPeer() = default;

    // Raises when the native window is gone: the control was disposed, or
    // its window went with the container's it was in. Setters call it before
    // they change anything, so a refused change leaves the control as it was.
    virtual void requireNative() = 0;
    // The native window was made and is gone, as requireNative would find
    // it. Work deferred to later (a layout pass, a queued call) leaves such
    // a control alone: the program changed nothing that raised then.
    virtual bool nativeGone() const { return false; }

    // The control's visibility, size or place changed.
    virtual void showVisible() = 0;
    virtual void showSize() = 0;
    virtual void showPosition() = 0;
    // The scroll positions changed: the bars and the scrolled content follow.
    virtual void showScrollPosition() = 0;
    // The scrollable size changed: the bars are shown or hidden for it, and
    // the positions clamped to what they allow (written back to the control).
    virtual void showScrollBars() = 0;
    virtual void showFont() = 0;
    virtual void showTooltip() = 0;
    virtual void showCursor() = 0;
    // Whether the control takes input changed, its own or a container's
    // around it (Control::enabledInTree).
    virtual void showEnabled() {}
    // Paints the control again, with what it holds inside.
    virtual void redraw() = 0;
    virtual void focus() = 0;

    // One line of text as the control's font draws it.
    virtual LineExtent measureLine(const std::string& line) = 0;
    // Many lines at once, in order: a peer may measure them together for
    // less than one measurement each.
    virtual std::vector<LineExtent> measureLines(const std::vector<std::string>& lines) {
        std::vector<LineExtent> extents;
        extents.reserve(lines.size());
        for (const auto& line : lines) extents.push_back(measureLine(line));
        return extents;
    }
    // How far the letters of the control's font reach above the baseline.
    virtual int64_t measureAscent() = 0;
    // Where the control's first line of text has its baseline, from the
    // top, at this height; none when it shows no text.
    virtual std::optional<int64_t> baseline(int64_t height) {
        (void)height;
        return std::nullopt;
    }
    // The system's colour for the field of a control the user types or
    // picks in (a text box, a list).
    virtual Color fieldBackground() = 0;

    // Releases the native window; the control is being disposed.
    virtual void destroy() = 0;

    // The native window, for programs that call the system themselves.
    virtual void* nativeHandle() = 0;
};

}  // namespace orvo

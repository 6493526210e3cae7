/*
 * Keeps a status bar's parts in fParts and has the native peer show them. Each change follows one
 * path: the arguments are checked, fParts is changed, then the peer is called, and a throw from it
 * puts the old value back. The peer takes the widths as right edges from partEdges, so the bar's
 * own width matters too, and setSize has the parts shown again when it changes.
 */
#include "status_bar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app.h"
#include "value_range.h"

namespace orvo {

StatusBarPeer& StatusBar::statusBarPeer() { return dynamic_cast<StatusBarPeer&>(peer()); }

void StatusBar::init() {
    Control::init();
    fWidthMode = WidthMode_Fill;
    fHeightMode = HeightMode_Auto;
}

void StatusBar::checkPart(int64_t index) {
    if (index < 0 || index >= partCount()) raiseError("Status bar part " + std::to_string(index) + " does not exist.");
}

namespace {

void checkWidth(int64_t width) {
    checkInt32Range(width);
    if (width < 0) raiseError("A status bar part's width must be 0 or more.");
}

}  // namespace

int64_t StatusBar::addPart(const std::string& text, int64_t width) {
    checkWidth(width);
    peer().requireNative();
    int64_t limit = statusBarPeer().partLimit();
    if (partCount() >= limit) raiseError("A status bar holds at most " + std::to_string(limit) + " parts.");
    fParts.push_back(Part{text, width});
    // The new part comes with its text; refused, the bar is as it was.
    try {
        statusBarPeer().showParts();
    } catch (...) {
        fParts.pop_back();
        throw;
    }
    return partCount() - 1;
}

int64_t StatusBar::partCount() { return static_cast<int64_t>(fParts.size()); }

std::string StatusBar::partText(int64_t index) {
    checkPart(index);
    return fParts[index].text;
}

void StatusBar::partText(int64_t index, const std::string& text) {
    checkPart(index);
    peer().requireNative();
    // The old text is moved out, not copied, and moved back if the peer throws.
    std::string before = std::move(fParts[index].text);
    fParts[index].text = text;
    try {
        statusBarPeer().showPartText(index);
    } catch (...) {
        fParts[index].text = std::move(before);
        throw;
    }
}

int64_t StatusBar::partWidth(int64_t index) {
    checkPart(index);
    return fParts[index].width;
}

void StatusBar::partWidth(int64_t index, int64_t width) {
    checkPart(index);
    checkWidth(width);
    peer().requireNative();
    int64_t before = fParts[index].width;
    fParts[index].width = width;
    try {
        statusBarPeer().showParts();
    } catch (...) {
        fParts[index].width = before;
        throw;
    }
}

std::vector<int64_t> StatusBar::partEdges() {
    int64_t fixed = 0, sharing = 0;
    for (const auto& part : fParts) {
        fixed += part.width;
        sharing += part.width == 0;
    }
    // Fixed parts wider than the bar leave 0 to share, not a negative width; the edges then run
    // past the bar's end.
    int64_t left = std::max<int64_t>(fWidth - fixed, 0);
    std::vector<int64_t> edges;
    int64_t edge = 0, shared = 0, sharingSeen = 0;
    for (const auto& part : fParts) {
        if (part.width > 0) {
            edge += part.width;
        } else {
            // The last sharing part takes what rounding left. At width 300 with parts 100, 0, 0,
            // 0, left is 200, the shares are 66, 66 and 68, and the edges 100, 166, 232 and 300.
            int64_t share = ++sharingSeen == sharing ? left - shared : left / sharing;
            shared += share;
            edge += share;
        }
        edges.push_back(edge);
    }
    return edges;
}

int64_t StatusBar::naturalHeight() { return statusBarPeer().barHeight(); }

void StatusBar::setSize(int64_t width, int64_t height) {
    // Compared before the base call, while fWidth is still the old width; true for a narrower bar
    // as well.
    bool wider = width != fWidth;
    Control::setSize(width, height);
    if (wider) statusBarPeer().showParts();
}

}  // namespace orvo

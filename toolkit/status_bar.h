// A window's status bar: a row of parts along its bottom edge, each with a
// text, fixed in width or sharing what the fixed parts leave, and a size
// grip in the corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control.h"

namespace orvo {

// What a status bar asks of its native side beyond what any control's peer
// does.
class StatusBarPeer {
public:
    virtual ~StatusBarPeer() = default;
    // The parts or their widths changed (StatusBar::partEdges); parts added
    // since show their texts.
    virtual void showParts() = 0;
    virtual void showPartText(int64_t index) = 0;
    // The height the system gives a status bar in the control's font.
    virtual int64_t barHeight() = 0;
    // The most parts the system's bar shows, each with a text of its own.
    virtual int64_t partLimit() = 0;
};

class StatusBar : public Control {
public:
    struct Part {
        std::string text;
        int64_t width = 0;  // 0: shares the room the fixed parts leave
    };

    // Fill × Auto: as wide as the window, as tall as the system makes it.
    void init();

    // A part at the right end; width 0 makes it share the room left over.
    // Returns its index. A part past the system's limit (255 parts on
    // Windows) is refused, the bar left as it was.
    int64_t addPart(const std::string& text, int64_t width = 0);
    int64_t partCount();
    std::string partText(int64_t index);
    void partText(int64_t index, const std::string& text);
    int64_t partWidth(int64_t index);
    void partWidth(int64_t index, int64_t width);
    // Each part's right edge at the bar's width: fixed parts take their
    // widths, the sharing parts divide the rest evenly (the last one takes
    // what division leaves, and reaches the edge).
    std::vector<int64_t> partEdges();

    int64_t naturalWidth() override { return -1; }
    int64_t naturalHeight() override;
    // Sized by its window, placed at the bottom: the parts follow the width.
    void setSize(int64_t width, int64_t height) override;
    const char* systemDrawnKind() override { return "StatusBar"; }

    std::vector<Part> fParts;

private:
    StatusBarPeer& statusBarPeer();
    void checkPart(int64_t index);
};

std::shared_ptr<StatusBar> newStatusBar();

}  // namespace orvo

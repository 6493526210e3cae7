// The native side of a status bar: the system's status bar with a size
// grip, placed by its window's layout rather than by itself.
#pragma once

#include <cstdint>
#include <optional>

#include "native_peer.h"
#include "status_bar.h"

namespace orvo {

class StatusBarWindowPeer : public NativePeer, public StatusBarPeer {
public:
    explicit StatusBarWindowPeer(StatusBar& bar);

    void showParts() override;
    void showPartText(int64_t index) override;
    // The height the system's status bar takes in its font.
    int64_t barHeight() override;
    int64_t partLimit() override;
    void showFont() override;

private:
    StatusBar& bar() const { return static_cast<StatusBar&>(control()); }
    std::optional<int64_t> fBarHeight;
    // The parts whose texts the bar shows.
    int64_t fPartsWithText = 0;
};

}  // namespace orvo

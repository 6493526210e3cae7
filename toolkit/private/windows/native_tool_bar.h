// The native side of a tool bar: the system's tool bar with flat buttons,
// their images in one image list of the bar's, their hints from the core.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "native_peer.h"
#include "tool_bar.h"

namespace orvo {

class ToolBarWindowPeer : public NativePeer, public ToolBarPeer {
public:
    explicit ToolBarWindowPeer(ToolBar& bar);
    ~ToolBarWindowPeer() override;

    void insertEntry(int64_t index) override;
    void showButtonState(int64_t index) override;
    void removeEntry(int64_t index) override;
    void showButtonImage(int64_t index) override;
    // The buttons' height and the bar's edges.
    int64_t barHeight() override;
    // WM_COMMAND: a button clicked. TBN_GETINFOTIPW: a button's hint.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

    // The images' side: 16 scaled to the DPI.
    const int fImageSize;

private:
    ToolBar& bar() const { return static_cast<ToolBar&>(control()); }
    HIMAGELIST fImages = nullptr;
    // The list holds fImagesHeld images, the buttons' first fImagesUsed of
    // them; it grows by doubling, so that adding buttons does not copy the
    // whole list again every few buttons (as its own growth would), and
    // halves once a quarter of it is used.
    int fImagesHeld = 0;
    int fImagesUsed = 0;
    // Each entry's place in the list, in the order of the bar's entries;
    // -1 for a separator.
    std::vector<int> fImageOfEntry;
    // The button's image placed in the list: its index there.
    int placeImage(const ToolButton& button);
    // The removed button's place in the list is taken by the list's last
    // image, so that the used places stay the first ones.
    void releaseImage(int image);
};

}  // namespace orvo

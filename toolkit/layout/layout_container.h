// The layout engine: a container that arranges its children in one row or
// one column, shares the free space among the children that take it, aligns
// them along and across its axis, and scrolls when they need more room than
// is visible.
#pragma once

#include <cstdint>
#include <memory>

#include "container.h"
#include "types.h"

namespace orvo {

class LayoutContainer : public Container {
public:
    using Control::minWidth;
    int64_t minWidth() override;
    using Control::minHeight;
    int64_t minHeight() override;
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    // Children are placed by the layout only.
    void setControlPosition(const std::shared_ptr<Control>& control, int64_t x, int64_t y) override;
    // Sizes and moves a child only when its place changes.
    void realignChildControls() override;

    virtual Layout layout();
    virtual void layout(Layout value);
    // Alignment changes no size the parent sees: it realigns this container
    // only.
    virtual XAlign xAlign();
    virtual void xAlign(XAlign value);
    virtual YAlign yAlign();
    virtual void yAlign(YAlign value);
    // The empty margin on all four sides inside the client area.
    virtual int64_t padding();
    virtual void padding(int64_t value);
    // The gap between consecutive children along the axis.
    virtual int64_t spacing();
    virtual void spacing(int64_t value);

    Layout fLayout = Layout_Horizontal;
    XAlign fXAlign = XAlign_Left;
    YAlign fYAlign = YAlign_Top;
    int64_t fPadding = 0;
    int64_t fSpacing = 0;

private:
    // The children shown: the hidden ones take no part in the layout.
    int64_t shownChildCount();
    // The spacings between the n shown children along the axis: n - 1.
    int64_t gapsAlong(bool alongTheAxis);
    // One run of the realignment: measures, sizes and places the children.
    void placeChildControls();
};

// Left and top aligned, padding 2 and spacing 4 (scaled to the DPI).
std::shared_ptr<LayoutContainer> newLayoutContainer(Layout layout);

}  // namespace orvo

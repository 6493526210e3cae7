// A control that holds an ordered list of child controls, placed where the
// program puts them, and optionally a frame drawn around its area. It sizes
// its scrollable inner area so that every child can be reached.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "control.h"
#include "types.h"

namespace orvo {

class Frame;

// What a container asks of its native side beyond what any control's peer
// does.
class ContainerPeer {
public:
    virtual ~ContainerPeer() = default;
    // The child's native window goes inside, after its siblings: the
    // stacking order, which Tab follows, is the order of the children.
    virtual void adopt(Control& child) = 0;
    // The child's native window, if it still has one, leaves the container.
    virtual void release(Control& child) = 0;
    // The frame's native window goes round the content, and the previous
    // frame's leaves.
    virtual void showFrame(Frame* previous) = 0;
    // The inner area the children lie in, which scrolls, took this size.
    virtual void showInnerSize(int64_t width, int64_t height) = 0;
};

class Container : public Control {
public:
    // Empty, Auto-sized in both directions.
    void init();

    virtual std::shared_ptr<Frame> frame();
    // A frame belongs to one container at a time. The frame it replaces is
    // released and can be attached elsewhere.
    virtual void frame(const std::shared_ptr<Frame>& frame);
    virtual void add(const std::shared_ptr<Control>& control);
    virtual void remove(const std::shared_ptr<Control>& control);
    // The room a visible frame takes from the container's area.
    virtual Spacing getPadding();
    virtual void setInnerSize(int64_t width, int64_t height);
    // Asked by a child's x and y setters.
    virtual void setControlPosition(const std::shared_ptr<Control>& control, int64_t x, int64_t y);
    // The inner area: at least the client area, larger when the content
    // asks for more.
    virtual void updateInnerSize(int64_t pInnerWidth, int64_t pInnerHeight);
    // A scroll viewport's natural and minimum sizes leave its content out,
    // so that its container can give it any size and it scrolls what does
    // not fit; its own limits and a small default remain. Off by default.
    virtual bool scrollViewport();
    virtual void scrollViewport(bool value);

    // A copy: changing it does not change the container.
    std::vector<std::shared_ptr<Control>> childControls() override;
    using Control::minWidth;
    int64_t minWidth() override;
    using Control::minHeight;
    int64_t minHeight() override;
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    void realignChildControls() override;
    // The frame always covers the container's whole area.
    void setSize(int64_t width, int64_t height) override;
    // A container is never drawn by the program.
    const char* systemDrawnKind() override { return "Container"; }

    std::shared_ptr<Frame> fFrame;
    std::vector<std::shared_ptr<Control>> fChildControls;
    bool fScrollViewport = false;

protected:
    ContainerPeer& containerPeer();
    // Takes the child out of the model and lays the container out again;
    // its native window stays where it is.
    virtual void detach(Control& control);
    // A scroll viewport's sizes along one axis, whatever its content.
    int64_t viewportMinimum(bool horizontal);
    int64_t viewportNatural(bool horizontal);
};

}  // namespace orvo

// The native side of a container: an outer window (with the frame), a
// scroll window inside the frame's padding (with the scroll bars), and an
// inner window that carries the children's windows and moves to scroll.
#pragma once

#include <cstdint>
#include <memory>

#include "container.h"
#include "native_handle_types.h"

namespace orvo {

class ContainerImpl : public Container {
public:
    // The scroll and inner windows go with the outer window; a container
    // dropped without dispose unlinks them first, and the controls inside
    // forget their windows.
    ~ContainerImpl() override;

    // Creates the three windows, then runs the container's init.
    void init();

    void setSize(int64_t width, int64_t height) override;
    using Control::xScrollPos;
    void xScrollPos(int64_t value) override;
    using Control::yScrollPos;
    void yScrollPos(int64_t value) override;
    void forceRedraw() override;
    using Control::onDraw;
    // A container is never drawn by the program.
    void onDraw(DrawHandler handler) override;
    using Container::frame;
    void frame(const std::shared_ptr<Frame>& frame) override;
    void add(const std::shared_ptr<Control>& control) override;
    void remove(const std::shared_ptr<Control>& control) override;
    void setInnerSize(int64_t width, int64_t height) override;
    // The bars are the scroll window's, inside the frame's padding, and
    // scroll what shows there.
    HWND pScrollBarWindow() override;
    int64_t pScrollViewWidth() override;
    int64_t pScrollViewHeight() override;

    // Places the scroll window inside the frame's padding.
    void pUpdateScrollWnd();
    // Moves the inner window by the scroll position.
    void pSetInnerPos();

    HWND fScrollWndHandle = nullptr;
    HWND fInnerHandle = nullptr;
    // What was last given to the scroll window and the inner window; both
    // are created at 0, 0 and 0 x 0.
    struct NativePlace {
        int64_t x = 0;
        int64_t y = 0;
        int64_t width = 0;
        int64_t height = 0;
        friend bool operator==(const NativePlace&, const NativePlace&) = default;
    };
    NativePlace fScrollWndPlace;
    int64_t fInnerWidth = 0;
    int64_t fInnerHeight = 0;

protected:
    // The controls inside forget their windows, which go with this one.
    void destroy() override;
};

}  // namespace orvo

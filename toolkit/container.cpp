#include "container.h"

#include "app.h"
#include "frame.h"

namespace orvo {

void Container::init() {
    fChildControls.clear();
    Control::init();
    // Fields, not setters: nothing to relay out yet.
    fWidthMode = WidthMode_Auto;
    fHeightMode = HeightMode_Auto;
}

std::shared_ptr<Frame> Container::frame() { return fFrame; }

ContainerPeer& Container::containerPeer() { return dynamic_cast<ContainerPeer&>(peer()); }

void Container::frame(const std::shared_ptr<Frame>& frame) {
    peer().requireNative();
    // Given again, the frame this container has already changes nothing.
    if (frame && frame == fFrame) return;
    if (frame && frame->parentControl()) raiseError("Frame can be assigned only to one container.");
    auto previous = fFrame;
    if (fFrame && fFrame != frame) fFrame->fParentControl.reset();
    fFrame = frame;
    // The container's tag is the program's own: the frame does not take it over.
    if (frame) frame->fParentControl = weak_from_this();
    triggerRelayout(*this);
    if (fFrame) fFrame->setSize(width(), height());
    containerPeer().showFrame(previous && previous != frame ? previous.get() : nullptr);
}

void Container::add(const std::shared_ptr<Control>& control) {
    if (!control) raiseError("No control to add.");
    if (control->parentControl()) raiseError("Control can be added only to one container.");
    // The window keeps sizing its content control, wherever it went.
    if (control->parentWindow()) raiseError("A window's content control cannot be added to a container.");
    // A container inside itself would be its own ancestor: every relayout
    // would climb forever.
    for (auto ancestor = shared_from_this(); ancestor; ancestor = ancestor->parentControl())
        if (ancestor == control) raiseError("A container cannot be added to itself or to a container inside it.");
    // Both native windows are checked before anything changes: the
    // control's may have gone with a container it was in before, disposed
    // or dropped.
    peer().requireNative();
    control->peer().requireNative();
    fChildControls.push_back(control);
    control->fParentControl = weak_from_this();
    control->fIndex = static_cast<int64_t>(fChildControls.size()) - 1;
    try {
        triggerRelayout(*this);
    } catch (...) {
        // A failed add leaves the container as it was, laid out again
        // without the control.
        fChildControls.pop_back();
        control->fParentControl.reset();
        control->fIndex = 0;
        triggerRelayout(*this);
        throw;
    }
    // When the system refuses, the add is undone.
    try {
        containerPeer().adopt(*control);
    } catch (...) {
        detach(*control);
        throw;
    }
    // A disabled container disables what comes into it.
    if (!enabledInTree()) showEnabledWithin(*control);
}

void Container::remove(const std::shared_ptr<Control>& control) {
    // A copy: the caller's may be the very element of the list that detach
    // erases, which would then name the next child, or none.
    std::shared_ptr<Control> child = control;
    // The frame names the container as its parent too, but is no child.
    auto index = child ? static_cast<size_t>(child->fIndex) : 0;
    if (!child || child->parentControl() != shared_from_this() || index >= fChildControls.size() ||
        fChildControls[index] != child)
        raiseError("control can not be removed because it is not member of the container");
    detach(*child);
    containerPeer().release(*child);
}

void Container::detach(Control& control) {
    bool disabledHere = !enabledInTree();
    auto index = static_cast<size_t>(control.fIndex);
    // The list may have been the child's only owner: it lives until it has
    // left.
    std::shared_ptr<Control> held = fChildControls[index];
    fChildControls.erase(fChildControls.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < fChildControls.size(); ++i) fChildControls[i]->fIndex = static_cast<int64_t>(i);
    triggerRelayout(*this);
    control.fParentControl.reset();
    // It takes input again, unless disabled itself.
    if (disabledHere) showEnabledWithin(control);
}

Spacing Container::getPadding() {
    if (fFrame && fFrame->visible()) return fFrame->getPadding();
    return Spacing{};
}

void Container::setInnerSize(int64_t width, int64_t height) { containerPeer().showInnerSize(width, height); }

void Container::setControlPosition(const std::shared_ptr<Control>& control, int64_t x, int64_t y) {
    control->setPosition(x, y);
    triggerRelayout(*this);
}

bool Container::scrollViewport() { return fScrollViewport; }

void Container::scrollViewport(bool value) {
    fScrollViewport = value;
    triggerRelayout(*this);
}

std::vector<std::shared_ptr<Control>> Container::childControls() { return fChildControls; }

}  // namespace orvo

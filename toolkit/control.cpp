// What every control is: its life (init, dispose), its place in the tree
// of controls, visibility, focus and its native peer.
#include "control.h"


#include "app.h"
#include "canvas.h"
#include "container.h"
#include "layout_batch.h"
#include "teardown.h"
#include "window.h"

namespace orvo {

void Control::init() {
    // Fields, not setters: the native window keeps its size until the first
    // layout, and nothing needs relaying out yet.
    fWidthMode = WidthMode_Static;
    fHeightMode = HeightMode_Static;
    fWidth = scaleToDpi(int64_t{50});
    fHeight = scaleToDpi(int64_t{50});
    fScrollableWidth = -1;
    fScrollableHeight = -1;
    initStyle();
    // The native window takes its size and place, and shows, once it is
    // placed in a container or window.
    show();
}

// A program that calls the system with the handle finds the native window
// laid out.
void* Control::nativeHandle() {
    settleLayout();
    return fPeer ? fPeer->nativeHandle() : nullptr;
}

ControlPeer& Control::peer() {
    if (!fPeer) raiseError("The control has no native side attached.");
    return *fPeer;
}

void Control::dispose() {
    // Once: a dispose handler may dispose the control again.
    if (fDisposing || fDisposed) return;
    fDisposing = true;
    Teardown teardown;
    teardown.run([&] {
        if (auto handler = onDispose()) {
            ControlDisposeEvent event{shared_from_this()};
            handler(event);
        }
    });
    // Out of its container first, while its window is still there: what
    // held it (a tab view hiding and showing its pages, a group of radio
    // buttons) settles with the control as it was, and no layout reaches
    // a window that is gone.
    teardown.run([&] { leaveParent(); });
    teardown.run([&] { destroy(); });
    fDisposed = true;
    teardown.finish();
}

void Control::leaveParent() {
    if (auto container = std::dynamic_pointer_cast<Container>(parentControl())) {
        container->remove(shared_from_this());
        return;
    }
    // A window's content: the window goes on empty, and takes another.
    if (auto window = fParentWindow.lock(); window && window->fControl.get() == this) {
        window->fControl.reset();
        fParentWindow.reset();
    }
}

void Control::destroy() {
    if (fCanvas) fCanvas->destroy();
    if (fPeer) fPeer->destroy();
}

void dispose(std::shared_ptr<Control>& slot) {
    if (!slot) return;
    // The copy keeps the control alive while its handler runs.
    auto control = slot;
    control->dispose();
    slot.reset();
}

bool Control::visible() { return fVisible; }

void Control::visible(bool value) {
    peer().requireNative();
    fVisible = value;
    triggerRelayout(*this);
    peer().showVisible();
}

void Control::show() { visible(true); }

void Control::hide() { visible(false); }

std::vector<std::shared_ptr<Control>> Control::childControls() { return {}; }

std::shared_ptr<Control> Control::parentControl() { return fParentControl.lock(); }

std::shared_ptr<Window> Control::parentWindow() {
    if (auto parent = parentControl()) return parent->parentWindow();
    return fParentWindow.lock();
}

void Control::focus() {
    peer().focus();
    scrollIntoView(*this);
}

bool Control::enabled() { return fEnabled; }

void Control::enabled(bool value) {
    peer().requireNative();
    if (value == fEnabled) return;
    fEnabled = value;
    showEnabledWithin(*this);
}

bool Control::enabledInTree() {
    for (auto control = shared_from_this(); control; control = control->parentControl())
        if (!control->fEnabled) return false;
    return true;
}

void showEnabledWithin(Control& control) {
    control.peer().showEnabled();
    for (const auto& child : control.childControls()) showEnabledWithin(*child);
}

void Control::forceRedraw() { peer().redraw(); }

std::shared_ptr<Canvas> Control::canvas() { return fCanvas; }

}  // namespace orvo

/*
 * Takes snapshots of where controls lie, once in the toolkit's model and once in their native
 * windows, so that two layout passes can be compared and a difference printed. The window's
 * overload walks the control tree through collect, which records each control with the other
 * overload. A control's number is its place in the resulting list, so two lists match only if the
 * walk meets the controls in the same order.
 */
#include "layout_geometry.h"

#include "native_container.h"
#include "frame.h"

namespace orvo::test {

void PrintTo(const Geometry& geometry, std::ostream* out) {
    *out << "control " << geometry.control << ": ";
    PrintTo(geometry.model, out);
    *out << " scrollable " << geometry.scrollableWidth << " x " << geometry.scrollableHeight << " bars "
         << geometry.xScrollEnabled << geometry.yScrollEnabled << " at " << geometry.xScrollPos << ", "
         << geometry.yScrollPos << " native ";
    PrintTo(geometry.native, out);
    *out << " scroll window ";
    PrintTo(geometry.scrollWindow, out);
    *out << " inner window ";
    PrintTo(geometry.innerWindow, out);
}

Geometry geometryOf(Control& control, size_t number) {
    Geometry geometry;
    geometry.control = number;
    geometry.model = modelPlace(control);
    geometry.scrollableWidth = control.scrollableWidth();
    geometry.scrollableHeight = control.scrollableHeight();
    geometry.xScrollEnabled = control.fXScrollEnabled;
    geometry.yScrollEnabled = control.fYScrollEnabled;
    geometry.xScrollPos = control.xScrollPos();
    geometry.yScrollPos = control.yScrollPos();
    geometry.native = nativePlace(test::handleOf(control));
    // A peer that is no ContainerWindows leaves both places at zero, so they compare equal between
    // passes.
    if (auto windows = dynamic_cast<ContainerWindows*>(&peerOf(control))) {
        geometry.scrollWindow = nativePlace(windows->fScrollWndHandle);
        geometry.innerWindow = nativePlace(windows->fInnerHandle);
    }
    return geometry;
}

namespace {

void collect(const std::shared_ptr<Control>& control, std::vector<Geometry>& into) {
    // The size is read before the push: the first control gets 0, and a parent comes before its
    // children.
    into.push_back(geometryOf(*control, into.size()));
    auto container = std::dynamic_pointer_cast<Container>(control);
    if (!container) return;
    // A container with a frame empty of controls and two plain children gives container 0, frame
    // 1, children 2 and 3.
    if (container->frame()) collect(container->frame(), into);
    for (const auto& child : container->childControls()) collect(child, into);
}

}  // namespace

std::vector<Geometry> geometryOf(Window& window) {
    std::vector<Geometry> result;
    if (window.control()) collect(window.control(), result);
    return result;
}

}  // namespace orvo::test

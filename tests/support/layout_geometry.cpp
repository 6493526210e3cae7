#include "layout_geometry.h"

#include "container_impl.h"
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

Geometry geometryOf(ControlImpl& control, size_t number) {
    Geometry geometry;
    geometry.control = number;
    geometry.model = modelPlace(control);
    geometry.scrollableWidth = control.scrollableWidth();
    geometry.scrollableHeight = control.scrollableHeight();
    geometry.xScrollEnabled = control.fXScrollEnabled;
    geometry.yScrollEnabled = control.fYScrollEnabled;
    geometry.xScrollPos = control.xScrollPos();
    geometry.yScrollPos = control.yScrollPos();
    geometry.native = nativePlace(control.fHandle);
    if (auto container = dynamic_cast<ContainerImpl*>(&control)) {
        geometry.scrollWindow = nativePlace(container->fScrollWndHandle);
        geometry.innerWindow = nativePlace(container->fInnerHandle);
    }
    return geometry;
}

namespace {

void collect(const std::shared_ptr<Control>& control, std::vector<Geometry>& into) {
    auto native = std::dynamic_pointer_cast<ControlImpl>(control);
    if (!native) return;
    into.push_back(geometryOf(*native, into.size()));
    auto container = std::dynamic_pointer_cast<Container>(control);
    if (!container) return;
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

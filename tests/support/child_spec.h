// A plain control as a layout sees it, made from a description: its modes,
// size and limits. Its natural size is its current size, so an Auto axis
// wants what it was created with. The layout tables of rows, columns and
// grids describe their children so.
#pragma once

#include <cstdint>
#include <memory>

#include "control.h"
#include "model_peer.h"

namespace orvo::test {

struct ChildSpec {
    WidthMode widthMode = WidthMode_Static;
    HeightMode heightMode = HeightMode_Static;
    int64_t width = 40;
    int64_t height = 20;
    int64_t minWidth = 0;
    int64_t minHeight = 0;
    int64_t maxWidth = 0;
    int64_t maxHeight = 0;
    bool visible = true;
};

inline void applySpec(Control& child, const ChildSpec& spec) {
    child.width(spec.width);
    child.height(spec.height);
    child.widthMode(spec.widthMode);
    child.heightMode(spec.heightMode);
    child.minWidth(spec.minWidth);
    child.minHeight(spec.minHeight);
    child.maxWidth(spec.maxWidth);
    child.maxHeight(spec.maxHeight);
    child.visible(spec.visible);
}

// With a native window of the toolkit's self-drawn class.
inline std::shared_ptr<Control> newChild(const ChildSpec& spec) {
    auto child = newControl();
    applySpec(*child, spec);
    return child;
}

// The same control with a model peer: no native window behind it.
inline std::shared_ptr<Control> newModelChild(const ChildSpec& spec) {
    auto child = modelControl<Control>();
    child->init();
    applySpec(*child, spec);
    return child;
}

inline ChildSpec fixed(int64_t width, int64_t height) { return {WidthMode_Static, HeightMode_Static, width, height}; }

inline ChildSpec withMinimum(ChildSpec spec, int64_t minWidth, int64_t minHeight) {
    spec.minWidth = minWidth;
    spec.minHeight = minHeight;
    return spec;
}

inline ChildSpec hidden(ChildSpec spec) {
    spec.visible = false;
    return spec;
}

}  // namespace orvo::test

// Where a control is and what it scrolls, in the model and natively: what a
// layout pass decides, for comparing two passes.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "native_window_test.h"

namespace orvo::test {

struct Geometry {
    size_t control = 0;  // the control's number, as the test counts them
    Place model;
    int64_t scrollableWidth = 0;
    int64_t scrollableHeight = 0;
    bool xScrollEnabled = false;
    bool yScrollEnabled = false;
    int64_t xScrollPos = 0;
    int64_t yScrollPos = 0;
    Place native;
    Place scrollWindow;  // containers only
    Place innerWindow;

    friend bool operator==(const Geometry&, const Geometry&) = default;
};

void PrintTo(const Geometry& geometry, std::ostream* out);

Geometry geometryOf(Control& control, size_t number);

// Every control of the window's content, depth first, frames included.
std::vector<Geometry> geometryOf(Window& window);

}  // namespace orvo::test

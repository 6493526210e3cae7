// A contact form as a new user writes it: a frame of labelled text boxes, a
// label and a check box, a text area, a drawn chart and buttons, with a
// framed list of names beside it that scrolls inside the form.
#pragma once

#include <memory>

#include "checkbox.h"
#include "label.h"
#include "layout_container.h"
#include "window.h"

namespace orvo::test {

struct FormScene {
    std::shared_ptr<LayoutContainer> details;  // the framed rows
    std::shared_ptr<Label> firstLabel;         // the first row's
    std::shared_ptr<Checkbox> newsletter;
    std::shared_ptr<LayoutContainer> names;  // the framed, scrolling list
};

// Fills the window, which is left hidden; the list has the given number of
// names and the given height.
FormScene buildFormScene(Window& window, int nameCount, int64_t listHeight);

}  // namespace orvo::test

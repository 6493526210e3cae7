// Static text, one or more lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control_impl.h"

namespace orvo {

class Label : public ControlImpl {
public:
    // Auto-sized in both directions, at least 10 x 10 (scaled).
    void init();

    virtual std::string text();
    // The text shown; it is also the label's tag.
    virtual void text(const std::string& value);
    // The widest line, no margin.
    int64_t naturalWidth() override;
    // Every line, no margin.
    int64_t naturalHeight() override;

    std::string fText;
};

std::shared_ptr<Label> newLabel(const std::string& text);

}  // namespace orvo

#include "label.h"

#include "caption.h"

namespace orvo {

void Label::init() {
    ControlImpl::init();
    autoSizeWithMinimum(*this, 10);
}

std::string Label::text() { return fText; }

void Label::text(const std::string& value) { storeCaption(*this, fText, value); }

int64_t Label::naturalWidth() { return captionNaturalWidth(*this, text(), 0); }

int64_t Label::naturalHeight() { return captionNaturalHeight(*this, text(), 0); }

}  // namespace orvo

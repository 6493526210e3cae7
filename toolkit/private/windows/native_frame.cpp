#include "native_frame.h"

#include "app.h"
#include "app_impl.h"
#include "native_window.h"
#include "text_lines.h"

namespace orvo {

std::shared_ptr<Frame> newFrame(const std::string& text) {
    auto frame = std::make_shared<NativeFrame>();
    frame->init();
    frame->text(text);
    return frame;
}

void NativeFrame::init() {
    fHandle = pCreateWindowExWithUserdata("BUTTON", WS_CHILD | WS_GROUP | BS_GROUPBOX, 0, pDefaultParentWindow,
                                          static_cast<ControlImpl*>(this));
    Frame::init();
}

int64_t NativeFrame::naturalWidth() { return getTextLineWidth(text()) + 10; }

void NativeFrame::onDraw(DrawHandler) { raiseError("NativeFrame does not allow onDraw."); }

void NativeFrame::text(const std::string& value) {
    Frame::text(value);
    pSetWindowText(fHandle, value);
}

Spacing NativeFrame::getPadding() {
    Spacing padding = Frame::getPadding();
    padding.top = getTextLineHeight() * lineCount(text()) + 2;
    return padding;
}

}  // namespace orvo

// A frame shown by the system's group box.
#pragma once

#include <string>

#include "frame.h"
#include "win32.h"

namespace orvo {

class NativeFrame : public Frame {
public:
    void init();

    // The title measured as one line, plus 10 pixels.
    int64_t naturalWidth() override;
    // The system draws the group box.
    const char* systemDrawnKind() override { return "NativeFrame"; }
    using Frame::text;
    void text(const std::string& value) override;
    // The title's height plus 2 pixels at the top.
    Spacing getPadding() override;
    // A title in a colour other than the system's is drawn without the
    // visual style, which would ignore the colour.
    void setTextColor(Color color) override;

private:
    bool fClassicLook = false;
};

// The subclass that fills the group box's background around its
// container's scroll window.
LRESULT CALLBACK pFrameWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

// The native side of a spin box: the system's edit field with the system's
// up-down arrows inside it, at its right end. The arrows only report
// clicks (UDN_DELTAPOS); the number and its steps are the core's.
#pragma once

#include <cstdint>
#include <vector>

#include "native_text_field.h"
#include "spin_box.h"

namespace orvo {

class SpinBoxWindowPeer : public TextFieldPeer, public SpinBoxPeer {
public:
    explicit SpinBoxWindowPeer(SpinBox& box);

    // The system's scroll arrow width.
    int64_t arrowsWidth() override;
    // Read from the field as it stands: its border, where its text area
    // starts (the left margin and the room the field keeps inside it), the
    // same room inside the arrows' margin, and the caret's width.
    int64_t fieldRoom() override;
    // The arrows follow the field's size; the text keeps clear of them.
    void applyPlace() override;
    void showFont() override;
    // The arrows.
    std::vector<HWND> innerWindows() override { return {fArrowsHandle}; }

    SpinBox& spinBox() const { return static_cast<SpinBox&>(control()); }

    HWND fArrowsHandle = nullptr;

private:
    void placeArrows();
};

// The arrows' clicks step the number; the rest is the text box's.
LRESULT CALLBACK pSpinBoxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

// A check box shown by the system's button control in its check-box style,
// whose window procedure is replaced so that it takes part in the
// toolkit's input handling. The check state lives in the system control.
#pragma once

#include <string>

#include "checkbox.h"
#include "win32.h"

namespace orvo {

class NativeCheckbox : public Checkbox {
public:
    // Creates and subclasses the system check box (a tab stop; not
    // automatic: the toolkit alone toggles it), then runs the check box's
    // init.
    void init();

    using Control::onDraw;
    // The system draws the check box.
    void onDraw(DrawHandler handler) override;
    using Checkbox::text;
    void text(const std::string& value) override;
    using Checkbox::enabled;
    void enabled(bool value) override;
    using Checkbox::checked;
    // Read from the system control every time; the indeterminate state
    // reads as false.
    bool checked() override;
    void checked(bool value) override;
};

// The system button class's own procedure, kept at every subclassing.

// A mouse click (the toolkit's press and release rule) inverts the state
// and raises one toggle event, before the release's own events; then the
// toolkit's input handling, then the system's.
LRESULT CALLBACK pCheckboxWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

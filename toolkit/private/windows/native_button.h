// A push button shown by the system's button control, whose window
// procedure is replaced so that it takes part in the toolkit's input
// handling.
#pragma once

#include <string>

#include "button.h"
#include "win32.h"

namespace orvo {

class NativeButton : public Button {
public:
    // Creates and subclasses the system button, then runs the button's init.
    void init();

    using Control::onDraw;
    // The system draws the button.
    void onDraw(DrawHandler handler) override;
    using Button::text;
    void text(const std::string& value) override;
    using Button::enabled;
    // A disabled button is greyed and gets no mouse input from the system.
    void enabled(bool value) override;
};

// The system button class's own procedure, kept at every subclassing.

// The thick border of the default button on (BS_DEFPUSHBUTTON) or off,
// redrawn at once.
void pShowAsDefaultButton(Button& button, bool value);

// Draws the focused button as the default button, and the window's default
// button as such while no other button has the focus; then the toolkit's
// input handling, then the system's.
LRESULT CALLBACK pButtonWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

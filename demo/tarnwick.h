// Tarnwick's main routine: the demo window and the event loop.
#pragma once

#include <memory>

#include <orvo.h>

#include "win32.h"

namespace tarnwick {

// Binds the two system functions the demo calls itself (GetModuleHandleA from
// kernel32, LoadIconA from user32), with the toolkit's all-or-nothing rule.
void bindApplicationFunctions();

// Everything the demo creates. Nothing here is ever disposed by the demo:
// closing the window is the toolkit's business.
struct DemoWindow {
    std::shared_ptr<orvo::Window> mainWindow;
    HMODULE module = nullptr;
    HWND handle = nullptr;
    HICON icon = nullptr;  // null when the program carries no icon 100
    std::shared_ptr<orvo::LayoutContainer> mainColumn;
    std::shared_ptr<orvo::Label> heading;
    std::shared_ptr<orvo::LayoutContainer> buttonRow;
    std::shared_ptr<orvo::Button> firstButton;
    std::shared_ptr<orvo::Button> secondButton;
    std::shared_ptr<orvo::LayoutContainer> framedColumn;
    std::shared_ptr<orvo::TextArea> textArea;
    std::shared_ptr<orvo::Label> bottomLabel;
};

// Builds the demo window and its controls, not yet shown. The application
// must have been initialised and the demo's functions bound.
DemoWindow buildDemoWindow();

// Initialises the application, shows the demo window and runs the event loop.
void tarnwickMain();

}  // namespace tarnwick

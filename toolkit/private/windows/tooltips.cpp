#include "tooltips.h"

#include "app.h"
#include "app_impl.h"
#include "common_control_classes.h"
#include "error_bridge.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"

namespace orvo {

namespace {

HWND tooltipWindow = nullptr;

// Shown even while the control's window is inactive, and with "&" as
// written, as captions show it.
HWND createTooltipWindow() {
    pRegisterCommonControlClasses(ICC_BAR_CLASSES);
    return pCreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pDefaultParentWindow, nullptr, nullptr,
                           nullptr);
}

// The size of the tool structure the loaded common controls take: version
// 6's (the toolkit's manifest asks for it), or version 5's, which a program
// with a manifest of its own may get. Windows's version 5 refuses the larger
// structure; Wine's takes both.
UINT toolSize = sizeof(TOOLINFOW);

// A tool is the control's window itself, which the tooltip subclasses to
// see the pointer; its notifications go to the hidden window, which never
// changes, wherever the control moves.
TOOLINFOW toolOf(HWND control) {
    TOOLINFOW tool{};
    tool.cbSize = toolSize;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = pDefaultParentWindow;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}

bool hasTool(TOOLINFOW& tool) {
    return tooltipWindow && sys::SendMessageW(tooltipWindow, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Adds the tool; refused in version 6's size, it is offered in version 5's,
// which every later call then uses.
bool addTool(TOOLINFOW& tool) {
    if (sys::SendMessageW(tooltipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return true;
    if (toolSize == TTTOOLINFOW_V2_SIZE) return false;
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    if (!sys::SendMessageW(tooltipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return false;
    toolSize = TTTOOLINFOW_V2_SIZE;
    return true;
}

}  // namespace

void pSetTooltip(HWND control, const std::string& text) {
    if (text.empty()) {
        pRemoveTooltip(control);
        return;
    }
    if (!tooltipWindow) tooltipWindow = createTooltipWindow();
    std::wstring wide = pUtf8ToUtf16(text);
    TOOLINFOW tool = toolOf(control);
    bool known = hasTool(tool);
    tool = toolOf(control);
    tool.lpszText = wide.data();
    PCallErrors errors;
    if (known) {
        sys::SendMessageW(tooltipWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (!addTool(tool)) {
        errors.rethrow();
        raiseError("The system refused the tooltip.");
    }
    errors.rethrow();
}

void pRemoveTooltip(HWND control) {
    TOOLINFOW tool = toolOf(control);
    if (!hasTool(tool)) return;
    tool = toolOf(control);
    PCallErrors errors;
    sys::SendMessageW(tooltipWindow, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    errors.rethrow();
}

HWND pTooltipWindow() { return tooltipWindow; }

}  // namespace orvo

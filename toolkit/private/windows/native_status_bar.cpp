#include "native_status_bar.h"

#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "common_control_classes.h"
#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "value_range.h"

namespace orvo {

std::shared_ptr<StatusBar> newStatusBar() {
    auto bar = makeGuiThreadOwned<StatusBar>();
    bar->fPeer = std::make_shared<StatusBarWindowPeer>(*bar);
    bar->init();
    return bar;
}

// CCS_NOPARENTALIGN and CCS_NORESIZE: the bar keeps the place and size its
// window's layout gives it; the height is the system's own for the font
// (barHeight).
constexpr DWORD placedByLayout = CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;

StatusBarWindowPeer::StatusBarWindowPeer(StatusBar& bar) : NativePeer(bar, &pCallSystemProcedure) {
    pRegisterCommonControlClasses(ICC_BAR_CLASSES);
    makeWindow(STATUSCLASSNAMEA, WS_CHILD | SBARS_SIZEGRIP | placedByLayout, 0);
}

// SB_SETTEXT names the part in the low byte of its wParam, and 255 there
// (SB_SIMPLEID) names the text of the bar in simple mode: parts 0 to 254
// are the ones that can have texts of their own. SB_SETPARTS takes up to
// 256 edges.
constexpr int64_t partsWithOwnTexts = SB_SIMPLEID;

int64_t StatusBarWindowPeer::partLimit() { return partsWithOwnTexts; }

void StatusBarWindowPeer::showParts() {
    std::vector<int> edges;
    // Fixed parts wider than the coordinates go: an edge past them is
    // shown at their end, not wrapped round to a negative one.
    for (int64_t edge : bar().partEdges()) edges.push_back(static_cast<int>(limitToInt32Range(edge)));
    // The last part reaches the bar's end, the size grip's corner included.
    if (!edges.empty()) edges.back() = -1;
    HWND handle = liveHandle();
    if (edges.empty()) edges.push_back(-1);
    if (!pSendMessage(handle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())))
        raiseError("The system refused the status bar's parts.");
    // The parts the bar had keep their texts; parts past them come without.
    for (int64_t i = fPartsWithText; i < bar().partCount(); ++i) showPartText(i);
    fPartsWithText = bar().partCount();
}

void StatusBarWindowPeer::showPartText(int64_t index) {
    std::wstring text = pUtf8ToUtf16(bar().fParts[index].text);
    // Below the limit the index fits the low byte, and the high byte (the
    // drawing style) stays 0.
    if (!pSendMessage(liveHandle(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())))
        raiseError("The system refused the text of status bar part " + std::to_string(index) + ".");
}

// A status bar that sizes itself takes the system's height for its font
// when told of a size: a hidden one in the bar's font is asked, once per
// font (the window's layout asks at every pass).
int64_t StatusBarWindowPeer::barHeight() {
    liveHandle();
    if (fBarHeight) return *fBarHeight;
    HWND probe = pCreateWindowEx(0, STATUSCLASSNAMEA, WS_CHILD | CCS_NOPARENTALIGN | CCS_NODIVIDER | CCS_BOTTOM, 0, 0, 0,
                                 0, pDefaultParentWindow, nullptr, nullptr, nullptr);
    pSendMessage(probe, WM_SETFONT, reinterpret_cast<WPARAM>(fFont.get()), FALSE);
    pSendMessage(probe, WM_SIZE, 0, 0);
    RECT area = pGetWindowRect(probe);
    sys::DestroyWindow(probe);
    fBarHeight = area.bottom - area.top;
    return *fBarHeight;
}

void StatusBarWindowPeer::showFont() {
    NativePeer::showFont();
    fBarHeight.reset();
}

}  // namespace orvo

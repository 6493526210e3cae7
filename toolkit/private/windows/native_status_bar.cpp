#include "native_status_bar.h"

#include <vector>

#include "app_impl.h"
#include "common_control_classes.h"
#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"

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

void StatusBarWindowPeer::showParts() {
    std::vector<int> edges;
    for (int64_t edge : bar().partEdges()) edges.push_back(static_cast<int>(edge));
    // The last part reaches the bar's end, the size grip's corner included.
    if (!edges.empty()) edges.back() = -1;
    HWND handle = liveHandle();
    if (edges.empty()) edges.push_back(-1);
    pSendMessage(handle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // The parts the bar had keep their texts; parts past them come without.
    for (int64_t i = fPartsWithText; i < bar().partCount(); ++i) showPartText(i);
    fPartsWithText = bar().partCount();
}

void StatusBarWindowPeer::showPartText(int64_t index) {
    std::wstring text = pUtf8ToUtf16(bar().fParts[index].text);
    pSendMessage(liveHandle(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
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

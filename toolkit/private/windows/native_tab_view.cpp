#include "native_tab_view.h"

#include "common_control_classes.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "layout_batch.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

namespace {

// Each tab's text, as the system keeps it: a copy made for the message.
// The tab control reads "&" as the mark of an access key and has no style
// to stop that: each is doubled, so that the title shows as written.
void setTabText(HWND tabs, UINT message, int64_t index, const std::string& title) {
    std::wstring text = pUtf8ToUtf16(pLiteralAmpersands(title));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    pSendMessage(tabs, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool inside(const RECT& area, POINT point) {
    return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

}  // namespace

std::shared_ptr<TabView> newTabView() {
    auto view = makeGuiThreadOwned<TabView>();
    view->fPeer = std::make_shared<TabViewWindowPeer>(*view);
    view->init();
    return view;
}

TabViewWindowPeer::TabViewWindowPeer(TabView& view) : ContainerWindows(view) {
    pRegisterCommonControlClasses(ICC_TAB_CLASSES);
    // The tabs lie over the scroll window, so the scroll window must not
    // clip them out of itself: the tabs leave the page area to it instead.
    fScrollWindowStyle = WS_CHILD;
}

void TabViewWindowPeer::showState() {
    ContainerWindows::showState();
    fTabsHandle = makeWindow("SysTabControl32", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, fHandle,
                             &pTabsWndProc);
    // First among the outer window's children: first in the Tab order,
    // before the page's controls.
    pSetWindowPos(fTabsHandle, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, HWND_TOP);
    pSendMessage(fTabsHandle, WM_SETFONT, reinterpret_cast<WPARAM>(fFont.get()), FALSE);
    for (size_t i = 0; i < view().fTitles.size(); ++i)
        setTabText(fTabsHandle, TCM_INSERTITEMW, static_cast<int64_t>(i), view().fTitles[i]);
    pSendMessage(fTabsHandle, TCM_SETCURSEL, static_cast<WPARAM>(view().fSelectedIndex), 0);
    // Made after the container's windows took the enabled state.
    if (!view().enabledInTree()) showEnabled();
    // The margins were guessed without the tabs.
    fMargins.reset();
    view().wantedSizeChanged();
}

std::vector<HWND> TabViewWindowPeer::innerWindows() {
    if (!fTabsHandle) return {};
    return {fTabsHandle, sys::FindWindowExW(fTabsHandle, nullptr, UPDOWN_CLASSW, nullptr)};
}

void TabViewWindowPeer::forgetWindow(HWND handle) {
    ContainerWindows::forgetWindow(handle);
    if (handle == fTabsHandle) fTabsHandle = nullptr;
}

// The row of tabs takes its height from the tabs it holds (none without
// tabs): the margins are measured again after each change.
void TabViewWindowPeer::insertTab(int64_t index) {
    if (fTabsHandle) setTabText(fTabsHandle, TCM_INSERTITEMW, index, view().fTitles[index]);
    fMargins.reset();
}

void TabViewWindowPeer::removeTab(int64_t index) {
    if (fTabsHandle) pSendMessage(fTabsHandle, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    fMargins.reset();
}

void TabViewWindowPeer::showTitle(int64_t index) {
    if (fTabsHandle) setTabText(fTabsHandle, TCM_SETITEMW, index, view().fTitles[index]);
    fMargins.reset();
}

void TabViewWindowPeer::showSelection() {
    if (fTabsHandle) pSendMessage(fTabsHandle, TCM_SETCURSEL, static_cast<WPARAM>(view().fSelectedIndex), 0);
}

// The tabs take one row above the page, whatever the view's size: the
// system's answer for any rectangle gives the margins for all.
Spacing TabViewWindowPeer::pageMargins() {
    if (!fTabsHandle) return Spacing{};
    if (fMargins) return *fMargins;
    constexpr LONG probe = 1000;
    RECT area{0, 0, probe, probe};
    pSendMessage(fTabsHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    fMargins = Spacing{area.left, probe - area.right, area.top, probe - area.bottom};
    return *fMargins;
}

int64_t TabViewWindowPeer::tabsWidth() {
    if (!fTabsHandle || view().fTitles.empty()) return 0;
    RECT last{};
    pSendMessage(fTabsHandle, TCM_GETITEMRECT, view().fTitles.size() - 1, reinterpret_cast<LPARAM>(&last));
    // The selected tab is drawn two pixels wider on each side (Windows'
    // and Wine's tab controls alike), and the row ends at the border.
    return last.right + 2 + pageMargins().right;
}

void TabViewWindowPeer::showFont() {
    ContainerWindows::showFont();
    if (!fTabsHandle) return;
    pSendMessage(fTabsHandle, WM_SETFONT, reinterpret_cast<WPARAM>(fFont.get()), TRUE);
    fMargins.reset();
}

void TabViewWindowPeer::focusTabs() {
    if (!fTabsHandle) return;
    PCallErrors errors;
    sys::SetFocus(fTabsHandle);
    errors.rethrow();
}

bool TabViewWindowPeer::holdsFocus(Control& control) {
    HWND own = pHandleOf(control);
    if (!own) return false;
    for (HWND window = sys::GetFocus(); window; window = sys::GetParent(window))
        if (window == own) return true;
    return false;
}

// The tabs cover the view's whole area, placed with its outer window. The
// pages lie beneath them, so the system does not see the tabs uncovered
// where the page area leaves: the tabs paint again when it moves.
void TabViewWindowPeer::applyPlace() {
    NativePlace pagesBefore = fScrollWndPlace;
    ContainerWindows::applyPlace();
    if (!fTabsHandle) return;
    if (!(fScrollWndPlace == pagesBefore)) sys::InvalidateRect(fTabsHandle, nullptr, TRUE);
    Control& c = control();
    if (c.fWidth == fTabsWidth && c.fHeight == fTabsHeight) return;
    pSetWindowPos(fTabsHandle, 0, 0, c.fWidth, c.fHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, HWND_TOP);
    fTabsWidth = c.fWidth;
    fTabsHeight = c.fHeight;
}

RECT TabViewWindowPeer::pageArea() const {
    const auto& place = fScrollWndPlace;
    return RECT{LONG(place.x), LONG(place.y), LONG(place.x + place.width), LONG(place.y + place.height)};
}

std::optional<int64_t> TabViewWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_NOTIFY) return ContainerWindows::handleReflected(message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->hwndFrom != fTabsHandle || header->code != TCN_SELCHANGE) return {};
    view().pageChosenByUser(pSendMessage(fTabsHandle, TCM_GETCURSEL, 0, 0));
    return 0;
}

namespace {

// The tabs paint around the page area only: the pages lie there, in the
// scroll window beneath, and paint themselves.
void paintAroundPages(HWND handle, const TabViewWindowPeer& peer) {
    PAINTSTRUCT paint{};
    HDC deviceContext = sys::BeginPaint(handle, &paint);
    RECT pages = peer.pageArea();
    sys::ExcludeClipRect(deviceContext, pages.left, pages.top, pages.right, pages.bottom);
    pCallSystemProcedure(handle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(deviceContext), PRF_CLIENT);
    sys::EndPaint(handle, &paint);
}

void eraseAroundPages(HDC deviceContext, HWND handle, TabViewWindowPeer& peer) {
    RECT area = pGetClientRect(handle);
    RECT inside = peer.pageArea();
    const RECT strips[] = {{area.left, area.top, area.right, inside.top},
                           {area.left, inside.bottom, area.right, area.bottom},
                           {area.left, inside.top, inside.left, inside.bottom},
                           {inside.right, inside.top, area.right, inside.bottom}};
    for (const RECT& strip : strips)
        if (strip.left < strip.right && strip.top < strip.bottom)
            sys::FillRect(deviceContext, &strip, peer.backgroundBrush());
}

}  // namespace

LRESULT CALLBACK pTabsWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        auto* peer = dynamic_cast<TabViewWindowPeer*>(pWindowPeer(handle));
        if (peer && message == WM_NCHITTEST) {
            // The mouse over the page area reaches the page beneath.
            RECT onScreen = pGetWindowRect(handle);
            POINT point{LONG(pointX(lParam) - onScreen.left), LONG(pointY(lParam) - onScreen.top)};
            if (inside(peer->pageArea(), point)) return HTTRANSPARENT;
        }
        if (peer && message == WM_PAINT) {
            paintAroundPages(handle, *peer);
            return 0;
        }
        if (peer && message == WM_ERASEBKGND) {
            eraseAroundPages(reinterpret_cast<HDC>(wParam), handle, *peer);
            return 1;
        }
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

// The native side of a tab view: a container's windows, and the system's
// tab control over the whole of them, its page area left to the container's
// scroll window (where the pages lie), which it neither paints nor takes
// the mouse in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "native_container.h"
#include "tab_view.h"

namespace orvo {

class TabViewWindowPeer : public ContainerWindows, public TabViewPeer {
public:
    explicit TabViewWindowPeer(TabView& view);

    void insertTab(int64_t index) override;
    void removeTab(int64_t index) override;
    void showTitle(int64_t index) override;
    void showSelection() override;
    // Measured with the system's TCM_ADJUSTRECT, once per font.
    Spacing pageMargins() override;
    // The last tab's right edge, and the room a selected tab grows by.
    int64_t tabsWidth() override;
    void focusTabs() override;
    bool holdsFocus(Control& control) override;

    void applyPlace() override;
    void showFont() override;
    void forgetWindow(HWND handle) override;
    // The tabs, and the arrows the tabs' window makes inside itself when
    // the tabs do not fit.
    std::vector<HWND> innerWindows() override;
    // TCN_SELCHANGE: the user chose a tab.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

    // The page area in the tabs' window: where the scroll window lies.
    RECT pageArea() const;

    HWND fTabsHandle = nullptr;

protected:
    // The tabs are made once the container's windows are, over them and
    // first in the Tab order.
    void showState() override;

private:
    TabView& view() const { return static_cast<TabView&>(control()); }
    std::optional<Spacing> fMargins;
    // The size last given to the tabs' window, made 0 x 0.
    int64_t fTabsWidth = 0;
    int64_t fTabsHeight = 0;
};

// The tabs' procedure: the page area is the pages', then the toolkit's input
// handling, then the system's.
LRESULT CALLBACK pTabsWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

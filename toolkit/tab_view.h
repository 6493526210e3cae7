// Pages with titles on tabs, one page shown at a time. Each page is a
// control of the program's (a container, usually); the user switches pages
// with a click on a tab, Ctrl+Tab and Ctrl+Shift+Tab. Only the shown page's
// controls are visible and in the Tab order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container.h"
#include "types.h"

namespace orvo {

// The page the user chose; index is its place among the pages.
struct PageChangeEvent : ControlEvent {
    int64_t index = -1;
};

using PageChangeHandler = EventSlot<PageChangeEvent>::Handler;

// What a tab view asks of its native side beyond what any container's peer
// does.
class TabViewPeer {
public:
    virtual ~TabViewPeer() = default;
    // The tab at index (TabView::fTitles) was added, removed or retitled.
    virtual void insertTab(int64_t index) = 0;
    virtual void removeTab(int64_t index) = 0;
    virtual void showTitle(int64_t index) = 0;
    // The selected page changed (TabView::fSelectedIndex).
    virtual void showSelection() = 0;
    // The room the tabs and the border take around the page area.
    virtual Spacing pageMargins() = 0;
    // The width the row of tabs takes, every tab whole.
    virtual int64_t tabsWidth() = 0;
    // The tabs take the keyboard focus.
    virtual void focusTabs() = 0;
    // Whether the focus lies in the control's windows.
    virtual bool holdsFocus(Control& control) = 0;
};

class TabView : public Container {
public:
    // The page goes last, on a tab with the title; the first page added is
    // shown.
    void addPage(const std::string& title, const std::shared_ptr<Control>& page);
    void insertPage(int64_t index, const std::string& title, const std::shared_ptr<Control>& page);
    void removePage(int64_t index);
    // The page at from goes to index to; the shown page stays shown.
    void movePage(int64_t from, int64_t to);
    int64_t pageCount();
    std::shared_ptr<Control> page(int64_t index);
    std::string pageTitle(int64_t index);
    void pageTitle(int64_t index, const std::string& title);
    // The page shown; -1 without pages. Setting it raises no event.
    int64_t selectedIndex();
    void selectedIndex(int64_t index);

    // A page without a title, and the page's removal.
    void add(const std::shared_ptr<Control>& control) override;
    void remove(const std::shared_ptr<Control>& control) override;
    // The tabs take the room a frame would: a tab view has none.
    void frame(const std::shared_ptr<Frame>& frame) override;
    using Container::frame;
    Spacing getPadding() override;

    using Control::minWidth;
    int64_t minWidth() override;
    using Control::minHeight;
    int64_t minHeight() override;
    // The largest page's, with the tabs; at least as wide as the row of
    // tabs.
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    void setControlPosition(const std::shared_ptr<Control>& control, int64_t x, int64_t y) override;
    void realignChildControls() override;
    const char* systemDrawnKind() override { return "TabView"; }

    // The user chose the page (a tab clicked, Ctrl+Tab): it shows, and
    // onPageChange is raised.
    void pageChosenByUser(int64_t index);
    // Ctrl+Tab or Ctrl+Shift+Tab in the view: the next or previous page,
    // round. The focus, when it was on the page that goes, goes to the tabs.
    void switchPageByKey(bool backwards);

    EventSlot<PageChangeEvent> onPageChange;

    std::vector<std::string> fTitles;
    int64_t fSelectedIndex = -1;

protected:
    void detach(Control& control) override;

private:
    TabViewPeer& tabViewPeer();
    void checkPage(int64_t index);
    // Shows the selected page and hides the others.
    void showSelectedPage();
};

std::shared_ptr<TabView> newTabView();

// The innermost tab view the control lies in (or is); null for none.
std::shared_ptr<TabView> enclosingTabView(const std::shared_ptr<Control>& control);

}  // namespace orvo

/*
 * Shows one of several pages at a time, with the pages held as the container's children. Three
 * things must stay in step: fChildControls, fTitles at the same indexes, and each page's fIndex.
 * insertPage, detach and movePage change them together, tell the peer which tab came or went, and
 * correct fSelectedIndex so that it still names the right page. Switching pages sets
 * fSelectedIndex, and showSelectedPage then makes that page alone visible. The sizes are worked
 * out from the pages and from the margins the peer reports, which getPadding passes on as the
 * view's padding.
 */
#include "tab_view.h"

#include <algorithm>

#include "app.h"
#include "layout_batch.h"
#include "layout_settling.h"
#include "platform.h"
#include "value_range.h"

namespace orvo {

TabViewPeer& TabView::tabViewPeer() { return dynamic_cast<TabViewPeer&>(peer()); }

void TabView::checkPage(int64_t index) {
    if (index < 0 || index >= pageCount()) raiseError("Page index " + std::to_string(index) + " is out of range.");
}

void TabView::addPage(const std::string& title, const std::shared_ptr<Control>& page) {
    insertPage(pageCount(), title, page);
}

void TabView::insertPage(int64_t index, const std::string& title, const std::shared_ptr<Control>& page) {
    if (index < 0 || index > pageCount()) raiseError("Page index " + std::to_string(index) + " is out of range.");
    // The title is there before the page: a pass that runs within the add
    // finds it.
    fTitles.push_back(title);
    try {
        Container::add(page);
    } catch (...) {
        // The title goes only if the page did not get into the list. If the add threw after the
        // page was in, the title stays with it, so both lists keep the same length.
        if (fTitles.size() > fChildControls.size()) fTitles.pop_back();
        throw;
    }
    // Container::add put the page last; it moves to its place.
    auto last = static_cast<std::ptrdiff_t>(fChildControls.size()) - 1;
    // Turns the tail of the list so that its last element comes first: with A, B, C and a new D at
    // index 1, the order becomes A, D, B, C. The titles get the same turn.
    std::rotate(fChildControls.begin() + index, fChildControls.begin() + last, fChildControls.end());
    std::rotate(fTitles.begin() + index, fTitles.begin() + last, fTitles.end());
    // Pages before index have not moved, so the numbering starts there. detach and movePage rely
    // on fIndex being right.
    for (size_t i = static_cast<size_t>(index); i < fChildControls.size(); ++i)
        fChildControls[i]->fIndex = static_cast<int64_t>(i);
    // Called only now because the peer looks the title up in fTitles at this index.
    tabViewPeer().insertTab(index);
    // The row of tabs is longer.
    wantedSizeChanged();
    // The first page becomes the selected one. Later, a page put in at or before the selected one
    // pushes it right: with 2 selected, an insert at 2 makes it 3, and the same page stays shown.
    if (fSelectedIndex == -1)
        fSelectedIndex = 0;
    else if (index <= fSelectedIndex)
        ++fSelectedIndex;
    showSelectedPage();
    tabViewPeer().showSelection();
}

void TabView::add(const std::shared_ptr<Control>& control) { addPage("", control); }

void TabView::removePage(int64_t index) {
    checkPage(index);
    // A copy, not the list's element: the removal erases that.
    auto page = fChildControls[index];
    remove(page);
}

void TabView::remove(const std::shared_ptr<Control>& control) {
    Container::remove(control);
    // The tab view hid it while another page showed: it leaves as a control
    // shown, as it came.
    control->visible(true);
}

// The index and the focus are read first, while the control is still a child of the view; the
// title and the tab are then removed by that index.
void TabView::detach(Control& control) {
    int64_t index = control.fIndex;
    bool focusWasInPage = tabViewPeer().holdsFocus(control);
    Container::detach(control);
    fTitles.erase(fTitles.begin() + index);
    tabViewPeer().removeTab(index);
    wantedSizeChanged();
    // With four pages and 3 selected, removing 1 gives 2, and removing 3 gives 2 too, the new last
    // page. With 1 selected, removing 1 leaves the index alone, so the page that followed is
    // shown.
    if (fChildControls.empty())
        fSelectedIndex = -1;
    else if (index < fSelectedIndex || fSelectedIndex >= pageCount())
        --fSelectedIndex;
    showSelectedPage();
    tabViewPeer().showSelection();
    if (focusWasInPage && fSelectedIndex >= 0) tabViewPeer().focusTabs();
}

void TabView::movePage(int64_t from, int64_t to) {
    checkPage(from);
    checkPage(to);
    if (from == to) return;
    // The shown page is remembered as a control, since its index may change in the move; its new
    // fIndex is read back after the renumbering.
    auto shown = fSelectedIndex >= 0 ? fChildControls[fSelectedIndex] : nullptr;
    auto page = fChildControls[from];
    std::string title = fTitles[from];
    fChildControls.erase(fChildControls.begin() + from);
    fTitles.erase(fTitles.begin() + from);
    // The page was taken out first, so to is its final index: in A, B, C, D, moving 0 to 2 gives
    // B, C, A, D.
    fChildControls.insert(fChildControls.begin() + to, page);
    fTitles.insert(fTitles.begin() + to, title);
    for (size_t i = 0; i < fChildControls.size(); ++i) fChildControls[i]->fIndex = static_cast<int64_t>(i);
    if (shown) fSelectedIndex = shown->fIndex;
    // The peer's tabs go through the same steps as the lists, removal before insertion, so both
    // indexes mean the same there.
    tabViewPeer().removeTab(from);
    tabViewPeer().insertTab(to);
    tabViewPeer().showSelection();
}

int64_t TabView::pageCount() { return static_cast<int64_t>(fChildControls.size()); }

std::shared_ptr<Control> TabView::page(int64_t index) {
    checkPage(index);
    return fChildControls[index];
}

std::string TabView::pageTitle(int64_t index) {
    checkPage(index);
    return fTitles[index];
}

void TabView::pageTitle(int64_t index, const std::string& title) {
    checkPage(index);
    peer().requireNative();
    fTitles[index] = title;
    tabViewPeer().showTitle(index);
    // The tabs may take another height in the font.
    wantedSizeChanged();
}

int64_t TabView::selectedIndex() { return fSelectedIndex; }

void TabView::selectedIndex(int64_t index) {
    checkPage(index);
    peer().requireNative();
    if (index == fSelectedIndex) return;
    // Asked before the switch, while the old page is still visible. checkPage has refused an empty
    // view by now, so there is a selected page to ask about.
    bool focusWasInPage = tabViewPeer().holdsFocus(*fChildControls[fSelectedIndex]);
    fSelectedIndex = index;
    tabViewPeer().showSelection();
    showSelectedPage();
    if (focusWasInPage) tabViewPeer().focusTabs();
}

// An index out of range or the page already shown is ignored without an error or event. The peer
// is not told of the selection here, unlike in switchPageByKey. The event comes last, so a handler
// finds the new page in place.
void TabView::pageChosenByUser(int64_t index) {
    if (index < 0 || index >= pageCount() || index == fSelectedIndex) return;
    fSelectedIndex = index;
    showSelectedPage();
    PageChangeEvent event{shared_from_this(), index};
    onPageChange.raise(event);
}

void TabView::switchPageByKey(bool backwards) {
    int64_t count = pageCount();
    if (count < 2) return;
    // Going back adds count - 1 instead of subtracting 1, so the remainder is never negative: of
    // three pages, back from 0 is (0 + 2) % 3 = 2, and forward from 2 is 0.
    int64_t next = (fSelectedIndex + (backwards ? count - 1 : 1)) % count;
    bool focusWasInPage = tabViewPeer().holdsFocus(*fChildControls[fSelectedIndex]);
    fSelectedIndex = next;
    tabViewPeer().showSelection();
    showSelectedPage();
    if (focusWasInPage) tabViewPeer().focusTabs();
    PageChangeEvent event{shared_from_this(), next};
    onPageChange.raise(event);
}

void TabView::showSelectedPage() {
    for (size_t i = 0; i < fChildControls.size(); ++i) {
        bool shown = static_cast<int64_t>(i) == fSelectedIndex;
        // Only pages whose state differs are touched, so calling this again changes nothing.
        if (fChildControls[i]->visible() != shown) fChildControls[i]->visible(shown);
    }
}

void TabView::frame(const std::shared_ptr<Frame>&) { raiseError("A TabView takes no frame."); }

Spacing TabView::getPadding() { return tabViewPeer().pageMargins(); }

void TabView::setControlPosition(const std::shared_ptr<Control>&, int64_t, int64_t) {
    raiseError("Pages of a TabView cannot be moved manually.");
}

namespace {

// The largest of the pages' measures; unknown as soon as one is.
template <class Measure>
int64_t largestPage(const std::vector<std::shared_ptr<Control>>& pages, Measure measure) {
    int64_t largest = 0;
    for (const auto& page : pages) {
        int64_t value = measure(*page);
        // One page of unknown size makes the whole unknown; without pages the result is 0.
        if (value == -1) return -1;
        largest = std::max(largest, value);
    }
    return largest;
}

}  // namespace

int64_t TabView::naturalWidth() {
    if (widthMode() == WidthMode_Static) return width();
    if (widthMode() == WidthMode_Expand) return -1;
    int64_t pages = largestPage(fChildControls, [](Control& page) {
        return page.widthMode() == WidthMode_Expand ? -1 : page.wantedWidth();
    });
    if (pages == -1) return -1;
    Spacing p = getPadding();
    // Pages wanting 200 and 300 with margins of 4 on each side and no scroll bar give 308; a row
    // of tabs 350 wide makes it 350. The height needs no such comparison, as the tabs' height is
    // part of the margins.
    return std::max(pages + p.left + p.right + xScrollbarSpace(), tabViewPeer().tabsWidth());
}

int64_t TabView::naturalHeight() {
    if (heightMode() == HeightMode_Static) return height();
    if (heightMode() == HeightMode_Expand) return -1;
    int64_t pages = largestPage(fChildControls, [](Control& page) {
        return page.heightMode() == HeightMode_Expand ? -1 : page.wantedHeight();
    });
    if (pages == -1) return -1;
    Spacing p = getPadding();
    return pages + p.top + p.bottom + yScrollbarSpace();
}

int64_t TabView::minWidth() {
    Spacing p = getPadding();
    // A negative minimum counts as 0; passed on as -1, it would make largestPage report the size
    // as unknown.
    int64_t pages = largestPage(fChildControls, [](Control& page) { return std::max<int64_t>(page.minWidth(), 0); });
    return std::max(pages + p.left + p.right + xScrollbarSpace(), fMinWidth);
}

int64_t TabView::minHeight() {
    Spacing p = getPadding();
    int64_t pages = largestPage(fChildControls, [](Control& page) { return std::max<int64_t>(page.minHeight(), 0); });
    return std::max(pages + p.top + p.bottom + yScrollbarSpace(), fMinHeight);
}

// The page shown takes the whole page area, within its limits; the area
// scrolls when the page's minimum does not fit.
void TabView::realignChildControls() {
    // The body may run more than once, until the scroll bars stop changing, so it must give the
    // same result when repeated.
    runUntilScrollBarsSettle([&](bool) {
        if (fSelectedIndex < 0) {
            updateInnerSize(0, 0);
            return;
        }
        Control& page = *fChildControls[fSelectedIndex];
        int64_t minWidth = std::max<int64_t>(page.minWidth(), 0);
        int64_t minHeight = std::max<int64_t>(page.minHeight(), 0);
        // Comes before visibleWidth and visibleHeight are read, since a scroll bar that appears
        // takes some of that room.
        updateInnerSize(minWidth, minHeight);
        Spacing p = getPadding();
        int64_t width = std::max(visibleWidth() - p.left - p.right, minWidth);
        int64_t height = std::max(visibleHeight() - p.top - p.bottom, minHeight);
        // The maximum is applied last and so wins over the minimum; 0 or less means no limit. With
        // 400 visible, margins of 8 in all and a minimum of 500, the width is 500, but a maximum
        // of 450 brings it to 450.
        if (int64_t maxWidth = page.maxWidth(); maxWidth > 0) width = std::min(width, maxWidth);
        if (int64_t maxHeight = page.maxHeight(); maxHeight > 0) height = std::min(height, maxHeight);
        width = limitToInt32Range(width);
        height = limitToInt32Range(height);
        if (width != page.width() || height != page.height()) page.setSize(width, height);
        if (page.x() != 0 || page.y() != 0) page.setPosition(0, 0);
    });
}

std::shared_ptr<TabView> enclosingTabView(const std::shared_ptr<Control>& control) {
    // Starts at the control itself and goes outwards, so a tab view is its own answer.
    for (auto ancestor = control; ancestor; ancestor = ancestor->parentControl())
        if (auto view = std::dynamic_pointer_cast<TabView>(ancestor)) return view;
    return nullptr;
}

}  // namespace orvo

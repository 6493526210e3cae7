// Tab views on the system's tab control: tabs read back with its messages,
// pages switched with real clicks and keys, the Tab order through the shown
// page only, pages added, removed and moved, and the page drawn inside the
// tabs' border on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "button.h"
#include "frame.h"
#include "key_input.h"
#include "layout_container.h"
#include "mouse_input.h"
#include "native_tab_view.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "screen_pixels.h"
#include "tab_view.h"
#include "text_box.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "widget_between_buttons.h"

namespace orvo {
namespace {

using test::clickAt;
using test::errorOf;
using test::pumpUntil;

constexpr test::KeyStroke keyLeft{VK_LEFT, 0x4B, true};

HWND tabsOf(TabView& view) { return static_cast<TabViewWindowPeer&>(test::peerOf(view)).fTabsHandle; }

std::vector<std::string> tabTitles(HWND tabs) {
    std::vector<std::string> titles;
    auto count = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(pUtf16ToUtf8(text, true));
    }
    return titles;
}

POINT middleOnScreen(RECT area, HWND window) {
    POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ClientToScreen(window, &middle);
    return middle;
}

POINT tabOnScreen(HWND tabs, int index) {
    RECT area{};
    SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&area));
    return middleOnScreen(area, tabs);
}

// A page: a column holding one button (and a text box on the second page).
struct Page {
    std::shared_ptr<LayoutContainer> column = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<Button> button;
};

// A shown tab view of three pages between two buttons; every page change
// the user makes recorded.
class TabViews : public test::WidgetBetweenButtons<TabView> {
protected:
    TabViews() : WidgetBetweenButtons(newTabView()) {
        for (const char* title : {"One", "Two", "Three"}) {
            Page page;
            page.button = newButton(std::string("On page ") + title);
            page.column->add(page.button);
            if (pages.size() == 1) page.column->add(field);
            // Its natural width known, as the pages' are: the view's is.
            field->widthMode(WidthMode_Auto);
            widget->addPage(title, page.column);
            pages.push_back(page);
        }
        widget->onPageChange([this](PageChangeEvent& event) {
            EXPECT_EQ(event.control, widget);
            changes.push_back(event.index);
        });
    }

    HWND tabs() { return tabsOf(*widget); }

    // Whether each page's window shows, once the layout has run.
    std::vector<bool> pagesShown() {
        app.processEvents();
        std::vector<bool> shown;
        for (const auto& page : pages) shown.push_back(IsWindowVisible(test::handleOf(page.column)) != FALSE);
        return shown;
    }

    std::vector<Page> pages;
    std::shared_ptr<TextBox> field = newTextBox("");
    std::vector<int64_t> changes;
};

TEST_F(TabViews, ShowItsPagesAsTabsAndOnlyTheSelectedPage) {
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(widget->pageCount(), 3);
    EXPECT_EQ(widget->selectedIndex(), 0);
    EXPECT_EQ(SendMessageW(tabs(), TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{true, false, false}));
    // The program's choice shows, without an event.
    widget->selectedIndex(2);
    EXPECT_EQ(SendMessageW(tabs(), TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());
    widget->pageTitle(1, "Second");
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"One", "Second", "Three"}));
    EXPECT_EQ(widget->pageTitle(1), "Second");
}

TEST_F(TabViews, AreAsLargeAsTheirLargestPageAndTheTabs) {
    // The system's page area for the view's rectangle.
    RECT area = test::windowRect(tabs());
    OffsetRect(&area, -area.left, -area.top);
    RECT page = area;
    SendMessageW(tabs(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    int64_t aroundWidth = (area.right - area.left) - (page.right - page.left);
    int64_t aroundHeight = (area.bottom - area.top) - (page.bottom - page.top);
    ASSERT_GT(aroundHeight, 0);
    int64_t widest = 0, tallest = 0;
    for (const auto& each : pages) {
        widest = std::max(widest, each.column->naturalWidth());
        tallest = std::max(tallest, each.column->naturalHeight());
    }
    EXPECT_EQ(widget->naturalHeight(), tallest + aroundHeight);
    // The row of tabs shows whole, however narrow the pages.
    EXPECT_GE(widget->naturalWidth(), widest + aroundWidth);
    RECT lastTab{};
    SendMessageW(tabs(), TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&lastTab));
    EXPECT_LE(lastTab.right, area.right);
    EXPECT_GE(lastTab.left, 0);
    // A page wider than the tabs sets the width.
    pages[0].button->width(600);
    EXPECT_EQ(widget->naturalWidth(), pages[0].column->naturalWidth() + aroundWidth);
    // The shown page fills the page area.
    EXPECT_EQ(test::nativePlace(test::handleOf(pages[0].column)).height, page.bottom - page.top);
    // A larger hidden page makes the view larger.
    pages[2].button->height(300);
    EXPECT_EQ(widget->height(), pages[2].column->naturalHeight() + aroundHeight);
}

TEST_F(TabViews, RealInputAClickOnATabShowsItsPage) {
    focusForRealInput(handle());
    clickAt(tabOnScreen(tabs(), 2));
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes, (std::vector<int64_t>{2}));
    EXPECT_EQ(widget->selectedIndex(), 2);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, false, true}));
    // The arrows move along the tabs.
    test::typeKeys({keyLeft});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes.back(), 1);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false}));
}

TEST_F(TabViews, RealInputAClickOnThePageReachesItsControl) {
    int clicks = 0;
    pages[0].button->onClick([&](ClickEvent&) { ++clicks; });
    focusForRealInput(handle());
    RECT area{};
    GetClientRect(test::handleOf(pages[0].button), &area);
    clickAt(middleOnScreen(area, test::handleOf(pages[0].button)));
    ASSERT_TRUE(pumpUntil([&] { return clicks == 1; }));
    EXPECT_TRUE(changes.empty());
}

TEST_F(TabViews, RealInputCtrlTabTurnsThePagesRoundFromAnywhereInTheView) {
    focusForRealInput(test::handleOf(pages[0].button));
    test::typeWith(test::keyLeftControl, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(widget->selectedIndex(), 1);
    // The focus was on the page that went: the tabs have it now.
    EXPECT_EQ(GetFocus(), tabs());
    test::typeWith(test::keyLeftControl, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 2; }));
    test::typeWith(test::keyLeftControl, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 3; }));
    test::xdotool({"key", "ctrl+shift+Tab"});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 4; }));
    EXPECT_EQ(changes, (std::vector<int64_t>{1, 2, 0, 2}));
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, false, true}));
    // From a text box on a page too.
    widget->selectedIndex(1);
    focusForRealInput(test::handleOf(field));
    test::typeWith(test::keyLeftControl, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 5; }));
    EXPECT_EQ(changes.back(), 2);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TabViews, RealInputTabVisitsTheTabsThenTheShownPageOnly) {
    focusForRealInput(test::handleOf(before));
    auto tabTo = [&](HWND expected) {
        test::typeKeys({test::keyTab});
        return pumpUntil([&] { return GetFocus() == expected; });
    };
    EXPECT_TRUE(tabTo(tabs()));
    EXPECT_TRUE(tabTo(test::handleOf(pages[0].button)));
    EXPECT_TRUE(tabTo(test::handleOf(after)));
    widget->selectedIndex(1);
    focusForRealInput(test::handleOf(before));
    EXPECT_TRUE(tabTo(tabs()));
    EXPECT_TRUE(tabTo(test::handleOf(pages[1].button)));
    EXPECT_TRUE(tabTo(test::handleOf(field)));
    EXPECT_TRUE(tabTo(test::handleOf(after)));
    // Shift+Tab from the page's first control goes back to the tabs.
    focusForRealInput(test::handleOf(pages[1].button));
    test::typeWithShift(test::keyTab);
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == tabs(); }));
}

TEST_F(TabViews, PagesAddedRemovedAndMovedKeepTheirTabsAndTheShownPage) {
    widget->selectedIndex(1);
    auto extra = newLayoutContainer(Layout_Vertical);
    widget->insertPage(0, "Zero", extra);
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"Zero", "One", "Two", "Three"}));
    // The page shown stays shown, one place further.
    EXPECT_EQ(widget->selectedIndex(), 2);
    EXPECT_EQ(SendMessageW(tabs(), TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(widget->page(2), pages[1].column);
    widget->movePage(2, 0);
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"Two", "Zero", "One", "Three"}));
    EXPECT_EQ(widget->selectedIndex(), 0);
    EXPECT_EQ(SendMessageW(tabs(), TCM_GETCURSEL, 0, 0), 0);
    // The shown page removed: the one after it shows.
    widget->removePage(0);
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"Zero", "One", "Three"}));
    EXPECT_EQ(widget->selectedIndex(), 0);
    EXPECT_EQ(widget->page(0), extra);
    // A removed page leaves shown, and can go elsewhere.
    EXPECT_TRUE(pages[1].column->visible());
    column->add(pages[1].column);
    app.processEvents();
    EXPECT_TRUE(IsWindowVisible(test::handleOf(pages[1].column)));
    // The last page removed: none shows.
    widget->removePage(2);
    widget->removePage(1);
    widget->removePage(0);
    EXPECT_EQ(widget->selectedIndex(), -1);
    EXPECT_EQ(SendMessageW(tabs(), TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(changes.empty());
}

// A page removed by its place leaves the view with its window, and the
// pages after it keep theirs: each still lies in the view and shows when
// chosen. Pages the program holds too stay alive outside; pages only the
// view held go, their windows with them.
TEST_F(TabViews, APageRemovedByItsPlaceLeavesAndThePagesAfterItStay) {
    struct Removal {
        const char* name;
        int64_t index;
        bool heldByProgram;
    };
    const std::vector<Removal> removals = {
        {"the shown page, held by the program too", 0, true},
        {"a hidden page, held by the program too", 1, true},
        {"the shown page, held by the view only", 0, false},
        {"a hidden page, held by the view only", 1, false},
        {"the last page, held by the view only", 2, false},
    };
    const std::vector<std::string> titles = {"A", "B", "C"};
    for (const auto& removal : removals) {
        SCOPED_TRACE(removal.name);
        auto view = newTabView();
        std::vector<std::shared_ptr<Control>> held;
        std::vector<std::weak_ptr<Control>> made;
        for (const auto& title : titles) {
            auto page = newLayoutContainer(Layout_Vertical);
            page->add(newButton(title));
            view->addPage(title, page);
            made.push_back(page);
            if (removal.heldByProgram) held.push_back(page);
        }
        column->add(view);
        HWND viewWindow = test::handleOf(view);
        std::vector<HWND> windows;
        for (const auto& page : made) windows.push_back(test::handleOf(page.lock()));

        view->removePage(removal.index);
        app.processEvents();

        auto kept = titles;
        kept.erase(kept.begin() + removal.index);
        EXPECT_EQ(tabTitles(tabsOf(*view)), kept);
        HWND removedWindow = windows[removal.index];
        if (removal.heldByProgram) {
            EXPECT_EQ(made[removal.index].lock()->parentControl(), nullptr);
            EXPECT_FALSE(IsChild(viewWindow, removedWindow));
        } else {
            EXPECT_TRUE(made[removal.index].expired());
            EXPECT_FALSE(IsWindow(removedWindow));
        }
        made.erase(made.begin() + removal.index);
        windows.erase(windows.begin() + removal.index);
        ASSERT_EQ(view->pageCount(), 2);
        for (int64_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("page " + kept[i]);
            EXPECT_EQ(view->page(i), made[i].lock());
            EXPECT_EQ(made[i].lock()->parentControl(), view);
            EXPECT_TRUE(IsChild(viewWindow, windows[i]));
            view->selectedIndex(i);
            app.processEvents();
            EXPECT_TRUE(IsWindowVisible(windows[i]));
            EXPECT_FALSE(IsWindowVisible(windows[1 - i]));
        }
        column->remove(view);
    }
}

// A disposed page leaves the view with its tab, whether the program
// disposes it or a handler of a control on the page does (a real click);
// the view goes on with the pages left.
TEST_F(TabViews, RealInputADisposedPageLeavesWithItsTab) {
    HWND third = test::handleOf(pages[2].column);
    EXPECT_EQ(errorOf([&] { pages[2].column->dispose(); }), "no error");
    EXPECT_FALSE(IsWindow(third));
    EXPECT_EQ(pages[2].column->parentControl(), nullptr);
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(pagesShown(), (std::vector<bool>{true, false, false}));

    // The shown page, from its own button's click.
    HWND first = test::handleOf(pages[0].column);
    pages[0].button->onClick([&](ClickEvent&) { pages[0].column->dispose(); });
    focusForRealInput(handle());
    RECT area{};
    GetClientRect(test::handleOf(pages[0].button), &area);
    clickAt(middleOnScreen(area, test::handleOf(pages[0].button)));
    bool disposed = false;
    EXPECT_EQ(errorOf([&] { disposed = pumpUntil([&] { return pages[0].column->fDisposed; }); }), "no error");
    ASSERT_TRUE(disposed);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(pages[0].column->parentControl(), nullptr);
    EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(widget->selectedIndex(), 0);
    EXPECT_EQ(widget->page(0), pages[1].column);
    EXPECT_EQ(pagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(changes.empty());
}

// Pages added to a view already shown, empty until then: the page lies
// below the row of tabs the first tab brings.
TEST_F(TabViews, APageAddedToAnEmptyShownViewLiesBelowItsTab) {
    auto empty = newTabView();
    empty->widthMode(WidthMode_Fill);
    empty->heightMode(HeightMode_Fill);
    auto other = makeWindow();
    other->add(empty);
    other->show();
    app.processEvents();
    auto first = newLayoutContainer(Layout_Vertical);
    empty->addPage("First", first);
    app.processEvents();
    RECT tab{};
    SendMessageW(tabsOf(*empty), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    RECT page = test::windowRect(tabsOf(*empty));
    OffsetRect(&page, -page.left, -page.top);
    SendMessageW(tabsOf(*empty), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    RECT shown{};
    GetWindowRect(test::handleOf(first), &shown);
    MapWindowPoints(nullptr, tabsOf(*empty), reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_GE(shown.top, tab.bottom);
    EXPECT_EQ(shown.top, page.top);
}

TEST_F(TabViews, RefuseWhatTheyCannotTake) {
    struct Refusal {
        std::string name;
        std::function<void()> call;
        std::string error;
    };
    std::vector<Refusal> refusals = {
        {"page past the end", [&] { widget->page(3); }, "Page index 3 is out of range."},
        {"negative removal", [&] { widget->removePage(-1); }, "Page index -1 is out of range."},
        {"selection past the end", [&] { widget->selectedIndex(9); }, "Page index 9 is out of range."},
        {"insertion past the end", [&] { widget->insertPage(5, "Five", newLayoutContainer(Layout_Vertical)); },
         "Page index 5 is out of range."},
        {"move past the end", [&] { widget->movePage(0, 3); }, "Page index 3 is out of range."},
        {"title past the end", [&] { widget->pageTitle(3, "x"); }, "Page index 3 is out of range."},
        {"a page in another container", [&] { widget->addPage("Again", pages[0].button); },
         "Control can be added only to one container."},
        {"a frame", [&] { widget->frame(newFrame("Frame")); }, "A TabView takes no frame."},
        {"moving a page", [&] { pages[0].column->x(5); }, "Pages of a TabView cannot be moved manually."},
        {"drawing", [&] { widget->onDraw([](DrawEvent&) {}); }, "TabView does not allow onDraw."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(errorOf(refusal.call), refusal.error);
        EXPECT_EQ(widget->pageCount(), 3);
        EXPECT_EQ(widget->fTitles.size(), 3u);
        EXPECT_EQ(tabTitles(tabs()), (std::vector<std::string>{"One", "Two", "Three"}));
        EXPECT_EQ(widget->selectedIndex(), 0);
    }
}

// From the screen: the shown page is drawn inside the tabs' border, in
// its own colour, and the tabs around it.
TEST_F(TabViews, ScreenThePageShowsInsideTheTabs) {
    pages[0].column->backgroundColor(rgb(200, 0, 0));
    pages[1].column->backgroundColor(rgb(0, 0, 200));
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 30, 30, 0, 0, SWP_NOSIZE);
    auto share = [&](std::shared_ptr<LayoutContainer>& page, COLORREF colour) {
        RECT area{};
        GetWindowRect(test::handleOf(page), &area);
        test::ScreenPixels pixels(area);
        int matching = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) matching += pixels.at(x, y) == colour;
        return static_cast<double>(matching) / (pixels.width() * pixels.height());
    };
    // The page's own colour, but for its button.
    EXPECT_TRUE(pumpUntil([&] { return share(pages[0].column, RGB(200, 0, 0)) > 0.3; }));
    widget->selectedIndex(1);
    EXPECT_TRUE(pumpUntil([&] { return share(pages[1].column, RGB(0, 0, 200)) > 0.3; }));
    // The tabs' row holds the tabs' text and edges, not the background only.
    RECT row{};
    SendMessageW(tabs(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    MapWindowPoints(tabs(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    test::ScreenPixels header(row);
    int dark = 0;
    for (int y = 0; y < header.height(); ++y)
        for (int x = 0; x < header.width(); ++x) {
            COLORREF pixel = header.at(x, y);
            dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200;
        }
    EXPECT_GT(dark, 10);
}

// "&" in a title shows as written, as in every other caption: on the
// screen, the ink of "R & D" on its tab is as wide as the title's text less
// what the font leaves blank at its ends, which the tab of "R and D" shows.
// Read as the mark of an access key, the "&" would vanish and leave the ink
// of "R  D", narrower by about the width of an "&".
TEST_F(TabViews, ScreenAnAmpersandInATitleShowsAsWritten) {
    struct Title {
        std::string shown;
        std::string sameEnds;  // the same first and last letters, no "&"
        std::string vanished;  // what shows when "&" marks an access key
    };
    const std::vector<Title> titles = {{"R & D", "R and D", "R  D"}, {"Q&A", "QandA", "QA"}};
    widget->pageTitle(0, titles[0].shown);
    widget->pageTitle(1, titles[0].sameEnds);
    widget->pageTitle(2, titles[1].shown);
    widget->addPage(titles[1].sameEnds, newLayoutContainer(Layout_Vertical));
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, 600, 300, 0);
    app.processEvents();
    // The dark pixels' horizontal extent on the tab, inside its edges, once
    // two copies of the screen agree.
    int inset = static_cast<int>(scaleToDpi(int64_t{4}));
    auto inkOnTab = [&](int index) {
        int ink = 0, previous = -1;
        EXPECT_TRUE(pumpUntil([&] {
            RECT area{};
            SendMessageW(tabs(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&area));
            MapWindowPoints(tabs(), nullptr, reinterpret_cast<POINT*>(&area), 2);
            test::ScreenPixels pixels(area);
            int left = pixels.width(), right = -1;
            for (int y = inset; y < pixels.height() - inset; ++y)
                for (int x = inset; x < pixels.width() - inset; ++x) {
                    COLORREF pixel = pixels.at(x, y);
                    if (std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) >= 100) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            previous = std::exchange(ink, right < 0 ? 0 : right - left + 1);
            return ink > 0 && ink == previous;
        }));
        return ink;
    };
    for (size_t i = 0; i < titles.size(); ++i) {
        const Title& title = titles[i];
        SCOPED_TRACE(title.shown);
        int64_t shown = widget->getTextLineWidth(title.shown);
        int64_t vanished = widget->getTextLineWidth(title.vanished);
        ASSERT_GT(shown - vanished, 4);
        int64_t blankAtTheEnds = widget->getTextLineWidth(title.sameEnds) - inkOnTab(static_cast<int>(2 * i + 1));
        EXPECT_NEAR(inkOnTab(static_cast<int>(2 * i)), shown - blankAtTheEnds, (shown - vanished) / 2.0)
            << "\"" << title.vanished << "\" is " << vanished << " wide";
    }
    EXPECT_EQ(widget->pageTitle(0), titles[0].shown);
}

}  // namespace
}  // namespace orvo

// Scrolled content far larger than the 32,767 pixels the system keeps a
// child window's place and size within: every row shows where the view
// puts it, at any scroll position, on screen as in the native windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::pumpUntil;

constexpr int64_t systemExtent = 32767;

class LongColumn : public test::NativeWindowTest {
protected:
    // A window with a scrolling column (or row) of labels, but for the
    // first control when one is given.
    void build(int rowCount, std::shared_ptr<Control> first = nullptr, Layout layout = Layout_Vertical) {
        window = makeWindow();
        column = newLayoutContainer(layout);
        column->padding(0);
        column->width(scaleToDpi(int64_t{300}));
        column->height(scaleToDpi(int64_t{240}));
        for (int i = 0; i < rowCount; ++i) {
            std::shared_ptr<Control> row = i == 0 && first ? first : newLabel("Row " + std::to_string(i + 1));
            if (layout == Layout_Vertical) row->widthMode(WidthMode_Fill);
            column->add(row);
            rows.push_back(row);
        }
        window->add(column);
        window->show();
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(column)) != FALSE; }));
        ASSERT_GT(std::max(column->scrollableWidth(), column->scrollableHeight()), 2 * systemExtent)
            << "the content must pass the system's coordinates";
    }

    HWND view() { return test::windowsOf(column).fScrollWndHandle; }

    RECT viewOnScreen() {
        RECT area;
        GetClientRect(view(), &area);
        MapWindowPoints(view(), nullptr, reinterpret_cast<POINT*>(&area), 2);
        return area;
    }

    // Where the view shows a control on screen: its place in the content,
    // less the scroll position, from the view's corner.
    RECT expectedOnScreen(Control& row) {
        RECT view = viewOnScreen();
        LONG left = view.left + static_cast<LONG>(row.x() - column->xScrollPos());
        LONG top = view.top + static_cast<LONG>(row.y() - column->yScrollPos());
        return {left, top, left + static_cast<LONG>(row.width()), top + static_cast<LONG>(row.height())};
    }

    // Every row whose window shows any of itself in the view is where the
    // view puts it; the rows the view shows are all among them. A hidden
    // row shows nowhere.
    void expectEveryRowWhereTheViewPutsIt() {
        RECT view = viewOnScreen();
        int shownInView = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            Control& row = *rows[i];
            HWND handle = test::handleOf(row);
            if (!row.visible()) {
                EXPECT_FALSE(IsWindowVisible(handle)) << "hidden row " << i + 1;
                continue;
            }
            RECT actual, overlap, expected = expectedOnScreen(row);
            GetWindowRect(handle, &actual);
            bool showsInView = IsWindowVisible(handle) && IntersectRect(&overlap, &actual, &view);
            bool belongsInView = IntersectRect(&overlap, &expected, &view);
            if (!showsInView && !belongsInView) continue;
            SCOPED_TRACE("row " + std::to_string(i + 1) + " at " + std::to_string(row.y()));
            EXPECT_TRUE(IsWindowVisible(handle));
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
            ++shownInView;
        }
        EXPECT_GE(shownInView, 3) << "the view shows rows";
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::vector<std::shared_ptr<Control>> rows;
};

TEST_F(LongColumn, EveryRowShowsWhereTheViewPutsItAtAnyScrollPosition) {
    build(4000);
    int64_t end = column->scrollableHeight();
    // Down in steps and jumps, to the end, and back to the start.
    for (int64_t position : {int64_t{0}, int64_t{20000}, int64_t{30000}, end / 2, end / 2 + 9000, end, end - 25000,
                             int64_t{12000}, int64_t{0}}) {
        SCOPED_TRACE("scrolled to " + std::to_string(position));
        column->yScrollPos(position);
        expectEveryRowWhereTheViewPutsIt();
    }
    // The bar's own request takes it to the end too.
    SendMessageW(view(), WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_GT(column->yScrollPos(), end / 2);
    expectEveryRowWhereTheViewPutsIt();
}

TEST_F(LongColumn, SidewaysEveryColumnShowsWhereTheViewPutsIt) {
    build(3000, nullptr, Layout_Horizontal);
    int64_t end = column->scrollableWidth();
    for (int64_t position : {end, end / 2, int64_t{40000}, int64_t{0}}) {
        SCOPED_TRACE("scrolled to " + std::to_string(position));
        column->xScrollPos(position);
        expectEveryRowWhereTheViewPutsIt();
    }
}

TEST_F(LongColumn, ContentThatShrinksBackWithinTheSystemsCoordinatesShowsWhole) {
    build(4000);
    column->yScrollPos(column->scrollableHeight());
    // Every hundredth row stays: the content is short again, and at its
    // end, while the rows were placed for the far end of the long list.
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->visible(i % 100 == 99);
    column->yScrollPos(column->scrollableHeight());
    ASSERT_LT(column->scrollableHeight(), systemExtent);
    expectEveryRowWhereTheViewPutsIt();
    // Long again, scrolled to the middle.
    for (auto& row : rows) row->visible(true);
    column->yScrollPos(column->scrollableHeight() / 2);
    expectEveryRowWhereTheViewPutsIt();
}

TEST_F(LongColumn, AFocusedControlScrolledFarAwayKeepsTheFocus) {
    auto box = newTextBox("typed here");
    build(4000, box);
    box->focus();
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == test::handleOf(box); }));
    column->yScrollPos(column->scrollableHeight());
    // It is out of the view, and still takes the keys.
    RECT shown, overlap, view = viewOnScreen();
    GetWindowRect(test::handleOf(box), &shown);
    EXPECT_FALSE(IntersectRect(&overlap, &shown, &view));
    EXPECT_EQ(GetFocus(), test::handleOf(box));
    expectEveryRowWhereTheViewPutsIt();
    column->yScrollPos(0);
    expectEveryRowWhereTheViewPutsIt();
    EXPECT_EQ(GetFocus(), test::handleOf(box));
}

// What the user sees: scrolled to the end, the last of 5,000 rows is drawn
// at the bottom of the view.
TEST_F(LongColumn, TheLastOf5000RowsIsDrawnAtTheEndOnScreen) {
    build(5000);
    const COLORREF marked = RGB(200, 20, 90);
    rows.back()->backgroundColor(rgb(200, 20, 90));
    SendMessageW(view(), WM_VSCROLL, SB_BOTTOM, 0);
    RECT view = viewOnScreen();
    RECT last = expectedOnScreen(*rows.back());
    ASSERT_EQ(last.bottom, view.bottom - (column->fXScrollEnabled ? fScrollbarSize : 0))
        << "the last row ends the content";
    auto markedPixels = [&] {
        test::ScreenPixels pixels(last);
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) count += pixels.at(x, y) == marked;
        return count;
    };
    // Most of the row is its background; its text is the rest.
    int64_t area = rows.back()->width() * rows.back()->height();
    EXPECT_TRUE(pumpUntil([&] { return markedPixels() > area / 2; })) << markedPixels() << " of " << area;
}

}  // namespace
}  // namespace orvo

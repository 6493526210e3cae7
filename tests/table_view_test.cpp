// A table on the system's list view: columns shown as set, rows asked for
// only as they show, the selection kept with the view's, and the user's
// clicks, double-clicks, keys and column drags reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "mouse_input.h"
#include "native_window_test.h"
#include "system_functions.h"
#include "outside_driver.h"
#include "row_ranges.h"
#include "screen_pixels.h"
#include "table_view.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "widget_between_buttons.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using test::errorOf;
using test::clickAt;
using test::pumpUntil;
using Rows = std::vector<int64_t>;

int64_t scaled(int64_t value) { return value * test::prefixDpi() / 96; }

const std::vector<std::string> fruits = {"apple", "banana", "cherry", "damson", "elder", "fig", "grape", "hazel"};

// What the view shows of a column.
struct ShownColumn {
    std::string title;
    int width = 0;
    int format = 0;      // LVCFMT_LEFT, LVCFMT_CENTER or LVCFMT_RIGHT
    int sortArrow = 0;   // HDF_SORTUP, HDF_SORTDOWN or 0

    friend bool operator==(const ShownColumn&, const ShownColumn&) = default;
};

void PrintTo(const ShownColumn& column, std::ostream* out) {
    *out << "\"" << column.title << "\" " << column.width << " format " << column.format << " arrow "
         << column.sortArrow;
}

HWND headerOf(HWND view) { return reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0)); }

ShownColumn shownColumn(HWND view, int index) {
    wchar_t title[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 256;
    if (!SendMessageW(view, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column))) return {"(none)"};
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(headerOf(view), HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return {pUtf16ToUtf8(title, true), column.cx, column.fmt & LVCFMT_JUSTIFYMASK,
            item.fmt & (HDF_SORTUP | HDF_SORTDOWN)};
}

Rows nativeSelection(HWND view) {
    Rows rows;
    LRESULT row = -1;
    while ((row = SendMessageW(view, LVM_GETNEXTITEM, row, LVNI_SELECTED)) >= 0) rows.push_back(row);
    return rows;
}

std::string nativeCellText(HWND view, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(view, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return pUtf16ToUtf8(text, true);
}

// The messages the toolkit sends to one window while the object lives.
class SentMessages {
public:
    explicit SentMessages(HWND window) {
        sWindow = window;
        sSent.clear();
        sAnswers.clear();
        sOriginal = sys::SendMessageW;
        sys::SendMessageW = [](HWND target, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (target != sWindow) return sOriginal(target, message, wParam, lParam);
            size_t index = sSent.size();
            sSent.push_back(MSG{target, message, wParam, lParam, 0, {}});
            sAnswers.push_back(0);
            LRESULT answer = sOriginal(target, message, wParam, lParam);
            sAnswers[index] = answer;
            return answer;
        };
    }
    SentMessages(const SentMessages&) = delete;
    SentMessages& operator=(const SentMessages&) = delete;
    ~SentMessages() { sys::SendMessageW = sOriginal; }

    std::vector<MSG> of(UINT message) const {
        std::vector<MSG> found;
        for (const MSG& sent : sSent)
            if (sent.message == message) found.push_back(sent);
        return found;
    }

    // The view's answers to these messages, as sent.
    std::vector<std::pair<MSG, LRESULT>> answered(UINT message) const {
        std::vector<std::pair<MSG, LRESULT>> found;
        for (size_t index = 0; index < sSent.size(); ++index)
            if (sSent[index].message == message) found.emplace_back(sSent[index], sAnswers[index]);
        return found;
    }

private:
    static inline HWND sWindow = nullptr;
    static inline std::vector<MSG> sSent;
    static inline std::vector<LRESULT> sAnswers;
    static inline decltype(sys::SendMessageW) sOriginal = nullptr;
};

// The rows a table's peer follows as ranges: what is added and removed,
// touching, overlapping, splitting and joining ranges.
TEST(RowRangesTest, HoldTheRowsAddedAndNotRemoved) {
    struct Case {
        const char* name;
        std::function<void(RowRanges&)> change;
        std::vector<int64_t> rows;
    };
    const std::vector<Case> cases = {
        {"apart", [](RowRanges& r) { r.add(1, 2); r.add(5, 5); }, {1, 2, 5}},
        {"touching join", [](RowRanges& r) { r.add(1, 2); r.add(3, 4); r.add(0, 0); }, {0, 1, 2, 3, 4}},
        {"overlapping", [](RowRanges& r) { r.add(4, 8); r.add(1, 5); r.add(7, 9); }, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"one spanning several", [](RowRanges& r) { r.add(1, 1); r.add(3, 3); r.add(6, 6); r.add(0, 7); },
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"split by a removal", [](RowRanges& r) { r.add(1, 6); r.remove(3, 4); }, {1, 2, 5, 6}},
        {"ends cut", [](RowRanges& r) { r.add(1, 3); r.add(6, 8); r.remove(3, 6); }, {1, 2, 7, 8}},
        {"removed past the end", [](RowRanges& r) { r.add(1, 3); r.add(6, 8); r.remove(2, INT64_MAX); }, {1}},
        {"nothing for a reversed range", [](RowRanges& r) { r.add(3, 1); r.remove(2, 1); r.add(1, 1); }, {1}},
        {"without another", [](RowRanges& r) {
             RowRanges other;
             other.add(2, 3);
             other.add(7, 7);
             r.add(0, 8);
             r = r.without(other);
         },
         {0, 1, 4, 5, 6, 8}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        RowRanges ranges;
        row.change(ranges);
        EXPECT_EQ(ranges.toRows(), row.rows);
        EXPECT_EQ(ranges.rows(), static_cast<int64_t>(row.rows.size()));
    }
}

// A shown table of three columns between two buttons, every event recorded
// and every cell the view asks for counted.
class TableViews : public test::WidgetBetweenButtons<TableView> {
protected:
    TableViews() : WidgetBetweenButtons(newTableView()) {}

    void SetUp() override {
        WidgetBetweenButtons::SetUp();
        table = widget;
        table->addColumn("Name", scaled(90));
        table->addColumn("Size", scaled(60));
        table->addColumn("Kind", scaled(70));
        table->cellTextSource([this](int64_t row, int64_t column) {
            asked.push_back({row, column});
            if (column == 0) return row < static_cast<int64_t>(fruits.size()) ? fruits[row] : "row " + std::to_string(row);
            return std::to_string(row) + ":" + std::to_string(column);
        });
        table->onSelectionChange([this](SelectionChangeEvent& event) {
            EXPECT_EQ(event.control, table);
            changes.push_back(table->selectedRows());
        });
        table->onActivate([this](ActivateEvent& event) { activations.push_back(event.index); });
        table->onColumnClick([this](ColumnEvent& event) { columnClicks.push_back(event.column); });
        table->onColumnResize([this](ColumnEvent& event) { columnResizes.push_back(event.column); });
    }

    // The rows the view asked for since the last call.
    std::set<int64_t> askedRows() {
        std::set<int64_t> rows;
        for (const auto& cell : asked) rows.insert(cell.first);
        asked.clear();
        return rows;
    }

    // Everything queued handled and the view painted.
    void settle() {
        UpdateWindow(test::handleOf(window));
        UpdateWindow(handle());
        pumpUntil([] { return false; }, std::chrono::milliseconds(0));
    }

    // The middle of a row's cell in the first column, on the screen.
    POINT rowOnScreen(int row) {
        RECT cell{};
        cell.left = LVIR_LABEL;
        SendMessageW(handle(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        POINT middle{cell.left + 10, (cell.top + cell.bottom) / 2};
        ClientToScreen(handle(), &middle);
        return middle;
    }

    std::shared_ptr<TableView> table;
    std::vector<std::pair<int64_t, int64_t>> asked;
    std::vector<Rows> changes;
    Rows activations;
    Rows columnClicks;
    Rows columnResizes;
};

TEST_F(TableViews, ColumnsShowTheirTitleWidthAlignmentAndSortArrow) {
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(shownColumn(handle(), 1), (ShownColumn{"Size", static_cast<int>(scaled(60)), LVCFMT_LEFT, 0}));
    table->columnTitle(1, "Gr\xC3\xB6\xC3\x9F" "e");
    table->columnWidth(1, scaled(75));
    table->columnAlign(1, TextAlign_Right);
    table->columnSortOrder(1, SortOrder_Descending);
    EXPECT_EQ(shownColumn(handle(), 1),
              (ShownColumn{"Gr\xC3\xB6\xC3\x9F" "e", static_cast<int>(scaled(75)), LVCFMT_RIGHT, HDF_SORTDOWN}));
    table->columnSortOrder(1, SortOrder_Ascending);
    table->columnAlign(2, TextAlign_Center);
    EXPECT_EQ(shownColumn(handle(), 1).sortArrow, HDF_SORTUP);
    EXPECT_EQ(shownColumn(handle(), 2).format, LVCFMT_CENTER);
    table->columnSortOrder(1, SortOrder_None);
    EXPECT_EQ(shownColumn(handle(), 1).sortArrow, 0);

    table->removeColumn(0);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->columnTitle(0), "Gr\xC3\xB6\xC3\x9F" "e");
    EXPECT_EQ(shownColumn(handle(), 1).title, "Kind");
    EXPECT_EQ(shownColumn(handle(), 2).title, "(none)");
    EXPECT_EQ(table->addColumn("Last", 0), 2);
    EXPECT_EQ(shownColumn(handle(), 2).title, "Last");
    EXPECT_TRUE(columnResizes.empty()) << "the program's widths are no user's";
}

// Each refused call names what was wrong and leaves the table as it was.
TEST_F(TableViews, BadArgumentsAreRefusedAndChangeNothing) {
    table->rowCount(5);
    struct Case {
        std::function<void()> call;
        std::string error;
    };
    const std::vector<Case> cases = {
        {[&] { table->columnTitle(3, "x"); }, "Column index 3 is out of range: the table has 3 columns."},
        {[&] { table->columnWidth(-1); }, "Column index -1 is out of range: the table has 3 columns."},
        {[&] { table->columnWidth(0, -1); }, "Invalid column width: -1. A width is 0 to 32767 pixels."},
        {[&] { table->addColumn("x", 32768); }, "Invalid column width: 32768. A width is 0 to 32767 pixels."},
        {[&] { table->columnAlign(0, static_cast<TextAlign>(7)); },
         "A column's alignment must be TextAlign_Left, TextAlign_Center or TextAlign_Right."},
        {[&] { table->columnSortOrder(0, static_cast<SortOrder>(-1)); },
         "A column's sort order must be SortOrder_None, SortOrder_Ascending or SortOrder_Descending."},
        {[&] { table->rowCount(-1); }, "Invalid row count: -1. A table has 0 to 100000000 rows."},
        {[&] { table->rowCount(100'000'001); }, "Invalid row count: 100000001. A table has 0 to 100000000 rows."},
        {[&] { table->rowsChanged(0, 5); }, "Row index 5 is out of range: the table has 5 rows."},
        {[&] { table->rowsChanged(3, 1); }, "The last row changed comes before the first."},
        {[&] { table->cellText(5, 0); }, "Row index 5 is out of range: the table has 5 rows."},
        {[&] { table->selectedRow(5); }, "Row index 5 is out of range: the table has 5 rows."},
        {[&] { table->selectedRows({1, 2}); }, "A table with single selection cannot select 2 rows."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(errorOf(row.call), row.error);
        EXPECT_EQ(table->columnCount(), 3);
        EXPECT_EQ(shownColumn(handle(), 0), (ShownColumn{"Name", static_cast<int>(scaled(90)), LVCFMT_LEFT, 0}));
        EXPECT_EQ(table->rowCount(), 5);
        EXPECT_EQ(SendMessageW(handle(), LVM_GETITEMCOUNT, 0, 0), 5);
        EXPECT_TRUE(table->selectedRows().empty());
    }
}

// A million rows: the view asks for the cells it shows and no others, a
// changed row is asked for again alone, and the end shows when scrolled to.
TEST_F(TableViews, AMillionRowsAskOnlyForTheCellsShown) {
    table->rowCount(1'000'000);
    EXPECT_EQ(SendMessageW(handle(), LVM_GETITEMCOUNT, 0, 0), 1'000'000);
    settle();
    ASSERT_TRUE(pumpUntil([&] { return !asked.empty(); }));
    settle();
    auto perPage = SendMessageW(handle(), LVM_GETCOUNTPERPAGE, 0, 0);
    ASSERT_GT(perPage, 0);
    std::set<int64_t> rows = askedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_LE(*rows.rbegin(), perPage) << "only the rows on the page (and one cut by the edge)";

    table->rowsChanged(2, 2);
    settle();
    EXPECT_EQ(askedRows(), std::set<int64_t>{2});

    // Every row changed: the view is told of the rows on the page only (it
    // would invalidate every row of a range one by one).
    {
        SentMessages sent(handle());
        table->rowsChanged(0, 999'999);
        auto redraws = sent.of(LVM_REDRAWITEMS);
        ASSERT_EQ(redraws.size(), 1u);
        EXPECT_EQ(redraws[0].wParam, 0u);
        EXPECT_LE(redraws[0].lParam, perPage);
    }
    settle();
    rows = askedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(*rows.rbegin(), perPage);

    // Selecting touches the rows whose state changes only, never "every
    // row" (-1), which the view goes through row by row.
    {
        SentMessages sent(handle());
        table->selectedRow(500'000);
        table->selectedRow(7);
        table->selectedRow(-1);
        EXPECT_EQ(sent.of(LVM_SETITEMSTATE).size(), 6u) << "select, focus; unselect, select, focus; unselect";
        for (const MSG& change : sent.of(LVM_SETITEMSTATE)) EXPECT_NE(change.wParam, static_cast<WPARAM>(-1));
    }
    EXPECT_TRUE(nativeSelection(handle()).empty());
    settle();
    askedRows();

    SendMessageW(handle(), LVM_ENSUREVISIBLE, 999'999, FALSE);
    settle();
    rows = askedRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(*rows.begin(), 999'999 - perPage);
    EXPECT_EQ(*rows.rbegin(), 999'999);
    EXPECT_EQ(nativeCellText(handle(), 999'999, 1), "999999:1");
    EXPECT_EQ(nativeCellText(handle(), 3, 0), "damson");
    EXPECT_EQ(table->cellText(3, 0), "damson");
}

// A cell shows its text up to a zero byte; a text longer than the view
// takes is cut, not lost beyond the buffer.
TEST_F(TableViews, CellTextsAreShownAsGiven) {
    table->rowCount(3);
    table->cellTextSource([](int64_t row, int64_t) {
        if (row == 0) return std::string("\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
        if (row == 1) return std::string("before\0after", 12);
        return std::string(100'000, 'x');
    });
    EXPECT_EQ(nativeCellText(handle(), 0, 0), "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(nativeCellText(handle(), 1, 2), "before");
    EXPECT_EQ(nativeCellText(handle(), 2, 1), std::string(255, 'x'));
    table->cellTextSource(nullptr);
    EXPECT_EQ(nativeCellText(handle(), 0, 0), "");
    EXPECT_EQ(table->cellText(0, 0), "");
}

// The left and right ends of the dark ink inside a header item's edges, on
// the screen; {-1, -1} for none.
std::pair<int, int> titleInk(HWND header, int index) {
    RECT item{};
    if (!SendMessageW(header, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item))) return {-1, -1};
    InflateRect(&item, -3, -3);
    MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&item), 2);
    test::ScreenPixels pixels(item);
    int left = -1, right = -1;
    for (int x = 0; x < pixels.width(); ++x)
        for (int y = 0; y < pixels.height(); ++y) {
            COLORREF colour = pixels.at(x, y);
            if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 100) {
                if (left < 0) left = x;
                right = x;
            }
        }
    return {left, right};
}

// The width of a text in the header's font.
int textWidth(HWND header, const std::wstring& text) {
    HDC context = GetDC(header);
    HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(header, context);
    return size.cx;
}

// A title shows "&" as written, as every caption does, never as the mark of
// an access key: its ink is as wide as the whole text, "&" included.
TEST_F(TableViews, ScreenAnAmpersandInATitleShowsAsWritten) {
    table->columnTitle(0, "Q&A");       // a title changed
    table->addColumn("&&R", scaled(60));  // and one added
    table->columnTitle(1, "&");
    table->columnTitle(2, "");
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    settle();
    HWND header = headerOf(handle());
    const std::vector<std::pair<int, std::wstring>> titles = {{0, L"Q&A"}, {3, L"&&R"}, {1, L"&"}};
    for (const auto& [index, title] : titles) {
        SCOPED_TRACE(index);
        int wanted = textWidth(header, title);
        int without = textWidth(header, L"&");
        ASSERT_GT(without, 4);
        std::pair<int, int> ink;
        EXPECT_TRUE(pumpUntil([&] {
            ink = titleInk(header, index);
            return ink.first >= 0 && std::abs((ink.second - ink.first + 1) - wanted) <= 3;
        })) << "ink from " << ink.first << " to " << ink.second << ", the text " << wanted << " wide";
    }
}

// The cells of each column the view shows, as the view asks for them when it
// draws: by the column's subitem.
std::vector<std::string> shownCells(HWND view, int row) {
    std::vector<std::string> cells;
    for (int index = 0;; ++index) {
        LVCOLUMNW column{};
        column.mask = LVCF_SUBITEM;
        if (!SendMessageW(view, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column))) return cells;
        cells.push_back(nativeCellText(view, row, column.iSubItem));
    }
}

// Columns removed and added, the first one too: each column the view shows
// has its own cells, under its own title.
TEST_F(TableViews, EachColumnShowsItsOwnCellsAfterOthersComeAndGo) {
    table->rowCount(2);
    table->cellTextSource([&](int64_t row, int64_t column) { return table->columnTitle(column) + std::to_string(row); });
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> cells;  // of row 1, shown left to right
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, {"Name1", "Size1", "Kind1"}},
        {"the middle removed", [&] { table->removeColumn(1); }, {"Name1", "Kind1"}},
        {"one added", [&] { table->addColumn("Last", 40); }, {"Name1", "Kind1", "Last1"}},
        {"another added", [&] { table->addColumn("More", 40); }, {"Name1", "Kind1", "Last1", "More1"}},
        {"the first removed", [&] { table->removeColumn(0); }, {"Kind1", "Last1", "More1"}},
        {"the first removed again", [&] { table->removeColumn(0); }, {"Last1", "More1"}},
        {"the last removed", [&] { table->removeColumn(1); }, {"Last1"}},
        {"one added again", [&] { table->addColumn("Again", 40); }, {"Last1", "Again1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(shownCells(handle(), 1), step.cells);
        ASSERT_EQ(table->columnCount(), static_cast<int64_t>(step.cells.size()));
        for (int index = 0; index < static_cast<int>(step.cells.size()); ++index) {
            EXPECT_EQ(shownColumn(handle(), index).title + "1", step.cells[index]);
            EXPECT_EQ(shownColumn(handle(), index).width, table->columnWidth(index));
        }
    }
}

// The table's only column goes too, and a column added then shows its cells.
TEST_F(TableViews, TheOnlyColumnGoesAndANewOneShowsItsCells) {
    table->rowCount(1);
    for (int64_t column : {2, 1, 0}) table->removeColumn(column);
    EXPECT_EQ(table->columnCount(), 0);
    EXPECT_EQ(shownColumn(handle(), 0).title, "(none)");
    table->addColumn("New", 40);
    EXPECT_EQ(shownCells(handle(), 0), std::vector<std::string>{"apple"});
}

// A column the system refuses to delete is an error, and the table keeps it.
TEST_F(TableViews, AColumnTheSystemKeepsStaysInTheTable) {
    static HWND view = nullptr;
    static decltype(sys::SendMessageW) original = nullptr;
    view = handle();
    original = std::exchange(sys::SendMessageW, [](HWND target, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (target == view && message == LVM_DELETECOLUMN) return FALSE;
        return original(target, message, wParam, lParam);
    });
    std::vector<std::string> errors;
    for (int64_t column : {0, 1, 2}) errors.push_back(errorOf([&] { table->removeColumn(column); }));
    sys::SendMessageW = original;
    EXPECT_EQ(errors, std::vector<std::string>(3, "The system refused to remove the table's column."));
    table->rowCount(1);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(shownCells(handle(), 0), (std::vector<std::string>{"apple", "0:1", "0:2"}));
    EXPECT_EQ(shownColumn(handle(), 0).title, "Name");
}

// A source that changes its table while the view asks it for a cell (inside
// the system's notification) is refused, and the view goes on as it was:
// nothing ends the program, and no paint leaves the view to paint again. The cases run
// in child processes, as they ended the program once.
TEST_F(TableViews, ChangesFromInsideTheCellTextSourceAreRefused) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"fewer rows than the one asked for", [&] { table->rowCount(1); }},
        {"a column removed", [&] { table->removeColumn(2); }},
        {"a column added", [&] { table->addColumn("More", 10); }},
        {"a column's title", [&] { table->columnTitle(1, "Other"); }},
        {"the rows drawn again", [&] { table->rowsChanged(0, 4); }},
        {"another source", [&] { table->cellTextSource(nullptr); }},
        {"a selection", [&] { table->selectedRow(1); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                table->rowCount(5);
                std::vector<std::string> refusals;
                table->cellTextSource([&](int64_t cellRow, int64_t column) {
                    if (cellRow == 2 && column == 0) {
                        try {
                            row.change();
                        } catch (const Exception& error) {
                            refusals.push_back(error.what());
                        }
                    }
                    return "cell " + std::to_string(cellRow);
                });
                pumpUntil([&] {
                    settle();
                    return !refusals.empty();
                });
                // A paint that asked for the row leaves nothing to paint
                // again.
                InvalidateRect(handle(), nullptr, FALSE);
                UpdateWindow(handle());
                bool stillToPaint = GetUpdateRect(handle(), nullptr, FALSE);
                bool asked = !refusals.empty();
                std::fprintf(stderr, "refused: %s\n", asked ? refusals.front().c_str() : "nothing");
                std::fprintf(stderr, "rows %d, columns %d, shown rows %d, still to paint %d, selected %d\n",
                             static_cast<int>(table->rowCount()), static_cast<int>(table->columnCount()),
                             static_cast<int>(SendMessageW(handle(), LVM_GETITEMCOUNT, 0, 0)),
                             static_cast<int>(stillToPaint), static_cast<int>(table->selectedRow()));
                std::fprintf(stderr, "cell shows \"%s\"\n", nativeCellText(handle(), 2, 0).c_str());
                std::fflush(stderr);
                ExitProcess(0);
            },
            testing::ExitedWithCode(0),
            "refused: A table cannot be changed from inside its cell text source.\r?\n"
            "rows 5, columns 3, shown rows 5, still to paint 0, selected -1\r?\n"
            "cell shows \"cell 2\"");
    }
}

// A long cell is converted only as far as the view's buffer takes it: the
// bytes converted for a cell of a million stay near what shows, and the cut
// falls between characters.
TEST_F(TableViews, ALongCellIsConvertedOnlyAsFarAsItShows) {
    static std::vector<int> converted;  // the bytes of each conversion
    static decltype(sys::MultiByteToWideChar) original = nullptr;
    converted.clear();
    table->rowCount(3);
    table->cellTextSource([](int64_t row, int64_t) {
        if (row == 0) return std::string(1'000'000, 'x');
        if (row == 1) {
            std::string text = "a";  // so that the buffer's end falls inside a pair
            while (text.size() < 1'000'000) text += "\xE6\x97\xA5\xF0\x9F\x98\x80";  // 日, then one outside the BMP
            return text;
        }
        return std::string("short");
    });
    original = std::exchange(sys::MultiByteToWideChar,
                             [](UINT page, DWORD flags, LPCCH text, int bytes, LPWSTR units, int size) -> int {
                                 converted.push_back(bytes);
                                 return original(page, flags, text, bytes, units, size);
                             });
    std::string plain = nativeCellText(handle(), 0, 0);
    std::string mixed = nativeCellText(handle(), 1, 1);
    std::string small = nativeCellText(handle(), 2, 2);
    sys::MultiByteToWideChar = original;
    EXPECT_EQ(plain, std::string(255, 'x'));
    std::string pattern = "a";
    while (pattern.size() < mixed.size()) pattern += "\xE6\x97\xA5\xF0\x9F\x98\x80";
    EXPECT_EQ(mixed, pattern.substr(0, mixed.size())) << "whole characters only";
    EXPECT_GE(pUtf8ToUtf16(mixed).size(), 254u);
    EXPECT_EQ(small, "short");
    ASSERT_FALSE(converted.empty());
    for (int bytes : converted) EXPECT_LE(bytes, 4 * 256);
}

TEST_F(TableViews, TheProgramsSelectionIsShownAndRaisesNothing) {
    table->rowCount(20);
    table->selectedRow(4);
    EXPECT_EQ(nativeSelection(handle()), Rows{4});
    EXPECT_EQ(SendMessageW(handle(), LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 4);
    table->multipleSelection(true);
    EXPECT_EQ((GetWindowLongW(handle(), GWL_STYLE) & LVS_SINGLESEL), 0);
    table->selectedRows({9, 2, 9, 15});
    EXPECT_EQ(table->selectedRows(), (Rows{2, 9, 15}));
    EXPECT_EQ(nativeSelection(handle()), (Rows{2, 9, 15}));
    table->rowCount(10);
    EXPECT_EQ(table->selectedRows(), (Rows{2, 9}));
    EXPECT_EQ(nativeSelection(handle()), (Rows{2, 9}));
    table->multipleSelection(false);
    EXPECT_EQ(table->selectedRows(), Rows{2});
    EXPECT_EQ(nativeSelection(handle()), Rows{2});
    EXPECT_NE((GetWindowLongW(handle(), GWL_STYLE) & LVS_SINGLESEL), 0);
    table->selectedRow(-1);
    EXPECT_TRUE(nativeSelection(handle()).empty());
    EXPECT_EQ(table->selectedRow(), -1);
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(changes.empty());
}

TEST_F(TableViews, RealInputClicksSelectAndADoubleClickActivates) {
    table->rowCount(8);
    table->multipleSelection(true);
    focusForRealInput(handle());
    settle();
    clickAt(rowOnScreen(2), 1);
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes, std::vector<Rows>{{2}}) << "one change for the click";
    clickAt(rowOnScreen(4), 1, {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }));
    EXPECT_EQ(changes.back(), (Rows{2, 4}));
    EXPECT_EQ(nativeSelection(handle()), (Rows{2, 4}));

    changes.clear();
    POINT third = rowOnScreen(3);
    ASSERT_EQ(WindowFromPoint(third), handle()) << "the row is not in sight";
    clickAt(third, 2);
    ASSERT_TRUE(pumpUntil([&] { return !activations.empty(); }));
    EXPECT_EQ(activations, Rows{3});
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.back(), Rows{3});
    EXPECT_EQ(table->selectedRows(), Rows{3});
}

// As many rows as fit, at their height, in the view's 32-bit pixels (with
// room for a page below the last): the last of them answers a click; one
// more is refused.
TEST_F(TableViews, RealInputTheMostRowsThatFitAnswerClicks) {
    table->fontSize(table->fontSize() * 2);  // rows 24 pixels high or more
    table->rowCount(1);
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    int64_t height = row.bottom - row.top;
    ASSERT_GE(height, 24);
    int64_t most = (2'147'483'648 - 32'768) / height;
    ASSERT_LT(most, TableView::maximumRows);
    EXPECT_EQ(errorOf([&] { table->rowCount(most + 1); }),
              "Invalid row count: " + std::to_string(most + 1) + ". A table of rows " + std::to_string(height) +
                  " pixels high has 0 to " + std::to_string(most) + " rows.");
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(SendMessageW(handle(), LVM_GETITEMCOUNT, 0, 0), 1);

    table->rowCount(most);
    focusForRealInput(handle());
    SendMessageW(handle(), LVM_ENSUREVISIBLE, most - 1, FALSE);
    settle();
    clickAt(rowOnScreen(static_cast<int>(most - 1)), 1);
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.back(), Rows{most - 1});
    EXPECT_EQ(nativeSelection(handle()), Rows{most - 1});
}

// The work follows what the user did, not the table's size: reading the
// selection stops at the last selected row (the view would look through
// every row after it), and a typed letter that matches nothing asks for at
// most typedSearchRows rows, of ten million.
TEST_F(TableViews, RealInputSelectionReadsAndTypedSearchesStopEarly) {
    int64_t firstCells = 0;
    table->cellTextSource([&](int64_t row, int64_t column) {
        if (column == 0) ++firstCells;
        return "row " + std::to_string(row);
    });
    table->rowCount(10'000'000);
    table->multipleSelection(true);
    focusForRealInput(handle());
    settle();
    {
        SentMessages sent(handle());
        clickAt(rowOnScreen(2), 1);
        ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
        clickAt(rowOnScreen(4), 1, {VK_CONTROL});
        ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }));
        EXPECT_EQ(changes.back(), (Rows{2, 4}));
        for (const auto& [message, answer] : sent.answered(LVM_GETNEXTITEM))
            if (message.lParam & LVNI_SELECTED)
                EXPECT_GE(answer, 0) << "a walk past the last selected row, from row " << message.wParam;
    }
    settle();
    firstCells = 0;
    test::typeKeys({{'Z', 0x2C}});
    test::typeKeys({{VK_DOWN, 0x50, true}});
    ASSERT_TRUE(pumpUntil([&] { return changes.back() == Rows{5}; }));
    EXPECT_GT(firstCells, 0) << "the key was looked for";
    EXPECT_LE(firstCells, 2 * TableView::typedSearchRows + 1000);
}

// Shift+End selects a hundred thousand rows as one range: the table reads
// it, and shows the program's selection after it, in a few calls to the
// view, not in one a row.
TEST_F(TableViews, RealInputARangeOfRowsIsReadAndReplacedInAFewCalls) {
    using namespace std::chrono_literals;
    table->rowCount(100'000);
    table->multipleSelection(true);
    focusForRealInput(handle());
    settle();
    clickAt(rowOnScreen(2), 1);
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    {
        SentMessages sent(handle());
        test::typeWithShift({VK_END, 0x4F, true});
        ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }, 120s));
        EXPECT_LE(sent.of(LVM_GETNEXTITEM).size() + sent.of(LVM_GETITEMSTATE).size(), 2u);
    }
    ASSERT_EQ(changes.back().size(), 99'998u);
    EXPECT_EQ(changes.back().front(), 2);
    EXPECT_EQ(changes.back().back(), 99'999);
    EXPECT_EQ(table->selectedRows(), changes.back());

    struct Step {
        const char* name;
        Rows rows;
        size_t mostStateChanges;
    };
    Rows range(1000);
    for (size_t index = 0; index < range.size(); ++index) range[index] = 10 + static_cast<int64_t>(index);
    const std::vector<Step> steps = {
        {"one row for the range", {5}, 3},             // unselect every row; select, focus
        {"a range for the row", range, 1000 + 2},      // unselect, select each, focus
        {"two rows of the range kept", {10, 500}, 4},  // unselect every row; select both, focus
        {"one of them dropped", {500}, 2},             // unselect, focus
        {"none", {}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        SentMessages sent(handle());
        table->selectedRows(step.rows);
        EXPECT_LE(sent.of(LVM_SETITEMSTATE).size(), step.mostStateChanges);
        EXPECT_TRUE(sent.of(LVM_GETNEXTITEM).empty()) << "no row read one by one";
        EXPECT_EQ(SendMessageW(handle(), LVM_GETSELECTEDCOUNT, 0, 0), static_cast<LRESULT>(step.rows.size()));
        EXPECT_EQ(nativeSelection(handle()), step.rows);
        EXPECT_EQ(table->selectedRows(), step.rows);
    }
    EXPECT_EQ(changes.size(), 2u) << "the program's selections raise nothing";
}

// Return activates the selected row instead of clicking the default button;
// a typed letter finds the row whose first cell begins with it.
TEST_F(TableViews, RealInputReturnActivatesAndTypingFindsARow) {
    int clicks = 0;
    after->onClick([&](ClickEvent&) { ++clicks; });
    window->defaultButton(after);
    table->rowCount(8);
    table->selectedRow(1);
    focusForRealInput(handle());
    test::typeKeys({test::keyReturn});
    ASSERT_TRUE(pumpUntil([&] { return !activations.empty(); }));
    EXPECT_EQ(activations, Rows{1});
    EXPECT_EQ(clicks, 0);

    test::typeKeys({{'G', 0x22}});
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.back(), Rows{6}) << "grape";
    EXPECT_EQ(table->findRow("D", 0), 3);
    EXPECT_EQ(table->findRow("a", 5), 0) << "from the start again";
    EXPECT_EQ(table->findRow("zz", 0), -1);

    test::typeKeys({{VK_DOWN, 0x50, true}});
    ASSERT_TRUE(pumpUntil([&] { return changes.back() == Rows{7}; }));
}

// A click on a column's title is reported, for the program to sort; a drag
// of its edge changes its width, which the table then reports.
TEST_F(TableViews, RealInputTitleClicksAndColumnDrags) {
    table->rowCount(3);
    focusForRealInput(handle());
    settle();
    HWND header = headerOf(handle());
    RECT title{};
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title)));
    POINT middle{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
    ClientToScreen(header, &middle);
    ASSERT_EQ(WindowFromPoint(middle), header) << "another window is in the way";
    clickAt(middle, 1);
    ASSERT_TRUE(pumpUntil([&] { return !columnClicks.empty(); }));
    EXPECT_EQ(columnClicks, Rows{1});

    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&title)));
    POINT edge{title.right - 1, (title.top + title.bottom) / 2};
    ClientToScreen(header, &edge);
    int64_t before = table->columnWidth(0);
    test::xdotool({"mousemove", std::to_string(edge.x), std::to_string(edge.y), "mousedown", "1", "mousemove",
                   std::to_string(edge.x + 15), std::to_string(edge.y), "mousemove", std::to_string(edge.x + 30),
                   std::to_string(edge.y), "mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return table->columnWidth(0) >= before + 25; }));
    EXPECT_EQ(table->columnWidth(0), SendMessageW(handle(), LVM_GETCOLUMNWIDTH, 0, 0));
    ASSERT_FALSE(columnResizes.empty());
    EXPECT_EQ(columnResizes.back(), 0);
    EXPECT_EQ(columnClicks, Rows{1}) << "a drag is no click";
}

// Tab comes to the view and leaves it in the column's order; the view
// reports the focus coming and going, as every control does.
TEST_F(TableViews, RealInputTabReachesItInChildOrder) {
    std::vector<std::string> focus;
    table->onFocusIn([&](FocusEvent&) { focus.push_back("in"); });
    table->onFocusOut([&](FocusEvent&) { focus.push_back("out"); });
    table->rowCount(3);
    focusForRealInput(test::handleOf(before));
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != test::handleOf(before); }));
    EXPECT_EQ(GetFocus(), handle());
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handle(); }));
    EXPECT_EQ(GetFocus(), test::handleOf(after));
    EXPECT_EQ(focus, (std::vector<std::string>{"in", "out"}));
}

// Wide enough for the columns and the scroll bar, high enough for the titles
// and five rows; a wider column widens it.
TEST_F(TableViews, TheNaturalSizeHoldsTheColumnsAndFiveRows) {
    table->rowCount(1);
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    RECT header{};
    GetWindowRect(headerOf(handle()), &header);
    int64_t border = 2 * GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(table->naturalWidth(), scaled(90) + scaled(60) + scaled(70) + GetSystemMetrics(SM_CXVSCROLL) + border);
    EXPECT_EQ(table->naturalHeight(), (header.bottom - header.top) + 5 * (row.bottom - row.top) + border);
    int64_t width = table->naturalWidth();
    table->columnWidth(2, scaled(170));
    EXPECT_EQ(table->naturalWidth(), width + scaled(100));
    ASSERT_TRUE(pumpUntil([&] { return table->width() == width + scaled(100); }));
}

// The wheel turned over the table, wherever the message arrives, scrolls
// its rows rather than the column around it.
TEST_F(TableViews, TheWheelScrollsTheRows) {
    table->rowCount(100);
    settle();
    RECT shown{};
    GetWindowRect(handle(), &shown);
    LPARAM point = MAKELPARAM((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    SendMessageW(test::handleOf(window), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), point);
    EXPECT_TRUE(pumpUntil([&] { return SendMessageW(handle(), LVM_GETTOPINDEX, 0, 0) > 0; }));
}

// The control's font reaches the view, and its rows grow with it.
TEST_F(TableViews, TheFontReachesTheViewAndItsRows) {
    int64_t height = table->naturalHeight();
    table->fontSize(table->fontSize() * 2);
    auto font = reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0));
    EXPECT_EQ(font, test::peerOf(table).fFont.get());
    EXPECT_GT(table->naturalHeight(), height + 5 * 5);
    // Without rows the height of a row is worked out as the view lays one
    // out.
    int64_t empty = table->naturalHeight();
    table->rowCount(1);
    EXPECT_EQ(table->naturalHeight(), empty);
}

TEST_F(TableViews, TheViewPaintsInTheTablesColours) {
    table->backgroundColor(rgb(250, 240, 200));
    table->textColor(rgb(120, 0, 0));
    EXPECT_EQ(SendMessageW(handle(), LVM_GETBKCOLOR, 0, 0), RGB(250, 240, 200));
    EXPECT_EQ(SendMessageW(handle(), LVM_GETTEXTBKCOLOR, 0, 0), RGB(250, 240, 200));
    EXPECT_EQ(SendMessageW(handle(), LVM_GETTEXTCOLOR, 0, 0), RGB(120, 0, 0));
}

}  // namespace
}  // namespace orvo

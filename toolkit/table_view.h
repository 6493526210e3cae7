// A table: rows of cells under titled columns. The rows are the program's:
// the view asks for a cell's text when it shows the cell, so a table of a
// million rows costs what the rows on screen cost. The user selects rows
// (one, or several with multiple selection), activates one with a
// double-click or Return, clicks a column's title (the program sorts) and
// drags a column's edge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control.h"
#include "label.h"
#include "types.h"

namespace orvo {

// The arrow a column's title shows: the rows are sorted by it.
enum SortOrder { SortOrder_None, SortOrder_Ascending, SortOrder_Descending };

// The column whose title was clicked, or whose width the user changed.
struct ColumnEvent : ControlEvent {
    int64_t column = -1;
};

using ColumnHandler = EventSlot<ColumnEvent>::Handler;

// What a table asks of its native side beyond what any control's peer does.
class TableViewPeer {
public:
    virtual ~TableViewPeer() = default;
    // The column at index (TableView::fColumns) was added, or changed.
    virtual void insertColumn(int64_t index) = 0;
    virtual void showColumn(int64_t index) = 0;
    virtual void removeColumn(int64_t index) = 0;
    virtual void showRowCount() = 0;
    // The rows first to last (inclusive) are drawn again where they show.
    virtual void redrawRows(int64_t first, int64_t last) = 0;
    // The selection changed (TableView::fSelectedRows).
    virtual void showSelection() = 0;
    virtual void showMultipleSelection() = 0;
    // The height of the column titles and of one row, in the control's font.
    virtual int64_t headerHeight() = 0;
    virtual int64_t rowHeight() = 0;
    // The border, both sides together, and the vertical scroll bar's width.
    virtual int64_t borderSize() = 0;
    virtual int64_t scrollBarWidth() = 0;
    // The row with the focus rectangle; -1 for none.
    virtual int64_t focusedRow() = 0;
};

class TableView : public Control {
public:
    struct Column {
        std::string title;
        int64_t width = 0;
        TextAlign align = TextAlign_Left;
        SortOrder sortOrder = SortOrder_None;
    };
    using CellTextSource = std::function<std::string(int64_t row, int64_t column)>;

    // Auto-sized in both directions, at least 20 x 20 (scaled), no columns,
    // no rows, in the system's field colour.
    void init();

    // Every operation taking a column or row index raises for one out of
    // range and then changes nothing.
    // Appends a column; returns its index.
    virtual int64_t addColumn(const std::string& title, int64_t width);
    virtual void removeColumn(int64_t column);
    virtual int64_t columnCount();
    virtual std::string columnTitle(int64_t column);
    virtual void columnTitle(int64_t column, const std::string& title);
    // In pixels, 0 to 32,767; the user may change it (onColumnResize).
    virtual int64_t columnWidth(int64_t column);
    virtual void columnWidth(int64_t column, int64_t width);
    // The first column's text is always on its left (the system's rule).
    virtual TextAlign columnAlign(int64_t column);
    virtual void columnAlign(int64_t column, TextAlign align);
    virtual SortOrder columnSortOrder(int64_t column);
    virtual void columnSortOrder(int64_t column, SortOrder order);

    // Where the cells' texts come from: asked for each cell as it shows.
    // Without one every cell is empty. While the source runs, every
    // operation that changes the table raises and changes nothing.
    virtual void cellTextSource(CellTextSource source);
    // The text the source gives; empty without a source.
    virtual std::string cellText(int64_t row, int64_t column);
    // 0 to 100,000,000 rows, and no more than fit in maximumPixels at the
    // height of a row in the control's font. Fewer rows drop the selected rows past the end.
    virtual int64_t rowCount();
    virtual void rowCount(int64_t count);
    // The program's data for these rows changed: they are drawn again,
    // where they show.
    virtual void rowsChanged(int64_t first, int64_t last);

    virtual bool multipleSelection();
    // Leaving multiple selection keeps only the first selected row.
    virtual void multipleSelection(bool value);
    // -1 when no row is selected; with several selected the first.
    virtual int64_t selectedRow();
    // -1 selects nothing; any other row is then the only one selected.
    virtual void selectedRow(int64_t row);
    // Ascending, without repeats.
    virtual std::vector<int64_t> selectedRows();
    // Selects exactly these, in any order; repeats count once. With single
    // selection more than one raises. Raises no onSelectionChange.
    virtual void selectedRows(const std::vector<int64_t>& rows);

    // The first row from start on (and then from the first row) whose first
    // column's text begins with prefix, letters compared without case; -1
    // for none. The keys typed into the view find rows so, among the
    // typedSearchRows rows from the focused one on: a key that matches
    // nothing costs what those rows cost, not what the whole table costs.
    virtual int64_t findRow(const std::string& prefix, int64_t start);
    // The same among the first rows rows from start on (wrapping).
    int64_t findRowWithin(const std::string& prefix, int64_t start, int64_t rows);

    // The columns' widths, the scroll bar and the border wide; the titles
    // and naturalRows rows high.
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    void initStyle() override;
    // Return (or Enter) that no onKeyDown handler took activates the row
    // with the focus rectangle if selected, else the first selected.
    void handleKeyDownEvent(KeyboardEvent& event) override;
    const char* systemDrawnKind() override { return "TableView"; }

    // Raised for the user's changes only, never for the program's.
    EventSlot<SelectionChangeEvent> onSelectionChange;
    // A row double-clicked, or Return on the selected row: index is the row.
    EventSlot<ActivateEvent> onActivate;
    EventSlot<ColumnEvent> onColumnClick;
    // The user changed a column's width; columnWidth gives the new one.
    EventSlot<ColumnEvent> onColumnResize;

    // What the native view reports of the user.
    void selectionChangedByUser(std::vector<int64_t> selected);
    void rowActivatedByUser(int64_t row);
    void columnClickedByUser(int64_t column);
    void columnResizedByUser(int64_t column, int64_t width);

    static constexpr int64_t naturalRows = 5;
    static constexpr int64_t typedSearchRows = 100'000;
    static constexpr int64_t maximumRows = 100'000'000;
    // The rows' heights together, in pixels, at most: the view places its
    // rows and the points on its page (up to 32,768 pixels below the top
    // row) in signed 32-bit numbers.
    static constexpr int64_t maximumPixels = 2'147'483'648 - 32'768;

    std::vector<Column> fColumns;
    int64_t fRowCount = 0;
    CellTextSource fCellTextSource;
    bool fMultipleSelection = false;
    // Ascending, without repeats; at most one with single selection.
    std::vector<int64_t> fSelectedRows;

private:
    TableViewPeer& tableViewPeer();
    void checkColumn(int64_t column);
    void checkRow(int64_t row);
    std::string askSource(int64_t row, int64_t column);
    void refuseChangeFromSource();

    int fSourceDepth = 0;  // how many calls of the source are running
};

std::shared_ptr<TableView> newTableView();

}  // namespace orvo

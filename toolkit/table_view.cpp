/*
 * Holds a table's columns, row count and selection, but no cell texts: those come from the
 * program's source each time one is needed, through askSource. Methods that change the table first
 * refuse to run inside that source, then check their arguments, update the fields and have the
 * peer show the result. The ByUser methods go the other way: they take over what the user did on
 * the native side, without calling the peer back, and raise the event. fSelectedRows is kept in
 * rising order without repeats, which several methods depend on.
 */
#include "table_view.h"

#include <algorithm>

#include "app.h"
#include "caption.h"
#include "scope_count.h"

namespace orvo {

namespace {

// Letters compared without case: ASCII's; any other character as it is.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes outside A to Z must match exactly, and an empty prefix matches any text.
bool beginsWith(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (folded(text[i]) != folded(prefix[i])) return false;
    return true;
}

void checkWidth(int64_t width) {
    if (width < 0 || width > 32767)
        raiseError("Invalid column width: " + std::to_string(width) + ". A width is 0 to 32767 pixels.");
}

}  // namespace

TableViewPeer& TableView::tableViewPeer() { return dynamic_cast<TableViewPeer&>(peer()); }

void TableView::init() {
    Control::init();
    autoSizeWithMinimum(*this, 20);
}

void TableView::initStyle() {
    Control::initStyle();
    useFieldColours();
}

int64_t TableView::addColumn(const std::string& title, int64_t width) {
    refuseChangeFromSource();
    peer().requireNative();
    checkWidth(width);
    fColumns.push_back(Column{title, width});
    // The column is in fColumns before the peer is called, and taken out again if the peer throws,
    // so both sides have the same columns.
    try {
        tableViewPeer().insertColumn(columnCount() - 1);
    } catch (...) {
        fColumns.pop_back();
        throw;
    }
    wantedSizeChanged();
    return columnCount() - 1;
}

void TableView::removeColumn(int64_t column) {
    refuseChangeFromSource();
    peer().requireNative();
    checkColumn(column);
    // The peer goes first here, the reverse of addColumn: if it throws, fColumns is still whole.
    tableViewPeer().removeColumn(column);
    fColumns.erase(fColumns.begin() + column);
    wantedSizeChanged();
}

int64_t TableView::columnCount() { return static_cast<int64_t>(fColumns.size()); }

std::string TableView::columnTitle(int64_t column) {
    checkColumn(column);
    return fColumns[static_cast<size_t>(column)].title;
}

void TableView::columnTitle(int64_t column, const std::string& title) {
    refuseChangeFromSource();
    peer().requireNative();
    checkColumn(column);
    fColumns[static_cast<size_t>(column)].title = title;
    // No wantedSizeChanged, as naturalWidth counts the columns' widths and not their titles.
    tableViewPeer().showColumn(column);
}

int64_t TableView::columnWidth(int64_t column) {
    checkColumn(column);
    return fColumns[static_cast<size_t>(column)].width;
}

void TableView::columnWidth(int64_t column, int64_t width) {
    refuseChangeFromSource();
    peer().requireNative();
    checkColumn(column);
    checkWidth(width);
    fColumns[static_cast<size_t>(column)].width = width;
    tableViewPeer().showColumn(column);
    wantedSizeChanged();
}

TextAlign TableView::columnAlign(int64_t column) {
    checkColumn(column);
    return fColumns[static_cast<size_t>(column)].align;
}

void TableView::columnAlign(int64_t column, TextAlign align) {
    refuseChangeFromSource();
    peer().requireNative();
    checkColumn(column);
    if (align != TextAlign_Left && align != TextAlign_Center && align != TextAlign_Right)
        raiseError("A column's alignment must be TextAlign_Left, TextAlign_Center or TextAlign_Right.");
    fColumns[static_cast<size_t>(column)].align = align;
    tableViewPeer().showColumn(column);
}

SortOrder TableView::columnSortOrder(int64_t column) {
    checkColumn(column);
    return fColumns[static_cast<size_t>(column)].sortOrder;
}

void TableView::columnSortOrder(int64_t column, SortOrder order) {
    refuseChangeFromSource();
    peer().requireNative();
    checkColumn(column);
    if (order != SortOrder_None && order != SortOrder_Ascending && order != SortOrder_Descending)
        raiseError("A column's sort order must be SortOrder_None, SortOrder_Ascending or SortOrder_Descending.");
    // Only the column's mark changes. No row is moved, and an order set on another column stays,
    // so the program sorts its data and clears the old mark itself.
    fColumns[static_cast<size_t>(column)].sortOrder = order;
    tableViewPeer().showColumn(column);
}

void TableView::cellTextSource(CellTextSource source) {
    refuseChangeFromSource();
    peer().requireNative();
    fCellTextSource = std::move(source);
    // Without rows the range would be 0 to -1, so nothing is redrawn.
    if (fRowCount > 0) tableViewPeer().redrawRows(0, fRowCount - 1);
}

std::string TableView::cellText(int64_t row, int64_t column) {
    checkRow(row);
    checkColumn(column);
    return askSource(row, column);
}

// Without a source each cell is empty. The depth is a count, not a flag, because calls nest: when
// an inner cellText returns, the count goes from 2 to 1 and changes are still refused until the
// outer call ends.
std::string TableView::askSource(int64_t row, int64_t column) {
    if (!fCellTextSource) return {};
    // The source may be asked again from inside itself, through cellText.
    ScopeCount running(fSourceDepth);
    return fCellTextSource(row, column);
}

// The source runs while the view asks for a cell (inside the system's
// notification) or for the row typed keys find: a table changed then would
// change under the view's feet (its row count while it draws a row past
// the new end; its columns; a redraw from each drawing, without end), and a
// new source would replace the one running.
void TableView::refuseChangeFromSource() {
    if (fSourceDepth > 0) raiseError("A table cannot be changed from inside its cell text source.");
}

int64_t TableView::rowCount() { return fRowCount; }

void TableView::rowCount(int64_t count) {
    refuseChangeFromSource();
    peer().requireNative();
    if (count < 0 || count > maximumRows)
        raiseError("Invalid row count: " + std::to_string(count) + ". A table has 0 to 100000000 rows.");
    // The view places its rows, and finds the row under a click, in 32-bit
    // pixels: past maximumPixels the rows at the end answer no click
    // (90,000,000 rows 24 pixels high did not).
    int64_t height = std::max<int64_t>(tableViewPeer().rowHeight(), 1);
    // Dividing gives the most whole rows that fit, and the height was raised to at least 1, so it
    // never divides by 0. In the case above, 90,000,000 rows of 24 pixels make 2,160,000,000, more
    // than the 2,147,483,647 a signed 32-bit number holds.
    if (count > maximumPixels / height)
        raiseError("Invalid row count: " + std::to_string(count) + ". A table of rows " + std::to_string(height) +
                   " pixels high has 0 to " + std::to_string(maximumPixels / height) + " rows.");
    // The new count is in place while the peer shows it; if that throws, the old one returns and
    // the selection has not been touched.
    int64_t previous = std::exchange(fRowCount, count);
    try {
        tableViewPeer().showRowCount();
    } catch (...) {
        fRowCount = previous;
        throw;
    }
    // Selected rows past the new end are dropped without an event: {2, 5, 9} with 6 rows becomes
    // {2, 5}. The order of the others is kept.
    if (std::erase_if(fSelectedRows, [&](int64_t row) { return row >= count; }) > 0) tableViewPeer().showSelection();
    // The height of a row is read from the first row while there is one.
    if ((previous == 0) != (count == 0)) wantedSizeChanged();
}

void TableView::rowsChanged(int64_t first, int64_t last) {
    refuseChangeFromSource();
    peer().requireNative();
    // Both ends are included, so first and last may be the same row; in an empty table any row is
    // refused.
    checkRow(first);
    checkRow(last);
    if (last < first) raiseError("The last row changed comes before the first.");
    tableViewPeer().redrawRows(first, last);
}

bool TableView::multipleSelection() { return fMultipleSelection; }

void TableView::multipleSelection(bool value) {
    refuseChangeFromSource();
    peer().requireNative();
    fMultipleSelection = value;
    // The first row in the list stays, which is the lowest: {3, 7, 9} becomes {3}. No selection
    // event is raised.
    if (!value && fSelectedRows.size() > 1) fSelectedRows.erase(fSelectedRows.begin() + 1, fSelectedRows.end());
    tableViewPeer().showMultipleSelection();
}

int64_t TableView::selectedRow() { return fSelectedRows.empty() ? -1 : fSelectedRows.front(); }

void TableView::selectedRow(int64_t row) {
    // -1 clears the selection, matching what the getter returns for none; any other value goes
    // through the checks of selectedRows.
    if (row == -1) {
        selectedRows({});
    } else {
        selectedRows({row});
    }
}

std::vector<int64_t> TableView::selectedRows() { return fSelectedRows; }

void TableView::selectedRows(const std::vector<int64_t>& rows) {
    refuseChangeFromSource();
    peer().requireNative();
    // All rows are checked before anything changes, so one bad row leaves the old selection as it
    // was.
    for (int64_t row : rows) checkRow(row);
    std::vector<int64_t> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // Repeats go before the count is tested: {7, 3, 7} becomes {3, 7}, and {4, 4} is one row,
    // which a table with single selection accepts.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() > 1 && !fMultipleSelection)
        raiseError("A table with single selection cannot select " + std::to_string(sorted.size()) + " rows.");
    fSelectedRows = std::move(sorted);
    tableViewPeer().showSelection();
}

int64_t TableView::findRow(const std::string& prefix, int64_t start) { return findRowWithin(prefix, start, fRowCount); }

int64_t TableView::findRowWithin(const std::string& prefix, int64_t start, int64_t rows) {
    // Must come before the clamp, whose upper bound would be -1 in an empty table.
    if (fRowCount == 0 || columnCount() == 0 || !fCellTextSource) return -1;
    start = std::clamp<int64_t>(start, 0, fRowCount - 1);
    rows = std::min(rows, fRowCount);
    for (int64_t offset = 0; offset < rows; ++offset) {
        // Goes round past the end: with 5 rows and start 3 the order is 3, 4, 0, 1, 2, and a limit
        // of 2 stops after row 4. The limit matters because each row tried costs a call to the
        // source. The row count cannot change meanwhile, as the source may not set it.
        int64_t row = (start + offset) % fRowCount;
        if (beginsWith(askSource(row, 0), prefix)) return row;
    }
    return -1;
}

int64_t TableView::naturalWidth() {
    int64_t columns = 0;
    for (const auto& column : fColumns) columns += column.width;
    return columns + tableViewPeer().scrollBarWidth() + tableViewPeer().borderSize();
}

int64_t TableView::naturalHeight() {
    TableViewPeer& view = tableViewPeer();
    // Room for a fixed number of rows, whatever the table's row count is.
    return view.headerHeight() + naturalRows * view.rowHeight() + view.borderSize();
}

void TableView::handleKeyDownEvent(KeyboardEvent& event) {
    // The base class goes first; an event it leaves marked as handled activates no row.
    Control::handleKeyDownEvent(event);
    if (event.handled || (event.key != Key_Return && event.key != Key_NumpadEnter)) return;
    int64_t focused = tableViewPeer().focusedRow();
    // The focused row counts only if it is selected; otherwise the first selected row is taken.
    // With {2, 5} selected, focus on 5 activates 5, and focus on 8 activates 2. The binary search
    // needs the selection in rising order.
    int64_t row = std::binary_search(fSelectedRows.begin(), fSelectedRows.end(), focused) ? focused : selectedRow();
    // With nothing selected the key stays unhandled.
    if (row < 0) return;
    event.handled = true;
    ActivateEvent activate{shared_from_this(), row};
    onActivate.raise(activate);
}

void TableView::selectionChangedByUser(std::vector<int64_t> selected) {
    // The rows must come in rising order without repeats, as they are stored as given and later
    // searched by halves. An unchanged selection raises no event.
    if (selected == fSelectedRows) return;
    fSelectedRows = std::move(selected);
    SelectionChangeEvent event{shared_from_this()};
    onSelectionChange.raise(event);
}

void TableView::rowActivatedByUser(int64_t row) {
    // An index that does not fit is ignored here, not raised as an error as for a call from the
    // program.
    if (row < 0 || row >= fRowCount) return;
    ActivateEvent event{shared_from_this(), row};
    onActivate.raise(event);
}

void TableView::columnClickedByUser(int64_t column) {
    if (column < 0 || column >= columnCount()) return;
    ColumnEvent event{shared_from_this(), column};
    onColumnClick.raise(event);
}

void TableView::columnResizedByUser(int64_t column, int64_t width) {
    if (column < 0 || column >= columnCount()) return;
    auto& shown = fColumns[static_cast<size_t>(column)];
    // A report of the width already held ends here, without a new layout or an event.
    if (shown.width == width) return;
    // Stored before the event is raised, so a handler reads the new width from columnWidth.
    shown.width = width;
    wantedSizeChanged();
    ColumnEvent event{shared_from_this(), column};
    onColumnResize.raise(event);
}

void TableView::checkColumn(int64_t column) {
    if (column < 0 || column >= columnCount())
        raiseError("Column index " + std::to_string(column) + " is out of range: the table has " +
                   std::to_string(columnCount()) + " columns.");
}

void TableView::checkRow(int64_t row) {
    if (row < 0 || row >= fRowCount)
        raiseError("Row index " + std::to_string(row) + " is out of range: the table has " +
                   std::to_string(fRowCount) + " rows.");
}

}  // namespace orvo

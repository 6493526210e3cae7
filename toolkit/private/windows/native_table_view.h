// The native side of a table: the system's list view in report mode (a tab
// stop) with owner data, subclassed so that it takes part in the toolkit's
// input handling. The view holds no text: it asks for each cell it shows
// (LVN_GETDISPINFO) and for the row the keys typed find (LVN_ODFINDITEM),
// and keeps the selection; the notifications reach this peer through the
// parent, but for the column titles' (HDN_ITEMCHANGED), which the header
// sends to the view itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native_peer.h"
#include "row_ranges.h"
#include "table_view.h"

namespace orvo {

class TableViewWindowPeer : public NativePeer, public TableViewPeer {
public:
    explicit TableViewWindowPeer(TableView& table);

    void insertColumn(int64_t index) override;
    void showColumn(int64_t index) override;
    void removeColumn(int64_t index) override;
    void showRowCount() override;
    void redrawRows(int64_t first, int64_t last) override;
    void showSelection() override;
    // LVS_SINGLESEL is a style the view takes at any time.
    void showMultipleSelection() override;
    int64_t headerHeight() override;
    int64_t rowHeight() override;
    int64_t borderSize() override;
    int64_t scrollBarWidth() override;
    int64_t focusedRow() override;
    // The colours go to the view, which paints its own background.
    void redraw() override;
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;
    // A column's width the user dragged (HDN_ITEMCHANGED from the header).
    void columnWidthChanged(int64_t column);
    // The header is a window of its own, which the system leaves enabled
    // in a disabled view.
    std::vector<HWND> innerWindows() override;

private:
    TableView& table() const { return static_cast<TableView&>(control()); }
    // The rows the view shows selected, ascending.
    std::vector<int64_t> nativeSelection();
    const RowRanges& nativeRanges();
    void showCellText(std::string_view text, wchar_t* buffer, size_t size);
    void selectedStateChanged(int64_t first, int64_t last, UINT oldState, UINT newState);
    // The user's changes come as several notifications (the old row
    // deselected, the new one selected): the selection is read once, when
    // they are over.
    void readSelectionWhenIdle();
    void showColumnAs(int64_t index, const TableView::Column& shown);
    int64_t columnOfSubItem(int subItem) const;

    bool fShowingSelection = false;
    bool fShowingColumn = false;
    // The rows selected, as the view's notifications told; checked against
    // the view's count before use.
    RowRanges fSelected;
    bool fSelectionReadQueued = false;
    std::wstring fCellText;  // the text the view was last given
    std::vector<int> fSubItems;  // the view's subitem of each column, in order
    int fNextSubItem = 1;        // one no column has had
};

// The toolkit's input handling for the table, then the system's.
LRESULT CALLBACK pTableViewWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

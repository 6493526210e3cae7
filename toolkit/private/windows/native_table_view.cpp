#include "native_table_view.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "app.h"
#include "common_control_classes.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_colors.h"
#include "native_subclass.h"
#include "native_window.h"
#include "platform.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "window_procedures.h"

namespace orvo {

namespace {

int columnFormat(TextAlign align) {
    return align == TextAlign_Center ? LVCFMT_CENTER : align == TextAlign_Right ? LVCFMT_RIGHT : LVCFMT_LEFT;
}

// The arrow in the column's title: a format of the header's items, which the
// common controls of version 6 draw (version 5 shows none).
void showSortOrder(HWND view, int64_t index, SortOrder order) {
    auto header = reinterpret_cast<HWND>(pSendMessage(view, LVM_GETHEADER, 0, 0));
    if (!header) return;
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The item's present format is read first, so that its alignment and other flags survive the
    // write below. Both arrows are then cleared, so an order that is neither ascending nor
    // descending leaves none.
    if (!pSendMessage(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (order == SortOrder_Ascending) item.fmt |= HDF_SORTUP;
    if (order == SortOrder_Descending) item.fmt |= HDF_SORTDOWN;
    pSendMessage(header, HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// A title shows "&" as written, as every caption does: the header reads a
// single "&" as the mark of an access key (it draws the next letter
// underlined), so each goes to it doubled.
std::wstring headerTitle(const std::string& title) { return pUtf8ToUtf16(pLiteralAmpersands(title)); }

// Sets the view's item state for one row, or every row (-1).
void setRowState(HWND view, int64_t row, UINT state, UINT mask) {
    // The view changes just the bits in the mask: state 0 with mask LVIS_SELECTED deselects a row
    // and leaves its focus alone.
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    pSendMessage(view, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

std::shared_ptr<TableView> newTableView() {
    auto table = makeGuiThreadOwned<TableView>();
    table->fPeer = std::make_shared<TableViewWindowPeer>(*table);
    table->init();
    return table;
}

TableViewWindowPeer::TableViewWindowPeer(TableView& table) : NativePeer(table, &pTableViewWndProc) {
    pRegisterCommonControlClasses(ICC_LISTVIEW_CLASSES);
    // LVS_OWNERDATA is what makes the view ask for its texts instead of storing them. It starts
    // with LVS_SINGLESEL, which showMultipleSelection takes off or puts back.
    HWND handle = makeWindow("SysListView32",
                             WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                             WS_EX_CLIENTEDGE);
    pSendMessage(handle, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

// A cell is asked for by its column's subitem, which the view keeps as the
// column was inserted: the subitems stay with their columns when others go,
// and a new column takes one no column had before. The first column is the
// view's item column, subitem 0.
void TableViewWindowPeer::insertColumn(int64_t index) {
    const TableView::Column& shown = table().fColumns[static_cast<size_t>(index)];
    std::wstring title = headerTitle(shown.title);
    int subItem = index == 0 ? 0 : fNextSubItem;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = columnFormat(shown.align);
    column.cx = static_cast<int>(shown.width);
    column.pszText = title.data();
    column.iSubItem = subItem;
    HWND handle = liveHandle();
    if (pSendMessage(handle, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)) < 0)
        raiseError("The system refused the table's column.");
    fSubItems.insert(fSubItems.begin() + index, subItem);
    if (index > 0) ++fNextSubItem;
    showSortOrder(handle, index, shown.sortOrder);
}

void TableViewWindowPeer::showColumn(int64_t index) { showColumnAs(index, table().fColumns[static_cast<size_t>(index)]); }

void TableViewWindowPeer::showColumnAs(int64_t index, const TableView::Column& shown) {
    std::wstring title = headerTitle(shown.title);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = columnFormat(shown.align);
    column.cx = static_cast<int>(shown.width);
    column.pszText = title.data();
    HWND handle = liveHandle();
    // The header reports the width as it reports the user's; a column that
    // moves takes the next one's width before the table has moved it.
    bool showing = std::exchange(fShowingColumn, true);
    pSendMessage(handle, LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    fShowingColumn = showing;
    showSortOrder(handle, index, shown.sortOrder);
}

// Microsoft documents that the view's column zero cannot be deleted
// (Wine's view of version 6 deletes it, and Wine's of version 5 lets a sole
// column go). So
// the first column of several is removed by showing the second in its place
// and deleting the second: the first's subitem then stands for the column
// that moved there. Only a table's last column goes itself, where the
// system allows it.
void TableViewWindowPeer::removeColumn(int64_t index) {
    HWND handle = liveHandle();
    int64_t deleted = index == 0 && fSubItems.size() > 1 ? 1 : index;
    if (!pSendMessage(handle, LVM_DELETECOLUMN, static_cast<WPARAM>(deleted), 0))
        raiseError("The system refused to remove the table's column.");
    fSubItems.erase(fSubItems.begin() + deleted);
    if (deleted != index) showColumnAs(0, table().fColumns[1]);
}

// The column whose cells the view asks for by the subitem; -1 for none.
int64_t TableViewWindowPeer::columnOfSubItem(int subItem) const {
    auto found = std::ranges::find(fSubItems, subItem);
    return found == fSubItems.end() ? -1 : found - fSubItems.begin();
}

void TableViewWindowPeer::showRowCount() {
    if (!pSendMessage(liveHandle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(table().fRowCount), LVSICF_NOSCROLL))
        raiseError("The system refused the table's " + std::to_string(table().fRowCount) + " rows.");
    // No row past the end is selected, whether the view said so or not.
    fSelected.remove(table().fRowCount, std::numeric_limits<int64_t>::max());
}

// Only the rows on the page are drawn again: the view would invalidate
// every row of the range one by one, shown or not (Wine's does), a million
// calls to the window server for a change to every row.
void TableViewWindowPeer::redrawRows(int64_t first, int64_t last) {
    HWND handle = liveHandle();
    // The view counts only wholly visible rows as its page. With top row 100 and a page of 20, a
    // call for 0 to 999999 redraws 100 to 120, and a call for 0 to 50 leaves first 100 above last
    // 50, so nothing is sent.
    int64_t top = pSendMessage(handle, LVM_GETTOPINDEX, 0, 0);
    int64_t page = pSendMessage(handle, LVM_GETCOUNTPERPAGE, 0, 0);
    first = std::max(first, top);
    last = std::min(last, top + page);  // the row cut by the bottom edge too
    if (first <= last) pSendMessage(handle, LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
}

// Only the rows whose state changes are touched, each with a call of its
// own; but for many rows dropped, which the view unselects in one call with
// "every row" (-1), the rows kept are then selected again. Wine's view goes
// through each row of the table in turn for -1 (Windows' owner-data view
// keeps ranges), so it is taken only where more rows go than are wanted.
void TableViewWindowPeer::showSelection() {
    HWND handle = liveHandle();
    const std::vector<int64_t>& wanted = table().fSelectedRows;
    RowRanges shown = nativeRanges();
    RowRanges chosen;
    for (int64_t row : wanted) chosen.add(row, row);
    RowRanges dropped = shown.without(chosen);
    RowRanges added = chosen.without(shown);
    // The view reports these changes as it reports the user's.
    fShowingSelection = true;
    try {
        if (dropped.rows() > 1 && dropped.rows() > static_cast<int64_t>(wanted.size())) {
            setRowState(handle, -1, 0, LVIS_SELECTED);
            added = chosen;
        } else {
            dropped.forEachRow([&](int64_t row) { setRowState(handle, row, 0, LVIS_SELECTED); });
        }
        added.forEachRow([&](int64_t row) { setRowState(handle, row, LVIS_SELECTED, LVIS_SELECTED); });
        if (!wanted.empty()) {
            setRowState(handle, wanted.front(), LVIS_FOCUSED, LVIS_FOCUSED);
            pSendMessage(handle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(wanted.front()), FALSE);
        }
    } catch (...) {
        fShowingSelection = false;
        throw;
    }
    fShowingSelection = false;
}

void TableViewWindowPeer::showMultipleSelection() {
    HWND handle = liveHandle();
    auto style = pGetWindowLongPtr(handle, GWL_STYLE);
    style = table().fMultipleSelection ? style & ~static_cast<LONG_PTR>(LVS_SINGLESEL) : style | LVS_SINGLESEL;
    pSetWindowLongPtr(handle, GWL_STYLE, style);
    // The style says nothing of the rows already selected, so they are brought in line with the
    // core's.
    showSelection();
}

std::vector<HWND> TableViewWindowPeer::innerWindows() {
    HWND view = madeHandle();
    if (!view) return {};
    return {reinterpret_cast<HWND>(pSendMessage(view, LVM_GETHEADER, 0, 0))};
}

int64_t TableViewWindowPeer::headerHeight() {
    auto header = reinterpret_cast<HWND>(pSendMessage(liveHandle(), LVM_GETHEADER, 0, 0));
    if (!header) return 0;
    // The height the header takes in any width: what it asks for when laid
    // out.
    RECT area{0, 0, 32767, 32767};
    WINDOWPOS place{};
    HDLAYOUT layout{&area, &place};
    // The header only fills in the place it would take within the area; it is not moved.
    pSendMessage(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    return place.cy;
}

// A row's height as the view lays its rows out: the first row's, when there
// is one; else the view's own sizes for two rows and for one, which differ
// by a row. Wine's view answers an empty table's sizes without rows: then
// it is the height of a line of text and the one pixel Wine's view adds.
int64_t TableViewWindowPeer::rowHeight() {
    HWND handle = liveHandle();
    if (table().fRowCount > 0) {
        RECT row{};
        // LVM_GETITEMRECT reads from the left field which part of the row is meant, before it
        // writes the rectangle there.
        row.left = LVIR_BOUNDS;
        if (pSendMessage(handle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) && row.bottom > row.top)
            return row.bottom - row.top;
    }
    auto heightFor = [&](WPARAM rows) {
        return hiWord(pSendMessage(handle, LVM_APPROXIMATEVIEWRECT, rows, MAKELPARAM(-1, -1)));
    };
    // Whatever the two heights share, such as the header, cancels out: 58 for two rows and 41 for
    // one make a row of 17.
    int64_t approximated = heightFor(2) - heightFor(1);
    if (approximated > 0) return approximated;
    return measureLine("a").height + 1;
}

// An edge on both sides: with a system edge of 2 pixels the answer is 4.
int64_t TableViewWindowPeer::borderSize() { return 2 * int64_t{sys::GetSystemMetrics(SM_CXEDGE)}; }

int64_t TableViewWindowPeer::scrollBarWidth() { return sys::GetSystemMetrics(SM_CXVSCROLL); }

int64_t TableViewWindowPeer::focusedRow() {
    LRESULT row = pSendMessage(liveHandle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    return row < 0 ? -1 : row;
}

void TableViewWindowPeer::redraw() {
    if (HWND handle = madeHandle()) {
        // The list view keeps colors of its own, so the table's are handed to it before the
        // redraw. The text's background is set as well, or cells would be painted in another color
        // behind their text.
        COLORREF background = pColorToRGB32(table().backgroundColor());
        pSendMessage(handle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
        pSendMessage(handle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(background));
        pSendMessage(handle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(pColorToRGB32(table().textColor())));
    }
    NativePeer::redraw();
}

std::vector<int64_t> TableViewWindowPeer::nativeSelection() { return nativeRanges().toRows(); }

// The ranges the view's notifications reported, when the view's count of
// selected rows agrees; else read row by row, to be followed from then on.
const RowRanges& TableViewWindowPeer::nativeRanges() {
    HWND handle = liveHandle();
    int64_t count = std::max<LRESULT>(pSendMessage(handle, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    if (fSelected.rows() == count) return fSelected;
    fSelected = {};
    // The view looks for the next selected row through every row after the
    // last one: the walk ends once the view's count of them is found.
    LRESULT row = -1;
    for (int64_t found = 0;
         found < count && (row = pSendMessage(handle, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)) >= 0;
         ++found)
        fSelected.add(row, row);
    return fSelected;
}

// A change of the rows' selected state, as the view reports it: one row, a
// range (owner data), or every row (-1).
void TableViewWindowPeer::selectedStateChanged(int64_t first, int64_t last, UINT oldState, UINT newState) {
    if (!((oldState ^ newState) & LVIS_SELECTED)) return;
    if (first < 0) {
        first = 0;
        last = table().fRowCount - 1;
    }
    if (last < first) return;
    if (newState & LVIS_SELECTED) {
        fSelected.add(first, last);
    } else {
        fSelected.remove(first, last);
    }
}

void TableViewWindowPeer::readSelectionWhenIdle() {
    // One action of the user's can bring several notifications: a click that moves the selection
    // from row 3 to row 8 reports both rows. The first one queues the read, and the read finds the
    // finished selection.
    if (fSelectionReadQueued) return;
    fSelectionReadQueued = true;
    // The call may run after the table is gone, so it holds a weak pointer and looks the peer up
    // afresh.
    queueCall([weak = table().weak_from_this()] {
        auto control = weak.lock();
        if (!control) return;
        auto* peer = dynamic_cast<TableViewWindowPeer*>(pNativePeerOf(*control));
        if (!peer || peer->gone()) return;
        // Cleared before the core is told, so that a selection change made while it handles this
        // one can queue another read.
        peer->fSelectionReadQueued = false;
        peer->table().selectionChangedByUser(peer->nativeSelection());
    });
}

void TableViewWindowPeer::columnWidthChanged(int64_t column) {
    if (fShowingColumn || column < 0 || column >= table().columnCount()) return;
    table().columnResizedByUser(column, pSendMessage(liveHandle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

// A cell shows its text up to a zero byte, as every caption, and as much of
// it as the view's buffer takes: only that much is converted, never the
// whole of a long text. Each character takes 4 bytes at most and gives one
// UTF-16 unit at least, so the first 4 bytes for each unit of the buffer are
// enough, cut at the start of a character.
void TableViewWindowPeer::showCellText(std::string_view text, wchar_t* buffer, size_t size) {
    size_t units = size - 1;
    if (text.size() > 4 * units) {
        size_t end = 4 * units;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
    }
    text = text.substr(0, text.find('\0'));
    fCellText = pUtf8ToUtf16(text);
    size_t length = std::min(fCellText.size(), units);
    // The buffer never ends between the two halves of a surrogate pair.
    if (length > 0 && length < fCellText.size() && fCellText[length - 1] >= 0xD800 && fCellText[length - 1] < 0xDC00)
        --length;
    std::copy_n(fCellText.data(), length, buffer);
    buffer[length] = L'\0';
}

std::optional<int64_t> TableViewWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_NOTIFY) return NativePeer::handleReflected(message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto* request = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            LVITEMW& item = request->item;
            if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return 0;
            item.pszText[0] = L'\0';
            TableView& shown = table();
            int64_t column = columnOfSubItem(item.iSubItem);
            if (!shown.fCellTextSource || item.iItem < 0 || item.iItem >= shown.fRowCount || column < 0 ||
                column >= shown.columnCount())
                return 0;
            std::string text = shown.cellText(item.iItem, column);
            showCellText(text, item.pszText, static_cast<size_t>(item.cchTextMax));
            return 0;
        }
        case LVN_ODFINDITEMW: {
            const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(lParam);
            if (!(find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find->lvfi.psz) return -1;
            return table().findRowWithin(pUtf16ToUtf8(find->lvfi.psz, true), find->iStart, TableView::typedSearchRows);
        }
        case LVN_ITEMCHANGED: {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            bool selection = change->iItem < 0 || ((change->uOldState ^ change->uNewState) & LVIS_SELECTED);
            if (change->uChanged & LVIF_STATE)
                selectedStateChanged(change->iItem, change->iItem, change->uOldState, change->uNewState);
            if (!fShowingSelection && (change->uChanged & LVIF_STATE) && selection) readSelectionWhenIdle();
            return 0;
        }
        case LVN_ODSTATECHANGED: {
            const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(lParam);
            selectedStateChanged(std::max(change->iFrom, 0), change->iTo, change->uOldState, change->uNewState);
            if (!fShowingSelection) readSelectionWhenIdle();
            return 0;
        }
        case NM_DBLCLK:
            table().rowActivatedByUser(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
            return 0;
        case LVN_COLUMNCLICK:
            table().columnClickedByUser(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return 0;
        default:
            return NativePeer::handleReflected(message, wParam, lParam);
    }
}

LRESULT CALLBACK pTableViewWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_NOTIFY) {
            const auto* change = reinterpret_cast<const NMHEADERW*>(lParam);
            // The header may send either the wide or the ANSI code; the fields read here lie alike
            // in both structures.
            bool widthChanged = (change->hdr.code == HDN_ITEMCHANGEDW || change->hdr.code == HDN_ITEMCHANGEDA) &&
                                change->pitem && (change->pitem->mask & HDI_WIDTH);
            if (widthChanged) {
                // The view takes the width first; then it is read from it.
                LRESULT answer = pCallSystemProcedure(handle, message, wParam, lParam);
                if (auto* peer = dynamic_cast<TableViewWindowPeer*>(pWindowPeer(handle)))
                    peer->columnWidthChanged(change->iItem);
                return answer;
            }
        }
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

#include "grid_layout.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "app.h"
#include "frame.h"
#include "gui_thread_owned.h"
#include "layout_batch.h"
#include "layout_settling.h"
#include "platform.h"
#include "value_range.h"

namespace orvo {

namespace {

// Cells beyond this are refused: the tracks are kept in vectors as long as
// the furthest cell, and no form has so many.
constexpr int64_t maxTracks = 100000;

// What a track needs, from the children that lie in it alone and then from
// those that span it.
struct TrackNeeds {
    // The least it may be: its children's minimums.
    int64_t least = 0;
    // The least before the grid scrolls: the minimums of the children that
    // fill their cells, the wanted sizes of the others, which never shrink.
    int64_t base = 0;
    // What its children want.
    int64_t want = 0;
    // A track with no visible child that is not sized by the program takes
    // no room and no spacing.
    bool used = false;
};

// One axis of the grid as measured.
struct AxisNeeds {
    std::vector<TrackNeeds> tracks;
    // Rows only: where each row's baseline lies below its top.
    std::vector<int64_t> baselines;
    // A child's wanted size is unknown: the grid's natural size is too.
    bool unknown = false;
};

// What one child asks of its cells on one axis.
struct ChildExtent {
    int64_t least;
    int64_t wanted;  // -1: unknown
    bool fills;      // takes the cells' whole extent
};

int64_t startOf(const GridCell& cell, bool horizontal) { return horizontal ? cell.column : cell.row; }
int64_t spanOf(const GridCell& cell, bool horizontal) { return horizontal ? cell.columnSpan : cell.rowSpan; }
CellAlign alignOf(const GridCell& cell, bool horizontal) { return horizontal ? cell.xAlign : cell.yAlign; }

ChildExtent extentOf(Control& child, const GridCell& cell, bool horizontal) {
    int64_t least = std::max<int64_t>(horizontal ? child.minWidth() : child.minHeight(), 0);
    bool expands = horizontal ? child.widthMode() == WidthMode_Expand : child.heightMode() == HeightMode_Expand;
    bool fillMode = horizontal ? child.widthMode() == WidthMode_Fill : child.heightMode() == HeightMode_Fill;
    int64_t wanted = expands ? -1 : (horizontal ? child.wantedWidth() : child.wantedHeight());
    // A Static axis keeps the size the program gave it, in any alignment.
    bool fixedSize = horizontal ? child.widthMode() == WidthMode_Static : child.heightMode() == HeightMode_Static;
    bool fills = (alignOf(cell, horizontal) == CellAlign_Fill && !fixedSize) || fillMode || wanted == -1;
    return ChildExtent{least, wanted, fills};
}

// The size a child takes on one axis in cells of this extent.
int64_t sizeIn(Control& child, const ChildExtent& extent, int64_t cellExtent, bool horizontal) {
    int64_t size;
    if (extent.fills)
        size = cellExtent;
    else if ((horizontal ? child.widthMode() == WidthMode_Static : child.heightMode() == HeightMode_Static))
        size = horizontal ? child.width() : child.height();
    else
        size = extent.wanted;
    // The maximum wins over the minimum.
    size = std::max(size, extent.least);
    int64_t maximum = horizontal ? child.maxWidth() : child.maxHeight();
    if (maximum > 0 && size > maximum) size = maximum;
    return limitToInt32Range(size);
}

bool isBaselineAligned(const GridCell& cell) { return cell.yAlign == CellAlign_Baseline && cell.rowSpan == 1; }

// Adds what a spanning child needs beyond its tracks to them: to the
// stretched ones by weight, or else evenly to those sized to content. Fixed
// tracks never grow.
void spreadOver(std::vector<TrackNeeds>& tracks, const std::vector<GridTrack>& sizing, int64_t first, int64_t span,
                int64_t gap, int64_t need, int64_t TrackNeeds::*member) {
    int64_t have = 0, usedCount = 0;
    for (int64_t i = first; i < first + span; ++i) {
        if (!tracks[i].used) continue;
        have += tracks[i].*member;
        ++usedCount;
    }
    have += gap * std::max<int64_t>(usedCount - 1, 0);
    int64_t extra = need - have;
    if (extra <= 0) return;
    auto weightOf = [&](int64_t i, TrackSizing wanted) -> int64_t {
        if (sizing[i].sizing != wanted) return 0;
        return wanted == TrackSizing_Stretch ? sizing[i].value : 1;
    };
    for (TrackSizing receiving : {TrackSizing_Stretch, TrackSizing_Content}) {
        int64_t total = 0, last = -1;
        for (int64_t i = first; i < first + span; ++i)
            if (int64_t weight = weightOf(i, receiving)) total += weight, last = i;
        if (total == 0) continue;
        int64_t given = 0;
        for (int64_t i = first; i < first + span; ++i) {
            int64_t weight = weightOf(i, receiving);
            if (weight == 0) continue;
            int64_t share = i == last ? extra - given : extra * weight / total;
            tracks[i].*member += share;
            given += share;
        }
        return;
    }
}

// The size of each track when the tracks have this much room in all:
// stretched tracks share what is left over by weight; when the room is
// short, they give up what they want beyond their base, in proportion.
std::vector<int64_t> trackSizes(const AxisNeeds& needs, const std::vector<GridTrack>& sizing, int64_t room) {
    size_t count = needs.tracks.size();
    std::vector<int64_t> sizes(count, 0);
    int64_t wanted = 0, totalWeight = 0, shrinkable = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!needs.tracks[i].used) continue;
        sizes[i] = needs.tracks[i].want;
        wanted += sizes[i];
        if (sizing[i].sizing == TrackSizing_Stretch) {
            totalWeight += sizing[i].value;
            shrinkable += needs.tracks[i].want - needs.tracks[i].base;
        }
    }
    if (totalWeight == 0) return sizes;
    if (room >= wanted) {
        int64_t extra = room - wanted, given = 0;
        size_t last = 0;
        for (size_t i = 0; i < count; ++i)
            if (needs.tracks[i].used && sizing[i].sizing == TrackSizing_Stretch) last = i;
        for (size_t i = 0; i < count; ++i) {
            if (!needs.tracks[i].used || sizing[i].sizing != TrackSizing_Stretch) continue;
            // The last stretched track takes what integer division leaves, so
            // the tracks fill the room exactly.
            int64_t share = i == last ? extra - given : extra * sizing[i].value / totalWeight;
            sizes[i] += share;
            given += share;
        }
    } else if (shrinkable > 0) {
        int64_t deficit = std::min(wanted - room, shrinkable);
        for (size_t i = 0; i < count; ++i) {
            if (!needs.tracks[i].used || sizing[i].sizing != TrackSizing_Stretch) continue;
            int64_t give = needs.tracks[i].want - needs.tracks[i].base;
            sizes[i] -= (deficit * give + shrinkable - 1) / shrinkable;
            sizes[i] = std::max(sizes[i], needs.tracks[i].base);
        }
    }
    return sizes;
}

void checkCell(const GridCell& cell) {
    if (cell.row < 0 || cell.column < 0 || cell.row >= maxTracks || cell.column >= maxTracks)
        raiseError("A grid cell's row and column must be 0 or more and less than 100000.");
    // Compared with what is left after the start: a span near INT64_MAX
    // would overflow the sum.
    if (cell.rowSpan < 1 || cell.columnSpan < 1 || cell.rowSpan > maxTracks - cell.row ||
        cell.columnSpan > maxTracks - cell.column)
        raiseError("A grid cell spans at least one row and one column, and no further than row and column 99999.");
    if (cell.xAlign == CellAlign_Baseline) raiseError("A grid cell aligns on the baseline vertically only.");
    if (cell.xAlign > CellAlign_Baseline || cell.yAlign > CellAlign_Baseline) raiseError("Unknown cell alignment.");
}

void checkTrack(int64_t index, const GridTrack& track) {
    if (index < 0 || index >= maxTracks) raiseError("A grid's row or column must be 0 or more and less than 100000.");
    if (track.sizing == TrackSizing_Fixed && (track.value < 0 || track.value > INT32_MAX))
        raiseError("A fixed grid track's size must be 0 or more.");
    if (track.sizing == TrackSizing_Stretch && (track.value < 1 || track.value > INT32_MAX))
        raiseError("A stretched grid track's weight must be 1 or more.");
    if (track.sizing > TrackSizing_Stretch) raiseError("Unknown grid track sizing.");
}

}  // namespace

GridTrack contentTrack() { return GridTrack{TrackSizing_Content, 0}; }
GridTrack fixedTrack(int64_t pixels) { return GridTrack{TrackSizing_Fixed, pixels}; }
GridTrack stretchTrack(int64_t weight) { return GridTrack{TrackSizing_Stretch, weight}; }

std::shared_ptr<GridLayout> newGridLayout() {
    auto grid = makeGuiThreadOwned<GridLayout>();
    grid->fPeer = newContainerPeer(*grid);
    grid->init();
    grid->fPadding = scaleToDpi(int64_t{2});
    grid->fRowSpacing = scaleToDpi(int64_t{4});
    grid->fColumnSpacing = scaleToDpi(int64_t{4});
    return grid;
}

void GridLayout::add(const std::shared_ptr<Control>& control) {
    add(control, GridCell{.row = rowsTaken(), .column = 0});
}

int64_t GridLayout::rowsTaken() { return fRowEnds.empty() ? 0 : fRowEnds.rbegin()->first; }

void GridLayout::keepRowEnd(const GridCell& cell) { ++fRowEnds[cell.row + cell.rowSpan]; }

void GridLayout::dropRowEnd(const GridCell& cell) {
    auto found = fRowEnds.find(cell.row + cell.rowSpan);
    if (found != fRowEnds.end() && --found->second == 0) fRowEnds.erase(found);
}

void GridLayout::add(const std::shared_ptr<Control>& control, int64_t row, int64_t column) {
    add(control, GridCell{.row = row, .column = column});
}

void GridLayout::add(const std::shared_ptr<Control>& control, const GridCell& cell) {
    checkCell(cell);
    // The cell is there before the child: a pass that runs within the add
    // finds it.
    fCells.push_back(cell);
    keepRowEnd(cell);
    try {
        Container::add(control);
    } catch (...) {
        // Refused before the child went in, or taken out again (detach
        // dropped its cell then).
        if (fCells.size() > fChildControls.size()) {
            dropRowEnd(fCells.back());
            fCells.pop_back();
        }
        throw;
    }
}

void GridLayout::detach(Control& control) {
    dropRowEnd(fCells[control.fIndex]);
    fCells.erase(fCells.begin() + static_cast<std::ptrdiff_t>(control.fIndex));
    Container::detach(control);
}

size_t GridLayout::childIndex(const std::shared_ptr<Control>& control) {
    auto index = control ? static_cast<size_t>(control->fIndex) : 0;
    if (!control || index >= fChildControls.size() || fChildControls[index] != control)
        raiseError("The control is not in this grid.");
    return index;
}

GridCell GridLayout::cell(const std::shared_ptr<Control>& control) { return fCells[childIndex(control)]; }

void GridLayout::cell(const std::shared_ptr<Control>& control, const GridCell& cell) {
    size_t index = childIndex(control);
    checkCell(cell);
    if (fCells[index] == cell) return;
    dropRowEnd(fCells[index]);
    keepRowEnd(cell);
    fCells[index] = cell;
    triggerRelayout(*this);
}

GridTrack GridLayout::row(int64_t index) {
    checkTrack(index, contentTrack());
    return index < static_cast<int64_t>(fRows.size()) ? fRows[index] : contentTrack();
}

void GridLayout::row(int64_t index, const GridTrack& track) {
    checkTrack(index, track);
    if (index >= static_cast<int64_t>(fRows.size())) fRows.resize(index + 1);
    fRows[index] = track;
    triggerRelayout(*this);
}

GridTrack GridLayout::column(int64_t index) {
    checkTrack(index, contentTrack());
    return index < static_cast<int64_t>(fColumns.size()) ? fColumns[index] : contentTrack();
}

void GridLayout::column(int64_t index, const GridTrack& track) {
    checkTrack(index, track);
    if (index >= static_cast<int64_t>(fColumns.size())) fColumns.resize(index + 1);
    fColumns[index] = track;
    triggerRelayout(*this);
}

int64_t GridLayout::rowCount() { return std::max(static_cast<int64_t>(fRows.size()), rowsTaken()); }

int64_t GridLayout::columnCount() {
    int64_t count = static_cast<int64_t>(fColumns.size());
    for (const auto& cell : fCells) count = std::max(count, cell.column + cell.columnSpan);
    return count;
}

int64_t GridLayout::padding() { return fPadding; }

void GridLayout::padding(int64_t value) {
    fPadding = checkInt32Range(value);
    triggerRelayout(*this);
}

int64_t GridLayout::rowSpacing() { return fRowSpacing; }

void GridLayout::rowSpacing(int64_t value) {
    fRowSpacing = checkInt32Range(value);
    triggerRelayout(*this);
}

int64_t GridLayout::columnSpacing() { return fColumnSpacing; }

void GridLayout::columnSpacing(int64_t value) {
    fColumnSpacing = checkInt32Range(value);
    triggerRelayout(*this);
}

void GridLayout::setControlPosition(const std::shared_ptr<Control>&, int64_t, int64_t) {
    raiseError("Controls inside a GridLayout cannot be moved manually.");
}

namespace {

// Every track's needs on one axis, from the visible children: those in one
// track first, then those that span several, the narrower spans first.
AxisNeeds measureAxis(GridLayout& grid, bool horizontal) {
    const std::vector<GridTrack>& explicitTracks = horizontal ? grid.fColumns : grid.fRows;
    int64_t count = horizontal ? grid.columnCount() : grid.rowCount();
    std::vector<GridTrack> sizing(explicitTracks);
    sizing.resize(count);
    AxisNeeds needs;
    needs.tracks.resize(count);
    for (int64_t i = 0; i < count; ++i) {
        if (sizing[i].sizing == TrackSizing_Content) continue;
        needs.tracks[i].used = true;
        if (sizing[i].sizing == TrackSizing_Fixed)
            needs.tracks[i].least = needs.tracks[i].base = needs.tracks[i].want = sizing[i].value;
    }
    std::vector<int64_t> above(horizontal ? 0 : count, 0), below(horizontal ? 0 : count, 0);
    std::vector<size_t> spanning;
    for (size_t c = 0; c < grid.fChildControls.size(); ++c) {
        Control& child = *grid.fChildControls[c];
        if (!child.visible()) continue;
        const GridCell& cell = grid.fCells[c];
        ChildExtent extent = extentOf(child, cell, horizontal);
        if (extent.wanted == -1) needs.unknown = true;
        int64_t first = startOf(cell, horizontal), span = spanOf(cell, horizontal);
        for (int64_t i = first; i < first + span; ++i) needs.tracks[i].used = true;
        if (span > 1) {
            spanning.push_back(c);
            continue;
        }
        if (sizing[first].sizing == TrackSizing_Fixed) continue;
        TrackNeeds& track = needs.tracks[first];
        int64_t known = extent.wanted == -1 ? extent.least : std::max(extent.wanted, extent.least);
        track.least = std::max(track.least, extent.least);
        track.base = std::max(track.base, extent.fills ? extent.least : known);
        track.want = std::max(track.want, known);
        if (horizontal || !isBaselineAligned(cell) || extent.fills) continue;
        int64_t height = sizeIn(child, extent, 0, false);
        if (auto baseline = child.baseline(height)) {
            above[first] = std::max(above[first], *baseline);
            below[first] = std::max(below[first], height - *baseline);
        }
    }
    // A row's baseline-aligned children need the room above the baseline of
    // the one that reaches highest, and below it of the one that reaches
    // lowest.
    if (!horizontal) {
        needs.baselines = above;
        for (int64_t i = 0; i < count; ++i) {
            if (sizing[i].sizing == TrackSizing_Fixed) continue;
            TrackNeeds& track = needs.tracks[i];
            track.base = std::max(track.base, above[i] + below[i]);
            track.want = std::max(track.want, above[i] + below[i]);
        }
    }
    std::stable_sort(spanning.begin(), spanning.end(),
                     [&](size_t a, size_t b) { return spanOf(grid.fCells[a], horizontal) < spanOf(grid.fCells[b], horizontal); });
    int64_t gap = horizontal ? grid.fColumnSpacing : grid.fRowSpacing;
    for (size_t c : spanning) {
        const GridCell& cell = grid.fCells[c];
        ChildExtent extent = extentOf(*grid.fChildControls[c], cell, horizontal);
        int64_t known = extent.wanted == -1 ? extent.least : std::max(extent.wanted, extent.least);
        int64_t first = startOf(cell, horizontal), span = spanOf(cell, horizontal);
        spreadOver(needs.tracks, sizing, first, span, gap, extent.least, &TrackNeeds::least);
        spreadOver(needs.tracks, sizing, first, span, gap, extent.fills ? extent.least : known, &TrackNeeds::base);
        spreadOver(needs.tracks, sizing, first, span, gap, known, &TrackNeeds::want);
    }
    return needs;
}

// The tracks' total of one of their needs, with the spacing between those
// in use.
int64_t totalOf(const AxisNeeds& needs, int64_t gap, int64_t TrackNeeds::*member) {
    int64_t total = 0, used = 0;
    for (const auto& track : needs.tracks) {
        if (!track.used) continue;
        total += track.*member;
        ++used;
    }
    return total + gap * std::max<int64_t>(used - 1, 0);
}

// The least room before the grid scrolls: stretched tracks at their base,
// the others at what they want.
int64_t leastRoom(const AxisNeeds& needs, const std::vector<GridTrack>& explicitTracks, int64_t gap) {
    int64_t total = 0, used = 0;
    for (size_t i = 0; i < needs.tracks.size(); ++i) {
        const TrackNeeds& track = needs.tracks[i];
        if (!track.used) continue;
        bool stretched = i < explicitTracks.size() && explicitTracks[i].sizing == TrackSizing_Stretch;
        total += stretched ? track.base : track.want;
        ++used;
    }
    return total + gap * std::max<int64_t>(used - 1, 0);
}

}  // namespace

int64_t GridLayout::around(bool horizontal, int64_t content) {
    Spacing p = getPadding();
    return content + 2 * fPadding +
           (horizontal ? p.left + p.right + xScrollbarSpace() : p.top + p.bottom + yScrollbarSpace());
}

int64_t GridLayout::naturalWidth() {
    if (widthMode() == WidthMode_Static) return width();
    if (widthMode() == WidthMode_Expand) return -1;
    if (scrollViewport()) return viewportNatural(true);
    AxisNeeds needs = measureAxis(*this, true);
    if (needs.unknown) return -1;
    int64_t result = around(true, totalOf(needs, fColumnSpacing, &TrackNeeds::want));
    if (fFrame && fFrame->visible()) result = std::max(result, fFrame->naturalWidth());
    return result;
}

int64_t GridLayout::naturalHeight() {
    if (heightMode() == HeightMode_Static) return height();
    if (heightMode() == HeightMode_Expand) return -1;
    if (scrollViewport()) return viewportNatural(false);
    AxisNeeds needs = measureAxis(*this, false);
    if (needs.unknown) return -1;
    return around(false, totalOf(needs, fRowSpacing, &TrackNeeds::want));
}

int64_t GridLayout::minWidth() {
    if (scrollViewport()) return viewportMinimum(true);
    return std::max(around(true, totalOf(measureAxis(*this, true), fColumnSpacing, &TrackNeeds::least)), fMinWidth);
}

int64_t GridLayout::minHeight() {
    if (scrollViewport()) return viewportMinimum(false);
    return std::max(around(false, totalOf(measureAxis(*this, false), fRowSpacing, &TrackNeeds::least)), fMinHeight);
}

void GridLayout::realignChildControls() {
    // As in a row or a column: the sizes given may bring scroll bars on or
    // take them away, so the children are placed again until they settle.
    runUntilScrollBarsSettle([&](bool) { placeChildControls(); });
}

void GridLayout::placeChildControls() {
    if (fChildControls.empty()) {
        updateInnerSize(2 * fPadding, 2 * fPadding);
        return;
    }
    AxisNeeds columns = measureAxis(*this, true);
    AxisNeeds rows = measureAxis(*this, false);
    updateInnerSize(leastRoom(columns, fColumns, fColumnSpacing) + 2 * fPadding,
                    leastRoom(rows, fRows, fRowSpacing) + 2 * fPadding);
    Spacing p = getPadding();
    int64_t clientWidth = visibleWidth() - p.left - p.right;
    int64_t clientHeight = visibleHeight() - p.top - p.bottom;

    auto place = [&](const AxisNeeds& needs, const std::vector<GridTrack>& explicitTracks, int64_t client,
                     int64_t gap, std::vector<int64_t>& starts, std::vector<int64_t>& sizes) {
        std::vector<GridTrack> sizing(explicitTracks);
        sizing.resize(needs.tracks.size());
        int64_t gaps = totalOf(needs, gap, &TrackNeeds::want) - totalOf(needs, 0, &TrackNeeds::want);
        sizes = trackSizes(needs, sizing, client - 2 * fPadding - gaps);
        starts.assign(sizes.size(), 0);
        int64_t position = fPadding;
        for (size_t i = 0; i < sizes.size(); ++i) {
            starts[i] = position;
            if (needs.tracks[i].used) position += sizes[i] + gap;
        }
    };
    std::vector<int64_t> columnStarts, columnSizes, rowStarts, rowSizes;
    place(columns, fColumns, clientWidth, fColumnSpacing, columnStarts, columnSizes);
    place(rows, fRows, clientHeight, fRowSpacing, rowStarts, rowSizes);

    // The extent of the cells a child spans: from the first's start to the
    // last's end.
    auto cellsExtent = [](const std::vector<int64_t>& starts, const std::vector<int64_t>& sizes, int64_t first,
                          int64_t span) { return starts[first + span - 1] + sizes[first + span - 1] - starts[first]; };
    auto aligned = [](CellAlign align, int64_t start, int64_t extent, int64_t size) {
        if (align == CellAlign_Center) return start + (extent - size) / 2;
        if (align == CellAlign_End) return start + extent - size;
        return start;
    };

    for (size_t c = 0; c < fChildControls.size(); ++c) {
        Control& child = *fChildControls[c];
        if (!child.visible()) continue;
        const GridCell& cell = fCells[c];
        int64_t cellWidth = cellsExtent(columnStarts, columnSizes, cell.column, cell.columnSpan);
        int64_t cellHeight = cellsExtent(rowStarts, rowSizes, cell.row, cell.rowSpan);
        int64_t width = sizeIn(child, extentOf(child, cell, true), cellWidth, true);
        int64_t height = sizeIn(child, extentOf(child, cell, false), cellHeight, false);
        if (width != child.width() || height != child.height()) child.setSize(width, height);

        int64_t x = aligned(cell.xAlign, columnStarts[cell.column], cellWidth, width);
        int64_t y = aligned(cell.yAlign, rowStarts[cell.row], cellHeight, height);
        if (isBaselineAligned(cell) && !extentOf(child, cell, false).fills)
            if (auto baseline = child.baseline(height)) y = rowStarts[cell.row] + rows.baselines[cell.row] - *baseline;
        int64_t placedX = limitToInt32Range(x), placedY = limitToInt32Range(y);
        if (placedX != child.x() || placedY != child.y()) child.setPosition(placedX, placedY);
    }
}

}  // namespace orvo

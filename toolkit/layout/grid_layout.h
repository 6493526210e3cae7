// A layout container of rows and columns: each child takes a cell or spans
// several, each row and column is sized to its content, fixed or stretched by
// a weight, and each child aligns within its cell on both axes, a text
// control also on the baseline of the text beside it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "container.h"
#include "types.h"

namespace orvo {

// How a row or a column of a grid is sized.
enum TrackSizing : uint8_t {
    // To what its children want (the default).
    TrackSizing_Content = 0,
    // To a number of pixels, whatever its children want.
    TrackSizing_Fixed = 1,
    // To what its children want, and a share of the room left over, by its
    // weight among the stretched tracks.
    TrackSizing_Stretch = 2,
};

struct GridTrack {
    TrackSizing sizing = TrackSizing_Content;
    // The pixels of a fixed track, the weight of a stretched one.
    int64_t value = 0;

    bool operator==(const GridTrack&) const = default;
};

GridTrack contentTrack();
GridTrack fixedTrack(int64_t pixels);
GridTrack stretchTrack(int64_t weight = 1);

// Where a child lies in its cell on one axis.
enum CellAlign : uint8_t {
    CellAlign_Start = 0,
    CellAlign_Center = 1,
    CellAlign_End = 2,
    // The child takes the cell's whole extent (within its own limits), unless
    // its size on that axis is Static.
    CellAlign_Fill = 3,
    // Vertical only: the child's first line of text on the row's baseline,
    // the line shared by every child of the row so aligned. A child without
    // text aligns as Start.
    CellAlign_Baseline = 4,
};

// The cells a child takes, from its row and column, and how it aligns there.
struct GridCell {
    int64_t row = 0;
    int64_t column = 0;
    int64_t rowSpan = 1;
    int64_t columnSpan = 1;
    CellAlign xAlign = CellAlign_Start;
    CellAlign yAlign = CellAlign_Start;

    bool operator==(const GridCell&) const = default;
};

class GridLayout : public Container {
public:
    // A child in the first column of a new row below every other child.
    void add(const std::shared_ptr<Control>& control) override;
    void add(const std::shared_ptr<Control>& control, const GridCell& cell);
    void add(const std::shared_ptr<Control>& control, int64_t row, int64_t column);
    GridCell cell(const std::shared_ptr<Control>& control);
    // Moves a child to other cells, or aligns it otherwise.
    void cell(const std::shared_ptr<Control>& control, const GridCell& cell);

    // A row or a column the program has not sized is sized to its content.
    GridTrack row(int64_t index);
    void row(int64_t index, const GridTrack& track);
    GridTrack column(int64_t index);
    void column(int64_t index, const GridTrack& track);
    // How many rows and columns there are: as many as the cells taken and
    // the tracks sized reach.
    int64_t rowCount();
    int64_t columnCount();

    // The empty margin on all four sides inside the client area.
    int64_t padding();
    void padding(int64_t value);
    // The gaps between rows and between columns in use.
    int64_t rowSpacing();
    void rowSpacing(int64_t value);
    int64_t columnSpacing();
    void columnSpacing(int64_t value);

    using Control::minWidth;
    int64_t minWidth() override;
    using Control::minHeight;
    int64_t minHeight() override;
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    // Children are placed by the layout only.
    void setControlPosition(const std::shared_ptr<Control>& control, int64_t x, int64_t y) override;
    void realignChildControls() override;

    // Each child's cell, in the order of the children.
    std::vector<GridCell> fCells;
    std::vector<GridTrack> fRows;
    std::vector<GridTrack> fColumns;
    int64_t fPadding = 0;
    int64_t fRowSpacing = 0;
    int64_t fColumnSpacing = 0;

protected:
    void detach(Control& control) override;

private:
    // The index of a child of this grid; raises for any other control.
    size_t childIndex(const std::shared_ptr<Control>& control);
    // One run of the realignment: measures the tracks, sizes and places the
    // children.
    void placeChildControls();
    // The outer size around a content extent on one axis: padding, frame,
    // scroll bar.
    int64_t around(bool horizontal, int64_t content);
    // The rows the cells reach, kept as the cells change, so that adding a
    // child below the others does not look at every cell.
    int64_t rowsTaken();
    void keepRowEnd(const GridCell& cell);
    void dropRowEnd(const GridCell& cell);
    // How many cells end at each row (their row plus their span).
    std::map<int64_t, size_t> fRowEnds;
};

// Empty, Auto × Auto, padding 2, row and column spacing 4 (scaled to the
// DPI).
std::shared_ptr<GridLayout> newGridLayout();

}  // namespace orvo

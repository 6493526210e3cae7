// The grid: its tracks, spans, weights, alignments, limits and hidden
// children, worked out by hand and checked on native windows and on the core
// alone; its natural and minimum sizes; its refusals; and, from the screen,
// labels on the baseline of the fields beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "button.h"
#include "child_spec.h"
#include "combo_box.h"
#include "grid_layout.h"
#include "label.h"
#include "model_peer.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::ChildSpec;
using test::errorOf;
using test::fixed;
using test::hidden;
using test::withMinimum;
using test::modelPlace;
using test::nativePlace;
using test::Place;
using test::ScreenPixels;

struct GridChild {
    ChildSpec spec;
    GridCell cell;
};

struct GridCase {
    std::string name;
    int64_t clientWidth;
    int64_t clientHeight;
    int64_t padding;
    int64_t rowSpacing;
    int64_t columnSpacing;
    std::vector<GridTrack> columns;
    std::vector<GridTrack> rows;
    std::vector<GridChild> children;
    std::vector<Place> expected;  // a hidden child keeps where it was created: 0,0 at its own size
    std::optional<int64_t> scrollableWidth = std::nullopt;
};

void PrintTo(const GridCase& row, std::ostream* out) { *out << row.name; }

GridCell at(int64_t row, int64_t column, CellAlign xAlign = CellAlign_Start, CellAlign yAlign = CellAlign_Start) {
    return GridCell{.row = row, .column = column, .xAlign = xAlign, .yAlign = yAlign};
}

GridCell spanning(int64_t row, int64_t column, int64_t rowSpan, int64_t columnSpan) {
    return GridCell{.row = row, .column = column, .rowSpan = rowSpan, .columnSpan = columnSpan};
}

const ChildSpec expandWidth20{WidthMode_Expand, HeightMode_Static, 10, 20};
const ChildSpec auto40x20{WidthMode_Auto, HeightMode_Auto, 40, 20};

ChildSpec limited(ChildSpec spec, int64_t minWidth, int64_t minHeight, int64_t maxWidth, int64_t maxHeight) {
    spec.minWidth = minWidth;
    spec.minHeight = minHeight;
    spec.maxWidth = maxWidth;
    spec.maxHeight = maxHeight;
    return spec;
}

const std::vector<GridCase> gridCases = {
    // Columns 50 and 60 wide, rows 30 and 25 tall.
    {"ContentTracksTakeTheirLargestChild", 300, 200, 0, 5, 10, {}, {},
     {{fixed(40, 20), at(0, 0)}, {fixed(60, 30), at(0, 1)}, {fixed(50, 10), at(1, 0)}, {fixed(30, 25), at(1, 1)}},
     {{0, 0, 40, 20}, {60, 0, 60, 30}, {0, 35, 50, 10}, {60, 35, 30, 25}}},
    // The spanning child wants 120 of 40 + 4 + 40: each column grows by 18.
    {"ASpanSpreadsWhatItNeedsBeyondItsTracksOverThem", 300, 200, 2, 4, 4, {}, {},
     {{fixed(40, 20), at(0, 0)}, {fixed(40, 20), at(0, 1)}, {fixed(120, 20), spanning(1, 0, 1, 2)},
      {fixed(10, 20), at(2, 1)}},
     {{2, 2, 40, 20}, {64, 2, 40, 20}, {2, 26, 120, 20}, {64, 50, 10, 20}}},
    // A span over a stretched and a content column grows the stretched one
    // only.
    {"ASpanGrowsTheStretchedTrackItCrosses", 300, 200, 0, 0, 0, {contentTrack(), stretchTrack()}, {},
     {{fixed(40, 20), at(0, 0)}, {fixed(100, 20), spanning(1, 0, 1, 2)}, {fixed(20, 20), at(2, 1)}},
     {{0, 0, 40, 20}, {0, 20, 100, 20}, {40, 40, 20, 20}}},
    // 300 - 50 = 250 shared 1 : 2 (83 and the rest, 167).
    {"StretchedTracksShareTheRoomLeftByWeight", 300, 100, 0, 0, 0,
     {contentTrack(), stretchTrack(1), stretchTrack(2)}, {},
     {{fixed(50, 20), at(0, 0)}, {expandWidth20, at(0, 1)}, {expandWidth20, at(0, 2)}},
     {{0, 0, 50, 20}, {50, 0, 83, 20}, {133, 0, 167, 20}}},
    {"FixedTracksKeepTheirSizeWhateverTheirChildrenWant", 300, 100, 0, 0, 0, {fixedTrack(30)}, {fixedTrack(50)},
     {{fixed(40, 20), at(0, 0)}, {fixed(20, 20), at(0, 1, CellAlign_Start, CellAlign_Center)}},
     {{0, 0, 40, 20}, {30, 15, 20, 20}}},
    // Column 1 and row 1 hold hidden children only: no room, no spacing.
    {"HiddenChildrenTakeNoRoomAndNoSpacing", 300, 100, 0, 10, 10, {}, {},
     {{fixed(40, 20), at(0, 0)}, {hidden(fixed(50, 50)), at(0, 1)}, {fixed(30, 20), at(0, 2)},
      {hidden(fixed(10, 10)), at(1, 1)}, {fixed(30, 20), at(2, 0)}},
     {{0, 0, 40, 20}, {0, 0, 50, 50}, {50, 0, 30, 20}, {0, 0, 10, 10}, {0, 30, 30, 20}}},
    {"ChildrenAlignInTheirCellsOnBothAxes", 300, 200, 0, 0, 0, {fixedTrack(100)},
     {fixedTrack(60), fixedTrack(60), fixedTrack(60)},
     {{fixed(40, 20), at(0, 0, CellAlign_Center, CellAlign_Center)},
      {fixed(40, 20), at(1, 0, CellAlign_End, CellAlign_End)}, {auto40x20, at(2, 0, CellAlign_Fill, CellAlign_Fill)},
      // Static keeps its size when asked to fill.
      {fixed(40, 20), at(2, 0, CellAlign_Fill, CellAlign_Fill)}},
     {{30, 20, 40, 20}, {60, 100, 40, 20}, {0, 120, 100, 60}, {0, 120, 40, 20}}},
    // Filling a 100 × 60 cell, capped at 70 wide and at least 80 tall.
    {"AChildsLimitsWinOverItsCell", 300, 200, 0, 0, 0, {fixedTrack(100)}, {fixedTrack(60)},
     {{limited(auto40x20, 0, 80, 70, 0), at(0, 0, CellAlign_Fill, CellAlign_Fill)}}, {{0, 0, 70, 80}}},
    // Both stretched columns want 80 + 60 in 100: the first, whose child
    // fills it and may be 20, gives up the 40.
    {"ShortRoomShrinksStretchedTracksTowardsWhatTheyMustHave", 100, 60, 0, 0, 0, {stretchTrack(), stretchTrack()}, {},
     {{limited({WidthMode_Auto, HeightMode_Static, 80, 20}, 20, 0, 80, 0), at(0, 0, CellAlign_Fill)},
      {fixed(60, 20), at(0, 1)}},
     {{0, 0, 40, 20}, {40, 0, 60, 20}}},
    // Nothing can give: the grid scrolls its 80 + 60.
    {"ARoomTooShortForWhatTracksMustHaveScrolls", 100, 60, 0, 0, 0, {stretchTrack(), stretchTrack()}, {},
     {{fixed(80, 20), at(0, 0)}, {fixed(60, 20), at(0, 1)}}, {{0, 0, 80, 20}, {80, 0, 60, 20}}, 140},
};

// A grid with a model peer (the core alone), or a native one.
std::shared_ptr<GridLayout> makeGrid(bool model) {
    if (!model) return newGridLayout();
    auto grid = std::make_shared<GridLayout>();
    grid->fPeer = std::make_shared<test::ModelContainerPeer>();
    grid->init();
    return grid;
}

class GridTest : public test::NativeWindowTest {
protected:
    // A grid of the case's client size and settings, shown as a window's
    // content; the children are added after it has its size.
    std::shared_ptr<GridLayout> gridFor(const GridCase& row, bool model) {
        auto grid = makeGrid(model);
        grid->padding(row.padding);
        grid->rowSpacing(row.rowSpacing);
        grid->columnSpacing(row.columnSpacing);
        for (size_t i = 0; i < row.columns.size(); ++i) grid->column(static_cast<int64_t>(i), row.columns[i]);
        for (size_t i = 0; i < row.rows.size(); ++i) grid->row(static_cast<int64_t>(i), row.rows[i]);
        grid->width(row.clientWidth);
        grid->height(row.clientHeight);
        if (!model) {
            auto window = makeWindow();
            window->add(grid);
            window->show();
        }
        return grid;
    }
};

class Grids : public GridTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(Grids, ModelAndNativeWindowsTakeTheComputedPlaces) {
    const GridCase& row = GetParam();
    for (bool model : {false, true}) {
        SCOPED_TRACE(model ? "model peers" : "native windows");
        auto grid = gridFor(row, model);
        std::vector<std::shared_ptr<Control>> children;
        for (const auto& child : row.children) {
            children.push_back(model ? test::newModelChild(child.spec) : test::newChild(child.spec));
            grid->add(children.back(), child.cell);
        }
        ASSERT_EQ(children.size(), row.expected.size());
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            EXPECT_EQ(modelPlace(*children[i]), row.expected[i]);
            if (model || !children[i]->visible()) continue;  // a hidden child is never placed
            EXPECT_EQ(nativePlace(test::handleOf(children[i])), row.expected[i]);
        }
        if (row.scrollableWidth) {
            EXPECT_EQ(grid->scrollableWidth(), *row.scrollableWidth);
        }
        // Laid out again, nothing moves.
        triggerRelayout(*grid);
        for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(modelPlace(*children[i]), row.expected[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Grids, ::testing::ValuesIn(gridCases),
                         [](const auto& info) { return info.param.name; });

struct GridSizeCase {
    std::string name;
    std::vector<GridTrack> columns;
    std::vector<GridChild> children;
    int64_t naturalWidth;
    int64_t naturalHeight;
    int64_t minWidth;
    int64_t minHeight;
};

void PrintTo(const GridSizeCase& row, std::ostream* out) { *out << row.name; }

// Padding 2 and spacing 4 throughout.
const std::vector<GridSizeCase> gridSizeCases = {
    {"TracksAddUpWithTheSpacingBetweenThem", {},
     {{fixed(80, 20), at(0, 0)}, {fixed(50, 30), at(0, 1)}, {fixed(60, 10), at(1, 0)}},
     2 + 80 + 4 + 50 + 2, 2 + 30 + 4 + 10 + 2, 8, 8},
    {"AHiddenChildTakesNoRoom", {}, {{fixed(80, 20), at(0, 0)}, {hidden(fixed(90, 90)), at(1, 1)}}, 84, 24, 4, 4},
    {"ASpanWiderThanItsTracksWidensThem", {},
     {{fixed(30, 20), at(0, 0)}, {fixed(30, 20), at(0, 1)}, {fixed(100, 20), spanning(1, 0, 1, 2)}},
     104, 48, 8, 8},
    {"AFixedColumnIsItsSize", {fixedTrack(25)}, {{fixed(80, 20), at(0, 0)}}, 29, 24, 29, 4},
    {"MinimumsAddUpAcrossTheColumns", {},
     {{withMinimum(fixed(80, 20), 30, 10), at(0, 0)}, {withMinimum(fixed(80, 20), 25, 15), at(0, 1)}}, 168, 24, 63,
     19},
    {"AnExpandChildMakesTheWidthUnknown", {}, {{fixed(80, 20), at(0, 0)}, {expandWidth20, at(0, 1)}}, -1, 24, 8, 4},
    {"NoChildren", {}, {}, 4, 4, 4, 4},
};

class GridSizes : public GridTest, public ::testing::WithParamInterface<GridSizeCase> {};

TEST_P(GridSizes, FollowTheTracksThePaddingAndTheSpacing) {
    const GridSizeCase& row = GetParam();
    for (bool model : {false, true}) {
        SCOPED_TRACE(model ? "model peers" : "native windows");
        auto grid = makeGrid(model);
        grid->padding(2);
        grid->rowSpacing(4);
        grid->columnSpacing(4);
        for (size_t i = 0; i < row.columns.size(); ++i) grid->column(static_cast<int64_t>(i), row.columns[i]);
        // Large enough for no scroll bar, and sized by nothing while Auto.
        grid->width(1000);
        grid->height(1000);
        grid->widthMode(WidthMode_Auto);
        grid->heightMode(HeightMode_Auto);
        for (const auto& child : row.children)
            grid->add(model ? test::newModelChild(child.spec) : test::newChild(child.spec), child.cell);
        EXPECT_EQ(grid->naturalWidth(), row.naturalWidth);
        EXPECT_EQ(grid->naturalHeight(), row.naturalHeight);
        EXPECT_EQ(grid->minWidth(), row.minWidth);
        EXPECT_EQ(grid->minHeight(), row.minHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSizes, ::testing::ValuesIn(gridSizeCases),
                         [](const auto& info) { return info.param.name; });

// A model child whose text's top lies so far below its own top (its
// baseline 16 further down), or that shows no text.
std::shared_ptr<Control> textChild(int64_t width, int64_t height, std::optional<int64_t> textTop) {
    auto child = test::newModelChild(fixed(width, height));
    static_cast<test::ModelPeer&>(child->peer()).fTextTop = textTop;
    return child;
}

TEST_F(GridTest, BaselineAlignedChildrenShareTheirRowsBaseline) {
    auto grid = makeGrid(true);
    grid->padding(0);
    grid->rowSpacing(4);
    grid->columnSpacing(0);
    grid->width(400);
    grid->height(300);
    auto baseline = [](int64_t column) {
        return GridCell{.row = 0, .column = column, .yAlign = CellAlign_Baseline};
    };
    // Baselines 16, 21 and 16 below the tops; the first reaches 12 below
    // its baseline, the second 9: the row is 21 + 12 tall.
    auto label = textChild(40, 28, 0);
    auto field = textChild(80, 30, 5);
    auto noText = textChild(30, 10, std::nullopt);
    auto unaligned = textChild(30, 20, 0);
    grid->add(label, baseline(0));
    grid->add(field, baseline(1));
    grid->add(noText, baseline(2));
    grid->add(unaligned, at(0, 3));
    auto below = textChild(30, 20, 0);
    grid->add(below, at(1, 0));
    EXPECT_EQ(modelPlace(*label), (Place{0, 5, 40, 28}));
    EXPECT_EQ(modelPlace(*field), (Place{40, 0, 80, 30}));
    // Without text: at the top, as Start.
    EXPECT_EQ(modelPlace(*noText), (Place{120, 0, 30, 10}));
    EXPECT_EQ(modelPlace(*unaligned), (Place{150, 0, 30, 20}));
    EXPECT_EQ(modelPlace(*below), (Place{0, 33 + 4, 30, 20}));
}

TEST_F(GridTest, CellsFollowTheirChildrenWhenOthersAreRemovedOrMoved) {
    auto grid = newGridLayout();
    grid->padding(0);
    grid->rowSpacing(0);
    grid->columnSpacing(0);
    auto window = makeWindow();
    window->add(grid);
    window->show();
    auto first = test::newChild(fixed(40, 20));
    auto second = test::newChild(fixed(50, 20));
    auto third = test::newChild(fixed(60, 20));
    grid->add(first, 0, 0);
    grid->add(second, 0, 1);
    // Without a cell: the first column of a new row.
    grid->add(third);
    EXPECT_EQ(grid->cell(third), at(1, 0));
    grid->remove(second);
    EXPECT_EQ(grid->cell(third), at(1, 0));
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(modelPlace(*third), (Place{0, 20, 60, 20}));
    EXPECT_EQ(nativePlace(test::handleOf(third)), (Place{0, 20, 60, 20}));
    grid->cell(third, at(0, 2, CellAlign_Start, CellAlign_Start));
    EXPECT_EQ(modelPlace(*third), (Place{40, 0, 60, 20}));
    EXPECT_EQ(nativePlace(test::handleOf(third)), (Place{40, 0, 60, 20}));
    EXPECT_EQ(grid->columnCount(), 3);
    // A removed child has no cell here any more.
    EXPECT_EQ(errorOf([&] { grid->cell(second); }), "The control is not in this grid.");
}

// A child added without a cell goes below the rows the other cells reach as
// they are now: after moves, removals and a refused add.
TEST_F(GridTest, AChildWithoutACellGoesBelowTheRowsTheCellsReachNow) {
    auto grid = makeGrid(true);
    auto tall = test::newModelChild(fixed(10, 10));
    grid->add(tall, GridCell{.row = 0, .rowSpan = 3});
    auto moved = test::newModelChild(fixed(10, 10));
    grid->add(moved);
    EXPECT_EQ(grid->cell(moved).row, 3);
    grid->cell(moved, GridCell{.row = 9, .column = 2});
    auto afterMove = test::newModelChild(fixed(10, 10));
    grid->add(afterMove);
    EXPECT_EQ(grid->cell(afterMove).row, 10);
    grid->remove(moved);
    auto afterRemoval = test::newModelChild(fixed(10, 10));
    grid->add(afterRemoval);
    EXPECT_EQ(grid->cell(afterRemoval).row, 11);
    EXPECT_EQ(grid->rowCount(), 12);
    grid->remove(afterMove);
    grid->remove(afterRemoval);
    EXPECT_EQ(grid->rowCount(), 3);
    auto taken = test::newModelChild(fixed(10, 10));
    auto other = makeGrid(true);
    other->add(taken);
    EXPECT_EQ(errorOf([&] { grid->add(taken, GridCell{.row = 50}); }), "Control can be added only to one container.");
    auto last = test::newModelChild(fixed(10, 10));
    grid->add(last);
    EXPECT_EQ(grid->cell(last).row, 3);
    EXPECT_EQ(grid->rowCount(), 4);
}

TEST_F(GridTest, RefusesCellsTracksAndMovesItCannotTake) {
    auto grid = newGridLayout();
    auto child = test::newChild(fixed(10, 10));
    struct Refusal {
        std::string name;
        std::function<void()> call;
        std::string error;
    };
    std::vector<Refusal> refusals = {
        {"negative row", [&] { grid->add(child, -1, 0); },
         "A grid cell's row and column must be 0 or more and less than 100000."},
        {"far column", [&] { grid->add(child, 0, 100000); },
         "A grid cell's row and column must be 0 or more and less than 100000."},
        {"no span", [&] { grid->add(child, GridCell{.rowSpan = 0}); },
         "A grid cell spans at least one row and one column, and no further than row and column 99999."},
        {"span too far", [&] { grid->add(child, GridCell{.column = 99999, .columnSpan = 2}); },
         "A grid cell spans at least one row and one column, and no further than row and column 99999."},
        {"row span whose end overflows", [&] { grid->add(child, GridCell{.row = 1, .rowSpan = INT64_MAX}); },
         "A grid cell spans at least one row and one column, and no further than row and column 99999."},
        {"column span whose end overflows",
         [&] { grid->add(child, GridCell{.column = 1, .columnSpan = INT64_MAX}); },
         "A grid cell spans at least one row and one column, and no further than row and column 99999."},
        {"baseline across", [&] { grid->add(child, GridCell{.xAlign = CellAlign_Baseline}); },
         "A grid cell aligns on the baseline vertically only."},
        {"negative fixed", [&] { grid->column(0, fixedTrack(-1)); }, "A fixed grid track's size must be 0 or more."},
        {"no weight", [&] { grid->row(0, stretchTrack(0)); }, "A stretched grid track's weight must be 1 or more."},
        {"negative track", [&] { grid->row(-1, contentTrack()); },
         "A grid's row or column must be 0 or more and less than 100000."},
        {"no control", [&] { grid->add(nullptr, 0, 0); }, "No control to add."},
        {"not a child", [&] { grid->cell(child, at(0, 0)); }, "The control is not in this grid."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(errorOf(refusal.call), refusal.error);
        // Nothing was kept of it.
        EXPECT_TRUE(grid->childControls().empty());
        EXPECT_TRUE(grid->fCells.empty());
        EXPECT_EQ(grid->columnCount(), 0);
        EXPECT_EQ(grid->rowCount(), 0);
    }
    grid->add(child, 0, 0);
    EXPECT_EQ(errorOf([&] { child->x(5); }), "Controls inside a GridLayout cannot be moved manually.");
    // A move to cells whose end overflows is refused the same way, and the
    // child keeps its cell.
    for (const GridCell& beyond : {GridCell{.row = 2, .rowSpan = INT64_MAX}, GridCell{.column = 3, .columnSpan = INT64_MAX},
                                GridCell{.row = 99999, .rowSpan = INT64_MAX - 99998}}) {
        EXPECT_EQ(errorOf([&] { grid->cell(child, beyond); }),
                  "A grid cell spans at least one row and one column, and no further than row and column 99999.");
        EXPECT_EQ(grid->cell(child), at(0, 0));
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->columnCount(), 1);
    }
    // A child refused by a second grid leaves that grid as it was.
    auto other = newGridLayout();
    EXPECT_EQ(errorOf([&] { other->add(child, 0, 0); }), "Control can be added only to one container.");
    EXPECT_TRUE(other->fCells.empty());
}

TEST_F(GridTest, TheDefaultsAreContentTracksAndScaledGaps) {
    auto grid = newGridLayout();
    EXPECT_EQ(grid->padding(), scaleToDpi(int64_t{2}));
    EXPECT_EQ(grid->rowSpacing(), scaleToDpi(int64_t{4}));
    EXPECT_EQ(grid->columnSpacing(), scaleToDpi(int64_t{4}));
    EXPECT_EQ(grid->column(7), contentTrack());
    EXPECT_EQ(grid->widthMode(), WidthMode_Auto);
    EXPECT_EQ(grid->heightMode(), HeightMode_Auto);
    grid->row(3, fixedTrack(12));
    EXPECT_EQ(grid->row(3), fixedTrack(12));
    EXPECT_EQ(grid->rowCount(), 4);
}

// Where the lowest row of a control's red ink, or of its dark ink, lies on
// the screen, once two copies of the screen agree; the control's borders
// are left out by looking only inside the given margins, and its right
// half (a drop-down button) by looking at its left half.
class GridBaselines : public GridTest {
protected:
    static int inkBottom(HWND handle, bool red, int marginX, int marginY) {
        auto bottom = [&] {
            RECT area{};
            GetWindowRect(handle, &area);
            ScreenPixels pixels(area);
            int lowest = -1;
            for (int y = marginY; y < pixels.height() - marginY; ++y)
                for (int x = marginX; x < pixels.width() / 2; ++x) {
                    COLORREF pixel = pixels.at(x, y);
                    bool ink = red ? GetRValue(pixel) - std::max(GetGValue(pixel), GetBValue(pixel)) > 80
                                   : GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 150;
                    if (ink) lowest = y;
                }
            return lowest < 0 ? -1 : static_cast<int>(area.top) + lowest;
        };
        int shown = -1, previous = -2;
        test::pumpUntil([&] {
            previous = std::exchange(shown, bottom());
            return shown >= 0 && shown == previous;
        });
        return shown;
    }
};


TEST_F(GridBaselines, ScreenLabelsStandOnTheBaselineOfTheFieldsBesideThem) {
    auto window = makeWindow();
    auto grid = newGridLayout();
    grid->column(1, stretchTrack());
    auto onBaseline = [](int64_t row, int64_t column) {
        return GridCell{.row = row, .column = column, .yAlign = CellAlign_Baseline};
    };
    // Letters without descenders: the ink ends on the baseline.
    auto fieldLabel = newLabel("Name H");
    auto field = newTextBox("HHH");
    auto choiceLabel = newLabel("Country H");
    auto choice = newComboBox();
    choice->addItem("HHH");
    choice->selectedIndex(0);
    auto buttonLabel = newLabel("Folder H");
    auto button = newButton("HHH");
    struct Row {
        std::shared_ptr<Label> label;
        std::shared_ptr<Control> other;
        bool redInk;  // the field's text is red: its selection would show none
    };
    std::vector<Row> rows = {{fieldLabel, field, true}, {choiceLabel, choice, false}, {buttonLabel, button, false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& [label, other, redInk] = rows[i];
        label->textColor(rgb(255, 0, 0));
        // A larger font in the field: the label moves down to its baseline.
        other->fontSize(scaleToDpi(int64_t{22}));
        grid->add(label, onBaseline(static_cast<int64_t>(i), 0));
        grid->add(other, onBaseline(static_cast<int64_t>(i), 1));
    }
    field->textColor(rgb(255, 0, 0));
    window->add(grid);
    window->show();
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, static_cast<int>(scaleToDpi(int64_t{420})),
                 static_cast<int>(scaleToDpi(int64_t{260})), 0);
    for (auto& [label, other, redInk] : rows) {
        SCOPED_TRACE(label->text());
        int labelBottom = inkBottom(test::handleOf(label), true, 0, 0);
        int otherBottom = inkBottom(test::handleOf(other), redInk, 4, 3);
        ASSERT_GE(labelBottom, 0);
        ASSERT_GE(otherBottom, 0);
        EXPECT_EQ(labelBottom, otherBottom);
    }
}

}  // namespace
}  // namespace orvo

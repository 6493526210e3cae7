/*
 * Tests how a row or column container turns its size, padding, spacing and alignment, and its
 * children's size modes, into child places, natural and minimum sizes and scroll ranges. Two
 * tables drive parameterized tests that run every row twice, once on native windows and once on
 * model peers, and expect the same numbers from both. The remaining tests build small trees and
 * change one thing, such as a hidden child, a removed child or a new size, then compare the
 * model's places with those of the real windows. Some also count window calls through replaced
 * system functions, so those counters must be installed after the setup whose calls are not to be
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "child_spec.h"
#include "native_container.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "model_peer.h"
#include "native_window_test.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::ChildSpec;
using test::errorOf;
using test::fixed;
using test::hidden;
using test::withMinimum;
using test::newChild;
using test::newModelChild;
using test::modelPlace;
using test::nativePlace;
using test::Place;


// A row or column with a model peer; its alignment, spacing and padding
// are the caller's to set.
std::shared_ptr<LayoutContainer> newModelLayoutContainer(Layout layout) {
    // The peer is assigned before init(), so init() already finds the model peer in place. The
    // hand-built CountingContainer further down keeps the same order.
    auto container = std::make_shared<LayoutContainer>();
    container->fPeer = std::make_shared<test::ModelContainerPeer>();
    container->init();
    container->layout(layout);
    return container;
}


// One row of the layout table, filled by position, so the order of the fields matters. The
// children and expected lists run in parallel, one place for each child, hidden ones included. An
// empty optional means the scroll size is not checked; a row that gives only the height has to
// write std::nullopt for the width first.
struct LayoutCase {
    std::string name;
    Layout layout;
    int64_t clientWidth;
    int64_t clientHeight;
    int64_t padding;
    int64_t spacing;
    XAlign xAlign;
    YAlign yAlign;
    std::vector<ChildSpec> children;
    std::vector<Place> expected;  // a hidden child keeps where it was created: 0,0 at its own size
    std::optional<int64_t> scrollableWidth = std::nullopt;
    std::optional<int64_t> scrollableHeight = std::nullopt;
};

// GoogleTest finds this overload through the type's namespace and uses it when it prints a
// parameter; without it a failure would show the struct as raw bytes.
void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }

// The size in a spec is only the starting size along a Fill axis. In the first table row this
// child starts at 10 by 10 and ends at 284 by 118: 300 less two paddings of 8 across, and 200 - 16
// padding - 16 spacing - 30 - 20 down.
const ChildSpec fillBoth{WidthMode_Fill, HeightMode_Fill, 10, 10};
const ChildSpec fillWidthAuto20{WidthMode_Fill, HeightMode_Auto, 10, 20};
const ChildSpec static50Auto20{WidthMode_Static, HeightMode_Auto, 50, 20};
// The last value caps the width, and 0 means no cap. Alone in a row 200 wide, a cap of 50 leaves
// 150 pixels for the alignment: x is 0 under left, 75 under center and 150 under right. Without a
// cap, beside a fixed child of 50, the child takes all 150 and the alignment has nothing left to
// distribute.
ChildSpec fillWidthMax(int64_t maxWidth) { return {WidthMode_Fill, HeightMode_Static, 10, 20, 0, 0, maxWidth}; }

// Places are relative to the container's inner area. Fill shares are rounded down: in the row 301
// wide, 301 - 4 padding - 8 spacing - 50 leaves 239, so two Fill children get 119 each and one
// pixel stays empty at the end. A cap does not pass its unused share on: with the first child held
// to 50, the second still gets 119 and starts at 2 + 50 + 4 = 56. The scrolling column needs 8 +
// 30 + 8 + 40 + 8 + 30 + 8 = 132, its Fill child standing at its minimum of 40.
const std::vector<LayoutCase> layoutCases = {
    {"ColumnSharesFreeHeightWithItsFillChild", Layout_Vertical, 300, 200, 8, 8, XAlign_Left, YAlign_Top,
     {fixed(100, 30), fillBoth, fillWidthAuto20},
     {{8, 8, 100, 30}, {8, 46, 284, 118}, {8, 172, 284, 20}}},
    {"RowSharesFreeWidthLeavingTheRemainderAfterTheLastChild", Layout_Horizontal, 301, 40, 2, 4, XAlign_Left,
     YAlign_Top, {fillWidthAuto20, fillWidthAuto20, static50Auto20},
     {{2, 2, 119, 20}, {125, 2, 119, 20}, {248, 2, 50, 20}}},
    {"SpreadPutsEqualGapsBetweenChildren", Layout_Horizontal, 200, 40, 0, 0, XAlign_Spread, YAlign_Top,
     {fixed(40, 20), fixed(40, 20), fixed(40, 20)},
     {{0, 0, 40, 20}, {80, 0, 40, 20}, {160, 0, 40, 20}}},
    {"CenterHalvesTheFreeSpace", Layout_Horizontal, 200, 40, 0, 10, XAlign_Center, YAlign_Top,
     {fixed(40, 20), fixed(40, 20)},
     {{55, 0, 40, 20}, {105, 0, 40, 20}}},
    {"AHiddenChildTakesNoSpacing", Layout_Horizontal, 200, 40, 0, 10, XAlign_Center, YAlign_Top,
     {fixed(40, 20), hidden(fixed(40, 20)), fixed(40, 20)},
     {{55, 0, 40, 20}, {0, 0, 40, 20}, {105, 0, 40, 20}}},
    {"RightAndBottomKeepThePaddingAtTheFarEdges", Layout_Horizontal, 200, 40, 4, 10, XAlign_Right, YAlign_Bottom,
     {fixed(40, 20), fixed(40, 20)},
     {{106, 16, 40, 20}, {156, 16, 40, 20}}},
    {"ColumnCentresEachChildInTheWholeInnerWidth", Layout_Vertical, 300, 200, 8, 8, XAlign_Center, YAlign_Center,
     {fixed(100, 30), fixed(51, 30)},
     {{100, 66, 100, 30}, {124, 104, 51, 30}}},
    {"TooSmallAColumnScrollsAndGivesMinimumSizes", Layout_Vertical, 300, 50, 8, 8, XAlign_Left, YAlign_Top,
     {fixed(100, 30), {WidthMode_Static, HeightMode_Fill, 100, 10, 0, 40}, fixed(100, 30)},
     {{8, 8, 100, 30}, {8, 46, 100, 40}, {8, 94, 100, 30}}, std::nullopt, 132},
    {"ASingleChildUnderSpreadIsCentred", Layout_Horizontal, 200, 40, 0, 0, XAlign_Spread, YAlign_Top,
     {fixed(40, 20)},
     {{80, 0, 40, 20}}},
    {"SpaceAFillChildCannotUseStaysEmpty", Layout_Horizontal, 301, 40, 2, 4, XAlign_Left, YAlign_Top,
     {{WidthMode_Fill, HeightMode_Auto, 10, 20, 0, 0, 50}, fillWidthAuto20, static50Auto20},
     {{2, 2, 50, 20}, {56, 2, 119, 20}, {179, 2, 50, 20}}},
    {"AStaticChildIsEnlargedToItsMinimum", Layout_Horizontal, 200, 40, 0, 0, XAlign_Left, YAlign_Top,
     {{WidthMode_Static, HeightMode_Static, 30, 20, 40}},
     {{0, 0, 40, 20}}},
    {"SpreadDividesTheFreeSpaceAmongTheShownChildren", Layout_Horizontal, 200, 40, 0, 10, XAlign_Spread,
     YAlign_Top, {fixed(40, 20), hidden(fixed(40, 20)), fixed(40, 20)},
     {{0, 0, 40, 20}, {0, 0, 40, 20}, {160, 0, 40, 20}}},
    {"ASingleShownChildAmongHiddenOnesIsCentredUnderSpread", Layout_Horizontal, 200, 40, 0, 10, XAlign_Spread,
     YAlign_Top, {hidden(fixed(40, 20)), fixed(40, 20), hidden(fixed(40, 20))},
     {{0, 0, 40, 20}, {80, 0, 40, 20}, {0, 0, 40, 20}}},
    {"AFillMinimumWiderThanTheColumnDoesNotWidenTheInnerArea", Layout_Vertical, 100, 40, 0, 0, XAlign_Center,
     YAlign_Center, {{WidthMode_Fill, HeightMode_Static, 10, 20, 103}},
     {{-1, 10, 103, 20}}, 100},
    {"ACappedFillChildAloneIsPlacedLeft", Layout_Horizontal, 200, 40, 0, 0, XAlign_Left, YAlign_Top,
     {fillWidthMax(50)}, {{0, 0, 50, 20}}},
    {"ACappedFillChildAloneIsCentred", Layout_Horizontal, 200, 40, 0, 0, XAlign_Center, YAlign_Top,
     {fillWidthMax(50)}, {{75, 0, 50, 20}}},
    {"ACappedFillChildAloneIsPlacedRight", Layout_Horizontal, 200, 40, 0, 0, XAlign_Right, YAlign_Top,
     {fillWidthMax(50)}, {{150, 0, 50, 20}}},
    {"AFillChildTakesTheFreeSpaceUnderLeft", Layout_Horizontal, 200, 40, 0, 0, XAlign_Left, YAlign_Top,
     {fillWidthMax(0), fixed(50, 20)}, {{0, 0, 150, 20}, {150, 0, 50, 20}}},
    {"AFillChildTakesTheFreeSpaceUnderRight", Layout_Horizontal, 200, 40, 0, 0, XAlign_Right, YAlign_Top,
     {fillWidthMax(0), fixed(50, 20)}, {{0, 0, 150, 20}, {150, 0, 50, 20}}},
    {"AFillChildTakesTheFreeSpaceUnderCenter", Layout_Horizontal, 200, 40, 0, 0, XAlign_Center, YAlign_Top,
     {fillWidthMax(0), fixed(50, 20)}, {{0, 0, 150, 20}, {150, 0, 50, 20}}},
    {"AFillChildTakesTheFreeSpaceUnderSpread", Layout_Horizontal, 200, 40, 0, 0, XAlign_Spread, YAlign_Top,
     {fillWidthMax(0), fixed(50, 20)}, {{0, 0, 150, 20}, {150, 0, 50, 20}}},
};

// Fixture with the builders for containers that live in a real window. containerFor() shows an
// empty container and leaves the children to the test, so each add() works on live windows, while
// shownColumnOf() adds its child first and shows the finished tree.
class LayoutTest : public test::NativeWindowTest {
protected:
    // A container of the row's client size, shown as a window's content;
    // the children are added after it has its size.
    std::shared_ptr<LayoutContainer> containerFor(const LayoutCase& row) {
        auto window = makeWindow();
        auto container = newLayoutContainer(row.layout);
        configure(*container, row);
        // The container is placed and shown before it has children, so the places checked later
        // come from adding children to a container already on screen.
        window->add(container);
        window->show();
        return container;
    }

    // The row's padding, spacing, alignment and client size.
    static void configure(LayoutContainer& container, const LayoutCase& row) {
        // Shared by the native and the model run, so both start from the same numbers. The
        // explicit width and height fix the container's size, so that it does not follow its
        // content.
        container.padding(row.padding);
        container.spacing(row.spacing);
        container.xAlign(row.xAlign);
        container.yAlign(row.yAlign);
        container.width(row.clientWidth);
        container.height(row.clientHeight);
    }

    // A column without padding around one child, of the given size, shown
    // as a window's content.
    std::shared_ptr<LayoutContainer> shownColumnOf(const std::shared_ptr<Control>& child, int64_t width,
                                                   int64_t height) {
        auto window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        // With no padding and a single child, the whole given size is available to the child and
        // the default spacing plays no part.
        column->padding(0);
        column->add(child);
        column->width(width);
        column->height(height);
        window->add(column);
        window->show();
        return column;
    }
};

class Layouts : public LayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

// Native windows, then the core alone with model peers (no native window,
// no message: the layout's own rule, apart from the windows).
TEST_P(Layouts, ModelAndNativeWindowsTakeTheComputedPlaces) {
    // The children are added to an already configured container, and the places are read only
    // after the last one is in, because each further child can shift the earlier ones. For
    // example, a second child of 40 in the centred row 200 wide with spacing 10 moves the first
    // from 80 to 55.
    const LayoutCase& row = GetParam();
    for (bool model : {false, true}) {
        SCOPED_TRACE(model ? "model peers" : "native windows");
        std::shared_ptr<LayoutContainer> container;
        if (model) {
            container = newModelLayoutContainer(row.layout);
            configure(*container, row);
        } else {
            container = containerFor(row);
        }
        std::vector<std::shared_ptr<Control>> children;
        for (const auto& spec : row.children) {
            children.push_back(model ? newModelChild(spec) : newChild(spec));
            container->add(children.back());
        }
        // Stops the test when a table row lists too few or too many places, since the loop below
        // indexes both lists with one counter.
        ASSERT_EQ(children.size(), row.expected.size());
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            // The model's place is checked for hidden children too. Their expected 0,0 shows that
            // the layout passed over them instead of giving them a slot.
            EXPECT_EQ(modelPlace(*children[i]), row.expected[i]);
            if (model || !children[i]->visible()) continue;  // a hidden child is never placed
            // A child window hangs under the container's inner window, not its outer one. That
            // makes the native coordinates directly comparable with the model's, which count from
            // the same inner area.
            EXPECT_EQ(GetParent(test::handleOf(children[i])), test::windowsOf(container).fInnerHandle);
            EXPECT_EQ(nativePlace(test::handleOf(children[i])), row.expected[i]);
        }
        if (row.scrollableWidth) {
            EXPECT_EQ(container->scrollableWidth(), *row.scrollableWidth);
        }
        if (row.scrollableHeight) {
            EXPECT_EQ(container->scrollableHeight(), *row.scrollableHeight);
            if (!model) {
                // The inner window is as tall as the scrollable content, not as the visible part:
                // 132 in the scrolling column, whose height is only 50.
                EXPECT_EQ(nativePlace(test::windowsOf(container).fInnerHandle).height, *row.scrollableHeight);
            }
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Layouts, ::testing::ValuesIn(layoutCases),
                         [](const auto& info) { return info.param.name; });

// One row of the size table. A natural size of -1 means unknown, which is what an Expand child
// causes along its axis; the minimums stay known even then.
struct SizeCase {
    std::string name;
    Layout layout;
    std::vector<ChildSpec> children;
    int64_t naturalWidth;
    int64_t naturalHeight;
    int64_t minWidth;
    int64_t minHeight;
};

void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }

// Padding 2 and spacing 4 throughout.
const std::vector<SizeCase> sizeCases = {
    {"RowSumsWidthsAndTakesTheTallest", Layout_Horizontal, {fixed(80, 20), fixed(80, 30)}, 168, 34, 8, 4},
    {"AHiddenChildAddsNoSpacing", Layout_Horizontal, {fixed(80, 20), hidden(fixed(90, 90)), fixed(80, 30)},
     168, 34, 8, 4},
    {"ColumnTakesTheWidestAndSumsHeights", Layout_Vertical, {fixed(80, 20), fixed(60, 30)}, 84, 58, 4, 8},
    {"MinimumsAddUpAlongTheAxis", Layout_Horizontal,
     {withMinimum(fixed(80, 20), 30, 10), withMinimum(fixed(80, 20), 25, 15)}, 168, 24, 63, 19},
    {"AnExpandChildMakesTheWidthUnknown", Layout_Horizontal,
     {fixed(80, 20), {WidthMode_Expand, HeightMode_Static, 10, 20}}, -1, 24, 8, 4},
    {"AnExpandChildMakesTheHeightUnknown", Layout_Vertical,
     {fixed(80, 20), {WidthMode_Static, HeightMode_Expand, 10, 20}}, 84, -1, 4, 8},
    {"NoChildren", Layout_Vertical, {}, 4, 4, 4, 4},
};

class NaturalSizes : public LayoutTest, public ::testing::WithParamInterface<SizeCase> {};

// Against native windows, then against the core alone with model peers.
TEST_P(NaturalSizes, FollowTheChildrenThePaddingAndTheSpacing) {
    // Each run builds a fresh container that is not put in a window, so the sizes come from the
    // children, padding and spacing alone.
    const SizeCase& row = GetParam();
    for (bool model : {false, true}) {
        SCOPED_TRACE(model ? "model peers" : "native windows");
        auto container = model ? newModelLayoutContainer(row.layout) : newLayoutContainer(row.layout);
        container->padding(2);
        container->spacing(4);
        // Large enough for no scroll bar, and sized by nothing while Auto.
        container->width(1000);
        container->height(1000);
        // Auto has to be set after the explicit sizes. A container given a width reports that
        // width as its natural one, so in the reverse order every row would read 1000.
        container->widthMode(WidthMode_Auto);
        container->heightMode(HeightMode_Auto);
        for (const auto& spec : row.children) container->add(model ? newModelChild(spec) : newChild(spec));
        // Along the axis sizes add up, across it the largest counts. The first row gives 2 + 80 +
        // 4 + 80 + 2 = 168 by 2 + 30 + 2 = 34. Its children have no minimum, which leaves padding
        // and spacing: 8 by 4. With minimum widths of 30 and 25 the minimum becomes 2 + 30 + 4 +
        // 25 + 2 = 63.
        EXPECT_EQ(container->naturalWidth(), row.naturalWidth);
        EXPECT_EQ(container->naturalHeight(), row.naturalHeight);
        EXPECT_EQ(container->minWidth(), row.minWidth);
        EXPECT_EQ(container->minHeight(), row.minHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalSizes, ::testing::ValuesIn(sizeCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(LayoutTest, AChildHiddenLaterKeepsItsLastPlace) {
    auto row = newLayoutContainer(Layout_Horizontal);
    row->padding(0);
    row->spacing(10);
    row->xAlign(XAlign_Spread);
    row->width(200);
    row->height(40);
    std::vector<std::shared_ptr<Control>> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(newChild(fixed(40, 20)));
        row->add(children.back());
    }
    // 60 free pixels, 30 a gap.
    EXPECT_EQ(modelPlace(*children[1]), (Place{80, 0, 40, 20}));
    EXPECT_EQ(modelPlace(*children[2]), (Place{160, 0, 40, 20}));

    // Hiding a child lays the others out again at once; the test calls nothing else before it
    // reads their places.
    children[1]->hide();
    EXPECT_EQ(modelPlace(*children[1]), (Place{80, 0, 40, 20}));
    EXPECT_FALSE(IsWindowVisible(test::handleOf(children[1])));
    // The shown two have one spacing and one gap between them: 110 free
    // pixels, all of them the gap.
    EXPECT_EQ(modelPlace(*children[0]), (Place{0, 0, 40, 20}));
    // The position is 40 + 10 + 110 = 160. If the gap were still the earlier 30, the child would
    // land at 80.
    EXPECT_EQ(modelPlace(*children[2]), (Place{160, 0, 40, 20}));
    EXPECT_EQ(nativePlace(test::handleOf(children[2])), (Place{160, 0, 40, 20}));
}

TEST_F(LayoutTest, StaticAndExpandContainersReportTheirOwnNaturalWidth) {
    auto container = newLayoutContainer(Layout_Horizontal);
    container->add(newChild(fixed(80, 20)));
    // Narrower than the child's 80 on purpose, so a result of 33 can only be the container's own
    // width and not a sum over its children.
    container->width(33);
    EXPECT_EQ(container->naturalWidth(), 33);
    container->widthMode(WidthMode_Expand);
    EXPECT_EQ(container->naturalWidth(), -1);
}

TEST_F(LayoutTest, AnAutoContainerInsideALayoutGrowsWithAnExpandingChild) {
    auto window = makeWindow();
    auto outer = newLayoutContainer(Layout_Vertical);
    // Neither container has padding, so the client width has to reach the innermost child
    // undiminished and the widths can be compared directly.
    outer->padding(0);
    auto inner = newLayoutContainer(Layout_Horizontal);
    inner->padding(0);
    // The inner row keeps its default Auto width. An Expand child makes that natural width
    // unknown, and the column answers an unknown width by giving the row all it has.
    auto expanding = newChild({WidthMode_Expand, HeightMode_Static, 10, 20});
    inner->add(expanding);
    outer->add(inner);
    window->add(outer);
    outer->widthMode(WidthMode_Fill);
    outer->heightMode(HeightMode_Fill);
    window->show();
    // The unknown width of the inner row lets it take the column's width.
    EXPECT_EQ(inner->width(), window->clientWidth());
    EXPECT_EQ(expanding->width(), window->clientWidth());
}

// The last child removed takes its scroll range and bars along, natively
// too (the range used to stay, with a bar over an empty area).
TEST_F(LayoutTest, AnEmptiedContainerDropsItsScrollRangeAndBars) {
    auto child = newChild(fixed(40, 300));
    auto container = shownColumnOf(child, 100, 100);
    HWND scrollWindow = test::windowsOf(container).fScrollWndHandle;
    // Reads the style bit from the scroll window each time it is called, so the same check serves
    // before and after the removal.
    auto nativeBarShown = [&] { return (GetWindowLongW(scrollWindow, GWL_STYLE) & WS_VSCROLL) != 0; };
    // Scrolls to a position inside the range (300 of content in a view of 100 allows up to 200),
    // so the removal has a position to reset as well as a range and a bar.
    container->yScrollPos(50);
    ASSERT_GT(container->scrollableHeight(), 100);
    ASSERT_LT(container->visibleWidth(), 100) << "a vertical bar is shown";
    ASSERT_TRUE(nativeBarShown());
    container->remove(child);
    // An empty container scrolls over exactly its own size: the range falls back to 100, not to 0.
    EXPECT_EQ(container->scrollableHeight(), 100);
    EXPECT_EQ(container->visibleWidth(), 100) << "the bar is gone";
    EXPECT_EQ(container->yScrollPos(), 0);
    EXPECT_FALSE(nativeBarShown());
}

TEST_F(LayoutTest, ChildrenCannotBeMovedByTheProgram) {
    auto container = newLayoutContainer(Layout_Vertical);
    auto child = newChild(fixed(40, 20));
    container->add(child);
    Place before = modelPlace(*child);
    const std::string expected = "Controls inside a LayoutContainer cannot be moved manually.";
    // A refused move has to do both: raise the error with this text and leave the child where the
    // layout put it, which the last check compares.
    EXPECT_EQ(errorOf([&] { child->x(30); }), expected);
    EXPECT_EQ(errorOf([&] { child->y(30); }), expected);
    EXPECT_EQ(modelPlace(*child), before);
}

TEST_F(LayoutTest, TheDefaultsAreLeftTopAndScaledGaps) {
    auto container = newLayoutContainer(Layout_Vertical);
    EXPECT_EQ(container->layout(), Layout_Vertical);
    EXPECT_EQ(container->xAlign(), XAlign_Left);
    EXPECT_EQ(container->yAlign(), YAlign_Top);
    EXPECT_EQ(container->padding(), scaleToDpi(int64_t{2}));
    EXPECT_EQ(container->spacing(), scaleToDpi(int64_t{4}));
    EXPECT_EQ(container->widthMode(), WidthMode_Auto);
    EXPECT_EQ(container->heightMode(), HeightMode_Auto);
    // The refusal must leave no handler behind, so the getter is checked as well as the message.
    EXPECT_EQ(errorOf([&] { container->onDraw([](DrawEvent&) {}); }), "Container does not allow onDraw.");
    EXPECT_FALSE(container->onDraw());
}

// A layout container that counts its realignments.
class CountingContainer : public LayoutContainer {
public:
    // Counts first and then runs the real realignment, so the tree still gets its proper places
    // while it is being counted.
    void realignChildControls() override {
        ++fRealignments;
        LayoutContainer::realignChildControls();
    }
    int fRealignments = 0;
};

TEST_F(LayoutTest, AlignmentRealignsOnlyTheContainerWhilePaddingRelaysOutItsParent) {
    // Built by hand because the counting subclass is needed; the peer again goes in before init().
    auto parent = std::make_shared<CountingContainer>();
    parent->fPeer = newContainerPeer(*parent);
    parent->init();
    parent->layout(Layout_Vertical);
    auto container = newLayoutContainer(Layout_Horizontal);
    container->width(200);
    container->height(40);
    auto child = newChild(fixed(40, 20));
    container->add(child);
    parent->add(container);
    // Adding the children may leave relayouts pending. They run here, before the counter is
    // cleared, so that they are not counted against the alignment change.
    app.processEvents();

    parent->fRealignments = 0;
    container->xAlign(XAlign_Right);
    EXPECT_EQ(parent->fRealignments, 0);
    // The child's new place is there as soon as the alignment is set, without processing events:
    // 200 less its width of 40 and the padding on the right.
    EXPECT_EQ(child->x(), 200 - 40 - container->padding());
    container->yAlign(YAlign_Bottom);
    EXPECT_EQ(parent->fRealignments, 0);
    EXPECT_EQ(child->y(), 40 - 20 - container->padding());

    container->padding(6);
    // The parent's realignment is looked for only after events have been processed, as it may come
    // later than the setter. The counter is cleared before each following change, so one change
    // cannot pass on the count of another.
    app.processEvents();
    EXPECT_GT(parent->fRealignments, 0);
    EXPECT_EQ(child->x(), 200 - 40 - 6);
    parent->fRealignments = 0;
    container->spacing(6);
    app.processEvents();
    EXPECT_GT(parent->fRealignments, 0);
    parent->fRealignments = 0;
    container->layout(Layout_Vertical);
    app.processEvents();
    EXPECT_GT(parent->fRealignments, 0);
}

// Every SetWindowPos the toolkit makes while one is installed, by window.
class WindowMoves {
public:
    // Only one instance may be alive at a time. A second one would save the replacement itself as
    // the original, and the replacement would then call itself without end. The list is cleared
    // here because it is static and would otherwise carry over the moves of an earlier block.
    WindowMoves() {
        sMoved.clear();
        sOriginal = sys::SetWindowPos;
        // The lambda captures nothing and so can reach only static members, which is why the list
        // and the saved function are static. It passes the call on, so windows still move while
        // they are recorded.
        sys::SetWindowPos = [](HWND window, HWND after, int x, int y, int width, int height, UINT flags) -> BOOL {
            sMoved.push_back(window);
            return sOriginal(window, after, x, y, width, height, flags);
        };
    }
    WindowMoves(const WindowMoves&) = delete;
    WindowMoves& operator=(const WindowMoves&) = delete;
    // Restores the real function at the end of the scope, also when a failed ASSERT returns from
    // the test early.
    ~WindowMoves() { sys::SetWindowPos = sOriginal; }

    int of(HWND window) const { return static_cast<int>(std::count(sMoved.begin(), sMoved.end(), window)); }

private:
    static inline decltype(sys::SetWindowPos) sOriginal = nullptr;
    static inline std::vector<HWND> sMoved;
};

TEST_F(LayoutTest, ARealignmentThatChangesNothingMovesNoChildWindow) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    std::vector<std::shared_ptr<Control>> leaves;
    std::vector<std::shared_ptr<LayoutContainer>> rows;
    for (int r = 0; r < 3; ++r) {
        auto row = newLayoutContainer(Layout_Horizontal);
        for (int c = 0; c < 3; ++c) {
            leaves.push_back(newChild({WidthMode_Fill, HeightMode_Auto, 10, 20}));
            row->add(leaves.back());
        }
        // The rows fill the column and the leaves fill their row, so a change of the window's
        // width has to travel through both levels to each leaf.
        row->widthMode(WidthMode_Fill);
        column->add(row);
        rows.push_back(row);
    }
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    window->add(column);
    window->show();
    // Leaves start 10 wide, so a larger width proves that the first layout has run and the blocks
    // below begin from settled places.
    ASSERT_GT(leaves.front()->width(), 10);

    {
        WindowMoves moves;
        // Covers two ways in: a direct realignment of the column and a relayout that starts at a
        // leaf. Both compute the places the windows already have, so no row or leaf may be moved.
        column->realignChildControls();
        triggerRelayout(*leaves.back());
        for (const auto& row : rows) EXPECT_EQ(moves.of(test::handleOf(row)), 0);
        for (const auto& leaf : leaves) EXPECT_EQ(moves.of(test::handleOf(leaf)), 0);
    }
    {
        WindowMoves moves;
        // The counterpart to the block above: the 30 extra pixels are shared by three leaves in
        // each row, so every leaf gets wider and its window must be moved.
        window->width(window->width() + 30);
        for (const auto& leaf : leaves) EXPECT_GE(moves.of(test::handleOf(leaf)), 1);
    }
    {
        WindowMoves moves;
        leaves[0]->height(30);  // the first row grows; the rows below move down, unchanged in size
        EXPECT_GE(moves.of(test::handleOf(leaves[0])), 1);
        // Only the outer window of a lower row shifts. Its inner window and its leaves keep their
        // places relative to their parents, so they need no call of their own. Leaves 3 to 8 are
        // those of the second and third rows.
        EXPECT_EQ(moves.of(test::windowsOf(rows[1]).fInnerHandle), 0);
        for (size_t i = 3; i < leaves.size(); ++i) EXPECT_EQ(moves.of(test::handleOf(leaves[i])), 0);
        EXPECT_GE(moves.of(test::handleOf(rows[1])), 1);
    }
}

// Rows of columns built in a handler before they are placed, as programs
// build them, have every window made once, under the parent it lives in,
// and moved once, to its final place: nothing is made under the hidden
// parent window to be moved between parents.
TEST_F(LayoutTest, ContainersBuiltBeforeTheyArePlacedAreMadeInTheirParentAndMovedOnce) {
    auto window = makeWindow();
    auto content = newLayoutContainer(Layout_Vertical);
    // The tooltip window is made with the first hint.
    content->tooltip("The content");
    window->add(content);
    window->show();
    app.processEvents();

    // The counters start only now, when the window and its content exist and pending events are
    // done, so they see just the windows of the new row and what is in it.
    test::Intercept<sys::CreateWindowExW> made;
    test::Intercept<sys::SetParent> reparented;
    WindowMoves moves;
    auto row = newLayoutContainer(Layout_Horizontal);
    row->tooltip("A row");
    std::vector<std::shared_ptr<LayoutContainer>> columns;
    std::vector<std::shared_ptr<Control>> widgets;
    for (int i = 0; i < 3; ++i) {
        auto column = newLayoutContainer(Layout_Vertical);
        column->xAlign(XAlign_Center);
        // The casts give both list elements the same type, without which the braced list could not
        // be deduced.
        for (std::shared_ptr<Control> widget : {std::static_pointer_cast<Control>(newLabel("Label " + std::to_string(i))),
                                                std::static_pointer_cast<Control>(newButton("Button " + std::to_string(i)))}) {
            column->add(widget);
            widgets.push_back(widget);
        }
        row->add(column);
        columns.push_back(column);
    }
    EXPECT_EQ(made.calls(), 0) << "nothing is made before it is placed";
    // The single step that makes windows: the row joins a container that is already live, and its
    // whole subtree is created from there.
    content->add(row);
    // The row and its three columns are four containers, which makes 12 windows; three labels and
    // three buttons add 6, for 18 in all.
    EXPECT_EQ(made.calls(), 3 * 4 + 6) << "three windows for each container, one for each widget";
    EXPECT_EQ(reparented.calls(), 0);

    ASSERT_GT(row->height(), 0);  // the pass the handler's end would run
    HWND rowInner = test::windowsOf(row).fInnerHandle;
    for (const auto& column : columns) {
        ContainerWindows& windows = test::windowsOf(column);
        EXPECT_EQ(GetParent(windows.fHandle), rowInner);
        for (HWND handle : {windows.fHandle, windows.fScrollWndHandle, windows.fInnerHandle})
            EXPECT_EQ(moves.of(handle), 1);
        EXPECT_EQ(nativePlace(windows.fHandle), modelPlace(*column));
    }
    for (const auto& widget : widgets) {
        HWND handle = test::handleOf(widget);
        // Compares with the inner window of the widget's own column, so a widget made under any
        // other parent fails here.
        EXPECT_EQ(GetParent(handle), test::windowsOf(widget->parentControl()).fInnerHandle);
        EXPECT_EQ(moves.of(handle), 1);
        EXPECT_EQ(nativePlace(handle), modelPlace(*widget));
        EXPECT_TRUE(IsWindowVisible(handle));
    }
    // The label is centred in its column, which the button makes wider.
    ASSERT_LT(widgets[0]->width(), widgets[1]->width());
    // Equal padding on both sides cancels out of the formula. The tolerance of one pixel allows
    // for the halved free space being rounded down.
    EXPECT_NEAR(widgets[0]->x(), (columns[0]->width() - widgets[0]->width()) / 2, 1);
    ContainerWindows& rowWindows = test::windowsOf(row);
    for (HWND handle : {rowWindows.fHandle, rowWindows.fScrollWndHandle, rowWindows.fInnerHandle}) {
        EXPECT_EQ(moves.of(handle), 1);
        // The hint was set before the row had any window, so it must have been kept and then
        // applied to all three of them at creation.
        EXPECT_EQ(test::hintOf(handle), "A row");
    }
}

TEST_F(LayoutTest, FillChildrenTakeTheWholeClientAreaOnceTheScrollBarsAreGone) {
    auto tall = newChild({WidthMode_Fill, HeightMode_Static, 10, 300});
    auto column = shownColumnOf(tall, 200, 100);
    // The child is 300 tall in a height of 100, so the vertical bar is needed, and it takes its
    // width from the Fill child.
    ASSERT_TRUE(column->fYScrollEnabled);
    EXPECT_EQ(tall->width(), 200 - fScrollbarSize);

    // As the window's relayout does: one setSize, no other realignment.
    column->setSize(200, 400);
    // At 400 the child fits. The same call has to drop the bar and then use the width that frees,
    // or the child would stay narrower by the bar until the next layout.
    EXPECT_FALSE(column->fYScrollEnabled);
    EXPECT_EQ(tall->width(), 200);
    EXPECT_EQ(column->scrollableWidth(), 200);
    EXPECT_EQ(nativePlace(test::windowsOf(column).fInnerHandle).width, 200);

    // And back again: the bar must return and narrow the child within one call.
    column->setSize(200, 100);
    EXPECT_TRUE(column->fYScrollEnabled);
    EXPECT_EQ(tall->width(), 200 - fScrollbarSize);
    EXPECT_EQ(nativePlace(test::windowsOf(column).fInnerHandle).width, 200 - fScrollbarSize);
}

// The scrollable size left from the larger size must not bring the bars on.
TEST_F(LayoutTest, AShrunkContainerThatStillFitsItsContentShowsNoScrollBar) {
    // Filling both ways, the child is 300 by 300 at first. Measured against that old extent the
    // new 200 by 100 would seem too small in both directions, although the child simply shrinks
    // along.
    auto filling = newChild({WidthMode_Fill, HeightMode_Fill, 10, 10});
    auto column = shownColumnOf(filling, 300, 300);

    column->setSize(200, 100);
    EXPECT_FALSE(column->fXScrollEnabled);
    EXPECT_FALSE(column->fYScrollEnabled);
    EXPECT_EQ(modelPlace(*filling), (Place{0, 0, 200, 100}));
    EXPECT_EQ(nativePlace(test::windowsOf(column).fInnerHandle), (Place{0, 0, 200, 100}));
    EXPECT_EQ(GetWindowLongW(test::windowsOf(column).fScrollWndHandle, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

// A form with a framed list of 300 labels: as a scroll viewport the list
// takes the size it is given and scrolls its labels, instead of making its
// whole content the form's minimum.
TEST_F(LayoutTest, AScrollViewportTakesTheSizeItIsGivenAndScrollsItsContent) {
    auto window = makeWindow();
    auto form = newLayoutContainer(Layout_Vertical);
    form->widthMode(WidthMode_Fill);
    form->heightMode(HeightMode_Fill);
    form->add(newLabel("Contacts"));
    auto list = newLayoutContainer(Layout_Vertical);
    EXPECT_FALSE(list->scrollViewport()) << "off by default";
    list->frame(newFrame("Everyone"));
    for (int i = 0; i < 300; ++i) list->add(newLabel("Label " + std::to_string(i)));
    // Comes after the labels are added, so the property has to take effect on a list that already
    // has its content.
    list->scrollViewport(true);
    list->height(260);
    form->add(list);
    window->add(form);
    window->show();

    EXPECT_EQ(list->height(), 260);
    EXPECT_EQ(nativePlace(test::handleOf(list)).height, 260);
    EXPECT_TRUE(list->fYScrollEnabled);
    // Assumes no more than that each label takes over 10 pixels, spacing included, so the check
    // does not depend on the font.
    EXPECT_GT(list->scrollableHeight(), 300 * 10) << "the labels are all there, scrolled";
    EXPECT_FALSE(form->fYScrollEnabled) << "the form fits its window";
    // As a viewport the list no longer counts its 300 labels towards its minimum, and that is what
    // lets the form fit its window.
    EXPECT_LT(list->minHeight(), 100);

    // Sized by its container: Fill takes what is left, never less than its
    // own minimum.
    list->heightMode(HeightMode_Fill);
    list->minHeight(80);
    EXPECT_GT(list->height(), 80);
    // The list is the form's last child, so it reaches from its own y down to the bottom padding;
    // its y already includes the top padding, the label above and the spacing.
    EXPECT_EQ(list->height(), form->visibleHeight() - form->padding() - list->y());
    window->height(100);  // less than the form's minimum
    // The window is now too low for everything, so the Fill child stops at the minimum set above
    // instead of shrinking further.
    EXPECT_EQ(list->height(), 80);

    // Without the property the labels' whole height is the list's minimum.
    list->scrollViewport(false);
    // The scrolling changes sides: the list grows to its full content and the form around it needs
    // the bar.
    EXPECT_GT(list->height(), 300 * 10);
    EXPECT_TRUE(form->fYScrollEnabled);
}

}  // namespace
}  // namespace orvo

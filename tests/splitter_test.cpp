// Splitters: the panes on their sides of the bar, in both orientations; the
// bar's place kept in pixels or as a fraction on resize, within the panes'
// minimums; dragged with the real mouse and moved with real keys; sizes and
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app.h"
#include "layout_container.h"
#include "key_input.h"
#include "label.h"
#include "mouse_input.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "splitter.h"
#include "text_area.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::errorOf;
using test::nativePlace;
using test::Place;
using test::pumpUntil;

// Left, Right, Home and End share these scan codes with 4, 6, 7 and 1 on the numeric keypad, so
// each stroke carries its virtual key as well.
constexpr test::KeyStroke keyLeft{VK_LEFT, 0x4B, true};
constexpr test::KeyStroke keyRight{VK_RIGHT, 0x4D, true};
constexpr test::KeyStroke keyHome{VK_HOME, 0x47, true};
constexpr test::KeyStroke keyEnd{VK_END, 0x4F, true};

// A splitter of two plain panes as a shown window's content, 400 × 200
// unless a test sizes it otherwise; every move the user makes recorded.
class Splitters : public test::NativeWindowTest {
protected:
    // Adds whatever firstPane and secondPane hold at the time, so a test that wants other panes
    // assigns them before calling this. It may be called again in one test once the earlier window
    // is disposed and both panes are replaced, as a control can be in one container only.
    void show(Layout orientation) {
        splitter = newSplitter(orientation);
        splitter->first(firstPane);
        splitter->second(secondPane);
        splitter->width(400);
        splitter->height(200);
        // The handler captures the fixture, not the splitter, so after a second show() it compares
        // with the newest one. moves is not cleared between calls.
        splitter->onSplitterMove([this](SplitterMoveEvent& event) {
            EXPECT_EQ(event.control, splitter);
            moves.push_back(event.position);
        });
        window = makeWindow();
        window->add(splitter);
        window->show();
        // Flags of 0 apply the place, the size and the z-order together. Topmost keeps ordinary
        // windows from covering the bar where the real mouse will press, and 600 × 400 leaves the
        // 400 × 200 splitter room inside the frame.
        SetWindowPos(test::handleOf(window), HWND_TOPMOST, 40, 40, 600, 400, 0);
    }

    HWND barHandle() { return test::handleOf(splitter->bar()); }

    // Gives screen coordinates, which the real mouse needs. The point is a snapshot: after the bar
    // has moved it must be asked for again.
    POINT barMiddleOnScreen() {
        RECT area{};
        GetWindowRect(barHandle(), &area);
        return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Splitter> splitter;
    // Made afresh with the fixture for each test; show() puts them into the splitter.
    std::shared_ptr<Control> firstPane = newControl();
    std::shared_ptr<Control> secondPane = newControl();
    std::vector<int64_t> moves;
};

TEST_F(Splitters, PanesTakeTheirSidesOfTheBarAtHalfTheRoomAtFirst) {
    for (Layout orientation : {Layout_Horizontal, Layout_Vertical}) {
        SCOPED_TRACE(orientation == Layout_Horizontal ? "side by side" : "one above the other");
        show(orientation);
        int64_t bar = splitter->barSize();
        bool across = orientation == Layout_Horizontal;
        // Length runs along the axis the panes share, thickness across it, so one set of
        // expectations serves both orientations.
        int64_t length = across ? 400 : 200, thickness = across ? 200 : 400;
        // The bar's own size comes off before halving. With a bar of 5, 400 leaves 395, half is
        // 197.5, and llround takes that up to 198.
        int64_t half = std::llround((length - bar) * 0.5);
        EXPECT_EQ(splitter->position(), half);
        EXPECT_DOUBLE_EQ(splitter->fraction(), 0.5);
        auto place = [&](int64_t start, int64_t extent) {
            return across ? Place{start, 0, extent, thickness} : Place{0, start, thickness, extent};
        };
        EXPECT_EQ(nativePlace(test::handleOf(firstPane)), place(0, half));
        EXPECT_EQ(nativePlace(barHandle()), place(half, bar));
        // The second pane gets the remainder, not a second rounded half: with a bar of 5 that is
        // 400 - 5 - 198 = 197, so the three extents add up to exactly 400.
        EXPECT_EQ(nativePlace(test::handleOf(secondPane)), place(half + bar, length - bar - half));
        // The old panes still belong to the splitter in this window, so the next round starts with
        // new ones.
        window->dispose();
        firstPane = newControl();
        secondPane = newControl();
    }
}

TEST_F(Splitters, KeepAPositionInPixelsOrAFractionWhenResized) {
    show(Layout_Horizontal);
    int64_t bar = splitter->barSize();
    // Setting a position makes the pixels the thing kept: the widening to 600 goes entirely to the
    // second pane.
    splitter->position(100);
    splitter->width(600);
    EXPECT_EQ(splitter->position(), 100);
    EXPECT_EQ(nativePlace(test::handleOf(secondPane)).width, 600 - bar - 100);
    // From here the fraction is kept instead. With a bar of 6, 594 × 0.25 = 148.5 gives 149, and
    // at a width of 300, 294 × 0.25 = 73.5 gives 74.
    splitter->fraction(0.25);
    EXPECT_EQ(splitter->position(), std::llround((600 - bar) * 0.25));
    splitter->width(300);
    EXPECT_EQ(splitter->position(), std::llround((300 - bar) * 0.25));
    // The fraction is still the one given, not one worked back from the rounded position; 74 / 294
    // would be about 0.2517 and would drift with each resize.
    EXPECT_DOUBLE_EQ(splitter->fraction(), 0.25);
    EXPECT_EQ(nativePlace(test::handleOf(firstPane)).width, splitter->position());
    // Neither the setters nor the resizes count as moves by the user, so the handler has not run.
    EXPECT_TRUE(moves.empty());
}

TEST_F(Splitters, KeepEachPanesMinimum) {
    show(Layout_Horizontal);
    int64_t bar = splitter->barSize();
    firstPane->minWidth(120);
    secondPane->minWidth(150);
    // A position out of reach is not refused but brought to the nearest allowed one: 10 rises to
    // 120, and with a bar of 6, 1000 falls to 400 - 6 - 150 = 244.
    splitter->position(10);
    EXPECT_EQ(splitter->position(), 120);
    splitter->position(1000);
    EXPECT_EQ(splitter->position(), 400 - bar - 150);
    // Too narrow for both: the first pane's minimum wins.
    splitter->width(200);
    // With a bar of 6 the second pane's minimum would allow only 200 - 6 - 150 = 44, less than the
    // 120 the first pane needs.
    EXPECT_EQ(splitter->position(), 120);
    EXPECT_EQ(splitter->minWidth(), 120 + bar + 150);
}

// Minimums at the 32-bit limit push the bar and the second pane past it:
// they are placed at the limit, and every layout pass goes through.
TEST_F(Splitters, MinimumsAtThe32BitLimitPlaceThePanesWithinIt) {
    struct Case {
        const char* name;
        Layout orientation;
        bool firstPaneHuge;
    };
    const Case cases[] = {
        {"first pane side by side", Layout_Horizontal, true},
        {"second pane side by side", Layout_Horizontal, false},
        {"first pane one above the other", Layout_Vertical, true},
        {"second pane one above the other", Layout_Vertical, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        show(row.orientation);
        bool across = row.orientation == Layout_Horizontal;
        Control& huge = row.firstPaneHuge ? *firstPane : *secondPane;
        // Only the minimum along the splitter's axis can push the bar, so the orientation decides
        // which one is set.
        if (across)
            huge.minWidth(INT32_MAX);
        else
            huge.minHeight(INT32_MAX);
        EXPECT_EQ(errorOf([&] { splitter->position(); }), "no error");
        // A changed width calls for a new layout while the huge minimum is in force; the calls
        // around it read the position before and after.
        EXPECT_EQ(errorOf([&] { splitter->width(500); }), "no error");
        EXPECT_EQ(errorOf([&] { splitter->position(); }), "no error");
        for (Control* control : {firstPane.get(), static_cast<Control*>(splitter->bar().get()), secondPane.get()}) {
            int64_t start = across ? control->x() : control->y();
            // A start such as INT32_MAX plus the bar's size would turn negative if it wrapped in
            // 32 bits; the two bounds catch both a wrapped and an unlimited sum.
            EXPECT_GE(start, 0);
            EXPECT_LE(start, INT32_MAX);
        }
        int64_t secondStart = across ? secondPane->x() : secondPane->y();
        int64_t barStart = across ? splitter->bar()->x() : splitter->bar()->y();
        // Equality is allowed because the bar and the second pane may both end up at the limit.
        EXPECT_GE(secondStart, barStart);
        // A huge first pane pushes the bar to the limit. A huge second pane leaves less than no
        // room before the bar, which then stays at 0.
        EXPECT_EQ(splitter->position(), row.firstPaneHuge ? INT32_MAX : 0);
        window->dispose();
        firstPane = newControl();
        secondPane = newControl();
    }
}

TEST_F(Splitters, RealInputTheBarFollowsTheMouse) {
    show(Layout_Horizontal);
    int64_t start = splitter->position();
    POINT from = barMiddleOnScreen();
    // One drag in two moves, 30 and then 60 to the right with the button held. The bar may report
    // places in between, so only the last recorded move is compared.
    test::xdotool({"mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1", "mousemove",
                   std::to_string(from.x + 30), std::to_string(from.y), "mousemove", std::to_string(from.x + 60),
                   std::to_string(from.y), "mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return splitter->position() == start + 60; })) << splitter->position();
    EXPECT_EQ(moves.back(), start + 60);
    EXPECT_EQ(nativePlace(barHandle()).x, start + 60);
    EXPECT_EQ(nativePlace(test::handleOf(firstPane)).width, start + 60);
    // Released, the mouse moves the bar no more.
    size_t seen = moves.size();
    test::xdotool({"mousemove", std::to_string(from.x), std::to_string(from.y + 20)});
    // The condition is never true, so this just handles messages for 200 ms, giving an unwanted
    // move time to show up.
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(moves.size(), seen);
    // Dragged past the second pane's minimum, it stops there.
    secondPane->minWidth(100);
    // The bar now stands 60 further right, so the old starting point would miss it.
    from = barMiddleOnScreen();
    test::xdotool({"mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1", "mousemove",
                   std::to_string(from.x + 300), std::to_string(from.y), "mouseup", "1"});
    ASSERT_TRUE(pumpUntil([&] { return splitter->position() == 400 - splitter->barSize() - 100; }))
        << splitter->position();
}

TEST_F(Splitters, RealInputTheFocusedBarMovesWithTheArrowKeys) {
    show(Layout_Horizontal);
    int64_t start = splitter->position();
    // Expected positions are built from the scaled step, so they hold at display scalings other
    // than 100% too.
    int64_t step = scaleToDpi(int64_t{10});
    SetForegroundWindow(test::handleOf(window));
    // The press and release without movement give the bar the focus and must not count as a move:
    // the list at the end has entries for the five keys only.
    test::clickAt(barMiddleOnScreen());
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == barHandle(); }));
    test::typeKeys({keyRight});
    ASSERT_TRUE(pumpUntil([&] { return splitter->position() == start + step; }));
    // Two strokes from start + step pass through start to start - step; waiting for the last place
    // ensures both were handled before the next key.
    test::typeKeys({keyLeft, keyLeft});
    ASSERT_TRUE(pumpUntil([&] { return splitter->position() == start - step; }));
    test::typeKeys({keyEnd});
    // No pane has a minimum here, so End and Home reach the very ends of the room, the whole
    // length less the bar and 0.
    ASSERT_TRUE(pumpUntil([&] { return splitter->position() == 400 - splitter->barSize(); }));
    test::typeKeys({keyHome});
    ASSERT_TRUE(pumpUntil([&] { return splitter->position() == 0; }));
    EXPECT_EQ(moves, (std::vector<int64_t>{start + step, start, start - step, 400 - splitter->barSize(), 0}));
}

// Panes that measure their content: labels; then a text area, whose size
// is unknown (Expand).
TEST_F(Splitters, MeasureTheirPanesAndTheBar) {
    firstPane = newLabel("A rather long caption");
    secondPane = newLabel("Short\nand two lines");
    show(Layout_Horizontal);
    splitter->widthMode(WidthMode_Auto);
    splitter->heightMode(HeightMode_Auto);
    int64_t bar = splitter->barSize();
    int64_t firstWidth = firstPane->naturalWidth(), secondWidth = secondPane->naturalWidth();
    int64_t firstHeight = firstPane->naturalHeight(), secondHeight = secondPane->naturalHeight();
    // Along the axis the panes and the bar add up; across it the larger pane decides. Turning the
    // splitter swaps the two rules.
    EXPECT_EQ(splitter->naturalWidth(), firstWidth + bar + secondWidth);
    EXPECT_EQ(splitter->naturalHeight(), std::max(firstHeight, secondHeight));
    splitter->orientation(Layout_Vertical);
    EXPECT_EQ(splitter->naturalWidth(), std::max(firstWidth, secondWidth));
    EXPECT_EQ(splitter->naturalHeight(), firstHeight + bar + secondHeight);
    splitter->second(newTextArea(""));
    EXPECT_EQ(splitter->naturalHeight(), -1);
    // Unknown wins over the larger pane: a plain maximum of the label's width and -1 would wrongly
    // give the label's width.
    EXPECT_EQ(splitter->naturalWidth(), -1);
}

TEST_F(Splitters, ReplaceAPaneAndRefuseWhatTheyCannotTake) {
    show(Layout_Horizontal);
    auto other = newControl();
    splitter->first(other);
    EXPECT_EQ(firstPane->parentControl(), nullptr);
    EXPECT_EQ(other->parentControl(), splitter);
    EXPECT_EQ(nativePlace(test::handleOf(other)).width, splitter->position());
    struct Refusal {
        std::string name;
        std::function<void()> call;
        std::string error;
    };
    // The calls run only in the loop below, when both sides are filled. NaN has its own row
    // because it compares false with both 0 and 1, so a test for being below or above the range
    // would let it pass.
    std::vector<Refusal> refusals = {
        {"a third pane", [&] { splitter->add(newControl()); }, "A Splitter holds two panes."},
        {"the bar removed", [&] { splitter->remove(splitter->bar()); }, "A Splitter's bar cannot be removed."},
        {"a pane moved", [&] { other->x(3); }, "Panes of a Splitter cannot be moved manually."},
        {"a negative position", [&] { splitter->position(-1); }, "A Splitter's position must be 0 or more."},
        {"a fraction above one", [&] { splitter->fraction(1.5); }, "A Splitter's fraction must be from 0 to 1."},
        {"no fraction", [&] { splitter->fraction(std::nan("")); }, "A Splitter's fraction must be from 0 to 1."},
        {"no orientation", [&] { splitter->orientation(static_cast<Layout>(7)); },
         "Splitter orientation must be Layout_Horizontal or Layout_Vertical."},
        {"a pane of another container", [&] { splitter->second(splitter->bar()); },
         "Control can be added only to one container."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(errorOf(refusal.call), refusal.error);
        EXPECT_EQ(splitter->first(), other);
        EXPECT_EQ(splitter->second(), secondPane);
        // Two panes and the bar: a refused call must leave the children as they were, with nothing
        // half added or removed.
        EXPECT_EQ(splitter->childControls().size(), 3u);
    }
    // A pane removed leaves its side empty.
    splitter->remove(secondPane);
    EXPECT_EQ(splitter->second(), nullptr);
    // The same add() that was refused with both sides filled now takes the pane, and puts it on
    // the empty side.
    splitter->add(secondPane);
    EXPECT_EQ(splitter->second(), secondPane);
}

}  // namespace
}  // namespace orvo

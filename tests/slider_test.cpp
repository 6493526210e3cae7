/*
 * Drives a slider through its own interface, through window messages and through real keys and
 * pointer, then checks that the slider and the system trackbar under it agree. Every test runs on
 * one fixture, which sets the slider between two buttons and records its value at each change
 * event, so an empty record proves that a change was silent. The trackbar's state is read from the
 * window itself, never through the slider's getters. Two tables feed the parameterized tests, one
 * of accepted setter calls and one of refused ones. Tests with real input focus a window first,
 * send the input, then pump messages until the effect shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "button.h"
#include "key_input.h"
#include "layout_container.h"
#include "native_slider.h"
#include "native_window_test.h"
#include "widget_between_buttons.h"
#include "outside_driver.h"
#include "slider.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

constexpr test::KeyStroke keyDown{VK_DOWN, 0x50, true};

// Multiplies before dividing, so the integer division drops a fraction only once: at 120 dpi, 30
// gives 3600 / 96 = 37; at 96 dpi the value stays as it is.
int64_t scaled(int64_t value) { return value * test::prefixDpi() / 96; }

LONG style(HWND handle) { return GetWindowLongW(handle, GWL_STYLE); }

// What the system trackbar holds.
struct TrackbarState {
    // 64 bits wide, so that a message's result fits without narrowing, which the braces in
    // trackbarState would not compile with.
    int64_t minimum;
    int64_t maximum;
    int64_t position;

    // Lets one EXPECT_EQ compare range and position together, so a failure shows all three
    // numbers.
    friend bool operator==(const TrackbarState&, const TrackbarState&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace. A
// state prints as "0..100 at 40".
void PrintTo(const TrackbarState& state, std::ostream* out) {
    *out << state.minimum << ".." << state.maximum << " at " << state.position;
}

TrackbarState trackbarState(HWND handle) {
    return {SendMessageW(handle, TBM_GETRANGEMIN, 0, 0), SendMessageW(handle, TBM_GETRANGEMAX, 0, 0),
            SendMessageW(handle, TBM_GETPOS, 0, 0)};
}

// A shown window with a column holding a button and the slider, every value
// change recorded.
class Sliders : public test::WidgetBetweenButtons<Slider> {
protected:
    Sliders() : WidgetBetweenButtons(newSlider()) {}

    void SetUp() override {
        WidgetBetweenButtons::SetUp();
        // Registered after the base's set-up, so nothing that happens there is recorded. The value
        // is read from the slider, not from the event, so each entry also proves that the new
        // value was in place when the handler ran.
        slider->onValueChange([this](ValueChangeEvent& event) {
            EXPECT_EQ(event.control, slider);
            changes.push_back(slider->value());
        });
    }

    std::vector<int64_t> changes;
    // Another name for the base's widget, not a second owner. The base is constructed first, so
    // there is an object to bind to.
    std::shared_ptr<Slider>& slider = widget;
};

TEST_F(Sliders, AreShownTrackbarsWithTheDefaults) {
    EXPECT_EQ(test::className(handle()), TRACKBAR_CLASSW);
    // TBS_VERT is in the mask but not in the expected bits, so this also proves that the trackbar
    // starts out horizontal.
    EXPECT_EQ(style(handle()) & (WS_TABSTOP | WS_VISIBLE | TBS_VERT), WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(&test::attachedPeerOf(handle())->control(), slider.get());
    EXPECT_EQ(trackbarState(handle()), (TrackbarState{0, 100, 0}));
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_FALSE(slider->vertical());
    EXPECT_EQ(slider->widthMode(), WidthMode_Auto);
    EXPECT_EQ(slider->heightMode(), HeightMode_Auto);
    EXPECT_EQ(errorOf([&] { slider->onDraw([](DrawEvent&) {}); }), "Slider does not allow onDraw.");
}

// Setters in turn, each read back from the system; none raises an event.
struct SetterCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(Slider&)> set;
    TrackbarState expected;
};

void PrintTo(const SetterCase& setterCase, std::ostream* out) { *out << setterCase.name; }

// The fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SliderSetters : public Sliders, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SliderSetters, ReachTheSystemAndRaiseNoEvent) {
    GetParam().set(*slider);
    EXPECT_EQ(trackbarState(handle()), GetParam().expected);
    EXPECT_EQ(slider->value(), GetParam().expected.position);
    EXPECT_EQ(slider->minimum(), GetParam().expected.minimum);
    EXPECT_EQ(slider->maximum(), GetParam().expected.maximum);
    // Covers values moved by a limit too: raising the minimum to 30 takes a value of 5 to 30
    // without an event.
    EXPECT_TRUE(changes.empty());
}

// The order of calls inside a case matters, as each call is checked against the range of that
// moment: -20 is accepted only once the minimum is -50. The widest case spans exactly 2147483647,
// the most allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderSetters,
    ::testing::Values(
        SetterCase{"Value", [](Slider& s) { s.value(40); }, {0, 100, 40}},
        SetterCase{"ValueAtTheMaximum", [](Slider& s) { s.value(100); }, {0, 100, 100}},
        SetterCase{"NegativeRange", [](Slider& s) { s.minimum(-50); s.value(-20); }, {-50, 100, -20}},
        SetterCase{"MinimumAboveTheValueMovesItUp", [](Slider& s) { s.value(5); s.minimum(30); }, {30, 100, 30}},
        SetterCase{"MaximumBelowTheValueMovesItDown", [](Slider& s) { s.value(90); s.maximum(60); }, {0, 60, 60}},
        SetterCase{"WidestRange", [](Slider& s) { s.maximum(INT32_MAX); s.value(INT32_MAX); },
                   {0, INT32_MAX, INT32_MAX}},
        SetterCase{"WidestNegativeRange",
                   [](Slider& s) {
                       // The minimum goes below zero first, because a maximum of -1 would be
                       // refused under a minimum of 0. The maximum then drops before the minimum
                       // goes to its lowest: -1 - (-2147483648) is 2147483647, just within the
                       // limit, while a maximum of 100 would exceed it.
                       s.minimum(-10);
                       s.maximum(-1);
                       s.minimum(INT32_MIN);
                       s.value(INT32_MIN);
                   },
                   {INT32_MIN, -1, INT32_MIN}},
        SetterCase{"EqualLimits", [](Slider& s) { s.value(7); s.minimum(7); s.maximum(7); }, {7, 7, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused values raise and leave the slider as it was.
struct RefusalCase {
    const char* name;
    std::function<void(Slider&)> set;
    // The whole message, compared word for word, including the numbers the slider fills in.
    std::string error;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class SliderRefusals : public Sliders, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SliderRefusals, RaiseAndChangeNothing) {
    // Limits and value all differ from the defaults, so a refused call that reset something would
    // show. The new minimum moves the value from 0 to 10 before it is set to 20.
    slider->minimum(10);
    slider->maximum(50);
    slider->value(20);
    EXPECT_EQ(errorOf([&] { GetParam().set(*slider); }), GetParam().error);
    EXPECT_EQ(trackbarState(handle()), (TrackbarState{10, 50, 20}));
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 50);
}

// The limits are tried one step outside: 51 and 9 around 10 to 50, and a minimum of -2147483598,
// whose span up to 50 is 2147483648, one too many. The last three cases lie outside the range as
// well, yet expect the 32-bit message, so that check has to come first. 4294967296 has only zeros
// in its low 32 bits and would pass for 0 if it were cut down before the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderRefusals,
    ::testing::Values(
        RefusalCase{"ValueAbove", [](Slider& s) { s.value(51); }, "Slider value 51 is outside its range 10 to 50."},
        RefusalCase{"ValueBelow", [](Slider& s) { s.value(9); }, "Slider value 9 is outside its range 10 to 50."},
        RefusalCase{"MinimumAboveMaximum", [](Slider& s) { s.minimum(51); },
                    "Slider minimum 51 is above its maximum 50."},
        RefusalCase{"MaximumBelowMinimum", [](Slider& s) { s.maximum(9); },
                    "Slider maximum 9 is below its minimum 10."},
        RefusalCase{"MinimumTooFarFromMaximum", [](Slider& s) { s.minimum(-(int64_t{INT32_MAX} - 49)); },
                    "Slider range -2147483598 to 50 spans more than 2147483647."},
        RefusalCase{"ValueBeyond32Bits", [](Slider& s) { s.value(int64_t{1} << 31); },
                    "Value 2147483648 is out of the signed 32-bit range."},
        RefusalCase{"MinimumBeyond32Bits", [](Slider& s) { s.minimum(-(int64_t{1} << 31) - 1); },
                    "Value -2147483649 is out of the signed 32-bit range."},
        RefusalCase{"MaximumBeyond32Bits", [](Slider& s) { s.maximum(int64_t{1} << 32); },
                    "Value 4294967296 is out of the signed 32-bit range."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sliders, TheNaturalSizeIsScaledAndSwappedWhenVertical) {
    EXPECT_EQ(slider->naturalWidth(), scaled(100));
    EXPECT_EQ(slider->naturalHeight(), scaled(30));
    slider->vertical(true);
    EXPECT_EQ(slider->naturalWidth(), scaled(30));
    EXPECT_EQ(slider->naturalHeight(), scaled(100));
}

TEST_F(Sliders, TheLayoutPlacesTheTrackbarInBothOrientations) {
    // Horizontal comes first, as the slider starts that way; the second round replaces the window,
    // so the handle is asked for again at each use.
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        slider->vertical(vertical);
        EXPECT_EQ(slider->width(), slider->naturalWidth());
        EXPECT_EQ(slider->height(), slider->naturalHeight());
        EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*slider));
        EXPECT_GT(slider->y(), before->y());
    }
}

// The trackbar is made again with the other orientation; what it showed,
// where it was and its place among its siblings carry over.
TEST_F(Sliders, TurningVerticalKeepsRangeValuePlaceFocusAndTabOrder) {
    slider->minimum(-10);
    slider->value(33);
    // Kept to prove that the first window is gone; from the next change on, handle() gives its
    // replacement.
    HWND old = handle();
    // Destroying a focused window loses the focus, so it must be handed to the new window for the
    // check below to hold.
    SetFocus(old);
    slider->vertical(true);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_TRUE(style(handle()) & TBS_VERT);
    EXPECT_TRUE(style(handle()) & WS_TABSTOP);
    EXPECT_TRUE(slider->vertical());
    EXPECT_EQ(trackbarState(handle()), (TrackbarState{-10, 100, 33}));
    EXPECT_EQ(GetFocus(), handle());
    EXPECT_EQ(test::nativePlace(handle()), test::modelPlace(*slider));
    HWND beforeHandle = test::handleOf(before);
    // The dialog manager walks siblings in their window order, so the new trackbar has to be put
    // back between the buttons or Tab from the first would not reach it next.
    EXPECT_EQ(GetNextDlgTabItem(test::handleOf(window), beforeHandle, FALSE), handle());
    EXPECT_TRUE(changes.empty());
    slider->vertical(false);
    EXPECT_FALSE(style(handle()) & TBS_VERT);
    EXPECT_EQ(trackbarState(handle()), (TrackbarState{-10, 100, 33}));
}

// Down moves a trackbar of either orientation one step on; each press
// raises one event, with the new value already there.
TEST_F(Sliders, RealInputDownRaisesOneEventPerStep) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        slider->vertical(vertical);
        slider->value(10);
        // Drops the first orientation's events, which would otherwise satisfy the waits below at
        // once.
        changes.clear();
        focusForRealInput(handle());
        test::typeKeys({keyDown});
        // Waits for at least one event, not exactly one, so that surplus events fail the
        // comparison below instead of running out the wait.
        ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 1; }));
        test::typeKeys({keyDown});
        ASSERT_TRUE(pumpUntil([&] { return changes.size() >= 2; }));
        EXPECT_EQ(changes, (std::vector<int64_t>{11, 12}));
        EXPECT_EQ(trackbarState(handle()).position, 12);
    }
}

// A page step past an end of the 32-bit range stops at that end: the
// trackbar's own sums wrap there.
TEST_F(Sliders, RealInputPageStepsNearTheEndsOfThe32BitRangeStayInTheRange) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    constexpr test::KeyStroke keyPageUp{VK_PRIOR, 0x49, true};
    constexpr test::KeyStroke keyPageDown{VK_NEXT, 0x51, true};
    const struct {
        const char* name;
        std::function<void()> setRange;
        int64_t start;
        test::KeyStroke key;
        int64_t expected;
    } cases[] = {
        {"Page Up a step above the lowest minimum",
         [&] {
             // Each step keeps the span within 32 bits.
             slider->minimum(-1000);
             slider->maximum(-1);
             slider->minimum(lowest);
             slider->maximum(lowest + 100);
         },
         lowest + 1, keyPageUp, lowest},
        {"Page Down a step below the highest maximum",
         [&] {
             // Closes the range to the single point the first row left as its maximum, the lowest
             // value plus 100. From there a maximum of 0 spans 2147483548; from the lowest value
             // itself it would span 2147483648 and be refused.
             slider->minimum(slider->maximum());
             slider->maximum(0);
             slider->minimum(0);
             slider->maximum(highest);
             slider->minimum(highest - 100);
         },
         highest - 1, keyPageDown, highest},
    };
    // The rows share one slider and depend on their order: from the default range, the second row
    // would set the minimum to 100 and then have its maximum of 0 refused.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        row.setRange();
        slider->value(row.start);
        changes.clear();
        focusForRealInput(handle());
        test::typeKeys({row.key});
        ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
        EXPECT_EQ(changes, (std::vector<int64_t>{row.expected}));
        EXPECT_EQ(slider->value(), row.expected);
        EXPECT_EQ(trackbarState(handle()).position, row.expected);
    }
}

// A point of the trackbar's client area on the screen, as "x y" for xdotool.
std::vector<std::string> onScreen(HWND handle, LONG x, LONG y) {
    POINT point{x, y};
    ClientToScreen(handle, &point);
    return {std::to_string(point.x), std::to_string(point.y)};
}

// The real pointer: a click on the channel beyond the thumb moves a page
// on, and dragging the thumb to the channel's end reaches the maximum; each
// raises events with the value already there.
TEST_F(Sliders, RealInputClickAndDragMoveTheThumb) {
    // Widened so that the channel's right end lies well beyond the thumb at 10.
    slider->width(scaled(200));
    slider->value(10);
    ASSERT_TRUE(pumpUntil([&] { return trackbarState(handle()).position == 10; }));
    RECT channel{};
    SendMessageW(handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT thumb{};
    SendMessageW(handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    LONG middle = (thumb.top + thumb.bottom) / 2;
    // Asked of the trackbar, not assumed, so the expected value follows whatever page it uses.
    auto page = static_cast<int64_t>(SendMessageW(handle(), TBM_GETPAGESIZE, 0, 0));

    // A few pixels inside the channel's end, so the click lands on the channel and not past it.
    auto click = onScreen(handle(), channel.right - 4, middle);
    test::xdotool({"mousemove", click[0], click[1], "click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty() && trackbarState(handle()).position == 10 + page; }));
    EXPECT_EQ(changes.back(), 10 + page);
    EXPECT_EQ(slider->value(), 10 + page);

    changes.clear();
    // The click moved the thumb, so the earlier rectangle no longer says where to grip it.
    SendMessageW(handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    auto grip = onScreen(handle(), (thumb.left + thumb.right) / 2, middle);
    // Aims past the channel's end: the thumb stops at the maximum, so the result does not hang on
    // pixel rounding.
    auto end = onScreen(handle(), channel.right + 20, middle);
    test::xdotool({"mousemove", grip[0], grip[1], "mousedown", "1", "mousemove", end[0], end[1], "mouseup", "1"});
    // A drag may raise events on its way, so only the last one is compared.
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty() && changes.back() == 100; }));
    EXPECT_EQ(trackbarState(handle()).position, 100);
    EXPECT_EQ(slider->value(), 100);
}

// Keys reach onKeyDown first; one marked handled does not move the thumb.
TEST_F(Sliders, AHandledKeyLeavesTheValue) {
    slider->onKeyDown([](KeyboardEvent& event) { event.handled = event.key == Key_Down; });
    test::press(handle(), keyDown);
    EXPECT_EQ(trackbarState(handle()).position, 0);
    EXPECT_TRUE(changes.empty());
    // The same key without the handler now moves the thumb to 1, which proves that the handler,
    // not a lost key, held it at 0 before.
    slider->onKeyDown(nullptr);
    test::press(handle(), keyDown);
    EXPECT_EQ(trackbarState(handle()).position, 1);
    EXPECT_EQ(changes, (std::vector<int64_t>{1}));
}

TEST_F(Sliders, RealInputTabReachesTheSliderInChildOrder) {
    HWND beforeHandle = test::handleOf(before);
    HWND afterHandle = test::handleOf(after);
    focusForRealInput(beforeHandle);
    test::typeKeys({test::keyTab});
    // Waits for the focus to leave, not to arrive, so that a wrong stop shows up in the comparison
    // below.
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != beforeHandle; }));
    EXPECT_EQ(GetFocus(), handle());
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handle(); }));
    EXPECT_EQ(GetFocus(), afterHandle);
    EXPECT_TRUE(changes.empty());
}

// The slider holds its value; a position set on the trackbar from elsewhere
// (a program calling the system, an accessibility tool) is taken over,
// clamped to the range as the trackbar shows it, without an event.
TEST_F(Sliders, APositionSetFromElsewhereBecomesTheValue) {
    slider->maximum(50);
    for (auto [asked, shown] : {std::pair{30, 30}, std::pair{90, 50}, std::pair{-5, 0}}) {
        SCOPED_TRACE(asked);
        // Sent straight to the window, past the slider's setter and its range check, so 90 is
        // clamped to 50 here where value(90) would raise.
        SendMessageW(handle(), TBM_SETPOS, TRUE, asked);
        EXPECT_EQ(slider->value(), shown);
        EXPECT_EQ(trackbarState(handle()).position, shown);
    }
    EXPECT_TRUE(changes.empty());
    // The last row left the position at 0, so one step down gives 1.
    test::press(handle(), keyDown);
    EXPECT_EQ(changes, (std::vector<int64_t>{1})) << "the user's next step starts from there";
}

// A trackbar's scroll notification is not a scroll of the container it is in.
TEST_F(Sliders, TheNotificationDoesNotScrollTheContainer) {
    // A vertical trackbar notifies its parent with WM_VSCROLL, the message a vertical scroll bar
    // also sends, so this is the orientation that could be mistaken for scrolling.
    slider->vertical(true);
    // Made too low for its children, so that there is something to scroll. The assertion below
    // makes sure the offset of 50 took hold; without it the final check could pass on a column
    // that never scrolled.
    column->height(10);
    column->yScrollPos(50);
    ASSERT_EQ(column->yScrollPos(), 50);
    slider->value(3);
    test::press(handle(), keyDown);
    EXPECT_EQ(changes, (std::vector<int64_t>{4}));
    EXPECT_EQ(column->yScrollPos(), 50);
}

TEST_F(Sliders, DisposeDestroysTheTrackbar) {
    // Taken out of the column first, so that the window's end is the work of the slider's own
    // dispose and not of its container.
    column->remove(slider);
    HWND old = handle();
    slider->dispose();
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(test::handleOf(slider), nullptr);
    EXPECT_EQ(errorOf([&] { slider->value(1); }),
              "The control has no native window: it was disposed, or went with the container it was in.");
    // A second dispose is allowed and does nothing, unlike the setter above, which raises once the
    // window is gone.
    EXPECT_EQ(errorOf([&] { slider->dispose(); }), "no error");
}

}  // namespace
}  // namespace orvo

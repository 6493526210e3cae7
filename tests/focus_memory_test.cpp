#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "text_box.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::pumpUntil;

// A shown window whose remembered focus is a text box in a row of the
// content column, and a second window to switch to and back.
class FocusMemory : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        other = makeWindow();
        column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        column->add(row);
        row->add(textBox);
        column->add(newTextBox("second"));
        other->show();
        window->show();
        activate(window);
        textBox->focus();
        ASSERT_EQ(GetFocus(), handleOf(textBox));
        ASSERT_EQ(window->focusedControl(), textBox);
    }

    // Real activation: the system hands the focus to the window, which
    // passes it on to its remembered control.
    static void activate(const std::shared_ptr<Window>& target) {
        SetForegroundWindow(test::handleOf(target));
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == test::handleOf(target); }));
    }

    static HWND handleOf(const std::shared_ptr<Control>& control) {
        return test::handleOf(control);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Window> other;
    std::shared_ptr<LayoutContainer> column;
    std::shared_ptr<LayoutContainer> row = newLayoutContainer(Layout_Horizontal);
    std::shared_ptr<Control> textBox = newTextBox("first");
};

// The window reports each move of the keyboard focus to another of its
// controls, and reads which has it; the focus coming back to the same
// control when the window is activated again is no move.
TEST_F(FocusMemory, TheWindowReportsEachMoveOfTheFocusToAnotherControl) {
    std::vector<std::pair<std::shared_ptr<Control>, std::shared_ptr<Control>>> moves;
    window->onFocusChange([&](FocusChangeEvent& event) {
        EXPECT_EQ(event.window, window);
        moves.emplace_back(event.control, event.previous);
    });
    auto second = column->childControls()[1];
    second->focus();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, second);
    EXPECT_EQ(moves[0].second, textBox);
    EXPECT_EQ(window->focusedControl(), second);
    activate(other);
    activate(window);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(second); }));
    EXPECT_EQ(moves.size(), 1u);
    textBox->focus();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].first, textBox);
    EXPECT_EQ(moves[1].second, second);
}

// The focused control leaves the window while another window is active
// (a control that still has the focus hands it to its parent as it
// leaves); activating the window again then leaves the focus in it, never
// in the control that left.
struct LeavingCase {
    const char* name;
    // The window, the focused control's row, the control and the other window.
    std::function<void(Window&, LayoutContainer&, std::shared_ptr<Control>&, Window&)> leave;
};

void PrintTo(const LeavingCase& row, std::ostream* out) { *out << row.name; }

class FocusedControlLeaves : public FocusMemory, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(FocusedControlLeaves, AndActivationKeepsTheFocusInTheWindow) {
    HWND left = handleOf(textBox);
    activate(other);
    GetParam().leave(*window, *row, textBox, *other);
    activate(window);
    HWND focus = GetFocus();
    EXPECT_NE(focus, left);
    EXPECT_TRUE(focus == test::handleOf(window) || IsChild(test::handleOf(window), focus))
        << "the focus is in " << focus << ", outside the window " << test::handleOf(window);
    EXPECT_EQ(GetForegroundWindow(), test::handleOf(window));
    EXPECT_NE(window->focusedControl(), textBox) << "forgotten";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FocusedControlLeaves,
    ::testing::Values(
        LeavingCase{"ContentReplaced",
                    [](Window& window, LayoutContainer&, std::shared_ptr<Control>&, Window&) {
                        window.control(newLayoutContainer(Layout_Vertical));
                    }},
        LeavingCase{"RemovedFromItsContainer",
                    [](Window&, LayoutContainer& row, std::shared_ptr<Control>& focused, Window&) {
                        row.remove(focused);
                    }},
        LeavingCase{"MovedToAnotherWindow",
                    [](Window&, LayoutContainer& row, std::shared_ptr<Control>& focused, Window& other) {
                        row.remove(focused);
                        other.add(focused);
                    }},
        LeavingCase{"Disposed", [](Window&, LayoutContainer&, std::shared_ptr<Control>& focused,
                                   Window&) { focused->dispose(); }},
        // The children of a disposed container lose their native windows
        // but are not disposed themselves.
        LeavingCase{"ItsContainerDisposed", [](Window&, LayoutContainer& row, std::shared_ptr<Control>&,
                                               Window&) { row.dispose(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The focus coming to a control that a scrolling container shows only in
// part, or not at all, scrolls every container around it the least that
// shows it whole: by focus() and by Tab, into nested containers too. The
// window's column scrolls; inside it, below a tall area, a smaller
// container scrolls both ways, with a text box at the end of its content.
class FocusScrolling : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        for (const auto& container : {outer, inner}) container->padding(0);
        outer->widthMode(WidthMode_Static);
        outer->heightMode(HeightMode_Static);
        outer->width(260);
        outer->height(150);
        inner->widthMode(WidthMode_Static);
        inner->heightMode(HeightMode_Static);
        inner->width(200);
        inner->height(100);
        outer->add(top);
        outer->add(filler(60, 300));
        outer->add(inner);
        inner->add(filler(300, 400));
        inner->add(innerBox);
        outer->add(bottom);
        window->add(outer);
        window->show();
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::windowsOf(inner).fInnerHandle) != FALSE; }));
        ASSERT_TRUE(outer->fYScrollEnabled && inner->fYScrollEnabled);
    }

    void TearDown() override {
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    static std::shared_ptr<Control> filler(int64_t width, int64_t height) {
        auto label = newLabel("");
        label->widthMode(WidthMode_Static);
        label->heightMode(HeightMode_Static);
        label->width(width);
        label->height(height);
        return label;
    }

    // The part of the screen a container's scroll window shows its content
    // in, without its bars.
    static RECT viewOnScreen(const std::shared_ptr<LayoutContainer>& container) {
        HWND view = test::windowsOf(container).fScrollWndHandle;
        RECT client{};
        GetClientRect(view, &client);
        MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return client;
    }

    // Whether the control's window lies whole inside the view of each
    // container around it, from the system's own rectangles; and where a
    // container scrolled to show it, the least: the control at an edge.
    ::testing::AssertionResult shownWhole(const std::shared_ptr<Control>& control,
                                          const std::vector<std::shared_ptr<LayoutContainer>>& around,
                                          const std::vector<int64_t>& positionsBefore) {
        RECT shown{};
        GetWindowRect(test::handleOf(control), &shown);
        for (size_t i = 0; i < around.size(); ++i) {
            RECT view = viewOnScreen(around[i]);
            if (shown.left < view.left || shown.top < view.top || shown.right > view.right || shown.bottom > view.bottom)
                return ::testing::AssertionFailure() << "container " << i << " shows " << view.top << " to "
                                                     << view.bottom << ", the control lies at " << shown.top
                                                     << " to " << shown.bottom;
            if (around[i]->yScrollPos() != positionsBefore[i] && shown.top != view.top && shown.bottom != view.bottom)
                return ::testing::AssertionFailure() << "container " << i << " scrolled further than it needed";
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<int64_t> positions() { return {outer->yScrollPos(), inner->yScrollPos()}; }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> outer = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<LayoutContainer> inner = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<TextBox> top = newTextBox("top");
    std::shared_ptr<TextBox> innerBox = newTextBox("inner");
    std::shared_ptr<TextBox> bottom = newTextBox("bottom");
};

TEST_F(FocusScrolling, FocusScrollsTheLeastThatShowsTheControl) {
    struct Step {
        const char* name;
        std::shared_ptr<TextBox> target;
        std::vector<std::shared_ptr<LayoutContainer>> around;
        bool scrolls;
    };
    const std::vector<Step> steps{{"below the view", bottom, {outer}, true},
                                  {"nested, beyond both views", innerBox, {inner, outer}, true},
                                  {"above the view", top, {outer}, true},
                                  {"shown already", top, {outer}, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<int64_t> before = positions();
        step.target->focus();
        ASSERT_EQ(GetFocus(), test::handleOf(step.target));
        EXPECT_EQ(positions() != before, step.scrolls);
        std::vector<int64_t> beforeOfAround;
        for (const auto& container : step.around)
            beforeOfAround.push_back(before[container == outer ? 0 : 1]);
        EXPECT_TRUE(shownWhole(step.target, step.around, beforeOfAround));
    }
}

// Real Tab and Shift+Tab: into the nested box below the view, on to the
// last box, and back.
TEST_F(FocusScrolling, TabScrollsToTheControlItReaches) {
    ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), test::handleOf(top)));
    struct Step {
        const char* name;
        bool backwards;
        std::shared_ptr<TextBox> reached;
        std::vector<std::shared_ptr<LayoutContainer>> around;
    };
    const std::vector<Step> steps{{"Tab into the nested box", false, innerBox, {inner, outer}},
                                  {"Tab to the last box", false, bottom, {outer}},
                                  {"Shift+Tab back", true, innerBox, {inner, outer}},
                                  {"Shift+Tab to the top", true, top, {outer}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<int64_t> before = positions();
        HWND from = GetFocus();
        if (step.backwards)
            test::typeWithShift(test::keyTab);
        else
            test::typeKeys({test::keyTab});
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() != from; }));
        ASSERT_EQ(GetFocus(), test::handleOf(step.reached));
        std::vector<int64_t> beforeOfAround;
        for (const auto& container : step.around)
            beforeOfAround.push_back(before[container == outer ? 0 : 1]);
        EXPECT_TRUE(shownWhole(step.reached, step.around, beforeOfAround));
    }
}

}  // namespace
}  // namespace orvo

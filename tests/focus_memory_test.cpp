#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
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

}  // namespace
}  // namespace orvo

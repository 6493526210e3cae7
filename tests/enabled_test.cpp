// Every control takes enabled: its native window follows, a disabled
// container disables what it holds (and what comes into it), Tab skips a
// disabled control and a click on one raises nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "orvo.h"
#include "key_input.h"
#include "mouse_input.h"
#include "native_window_test.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::pumpUntil;

// One row of the parameter table. make builds a fresh control at each call, so one test can take
// two independent controls of the same kind.
struct ControlKind {
    std::string name;
    std::function<std::shared_ptr<Control>()> make;
};

// gtest finds this by argument-dependent lookup and prints the kind's name in its messages instead
// of the struct's bytes.
void PrintTo(const ControlKind& kind, std::ostream* out) { *out << kind.name; }

// The table is built before main, but a control is made only when a test calls make. The names
// become parts of test names, so they must be unique and hold only letters, digits or underscores.
const std::vector<ControlKind> kinds = {
    {"Button", [] { return newButton("OK"); }},
    {"Checkbox", [] { return newCheckbox("On"); }},
    {"TextBox", [] { return newTextBox("text"); }},
    {"ComboBox", [] { return newComboBox(); }},
    {"ListBox", [] { return newListBox(); }},
    {"Slider", [] { return newSlider(); }},
    {"ProgressBar", [] { return newProgressBar(); }},
    {"SpinBox", [] { return newSpinBox(); }},
    {"DatePicker", [] { return newDatePicker(); }},
    {"TableView", [] { return newTableView(); }},
    {"TreeView", [] { return newTreeView(); }},
    {"Label", [] { return newLabel("Caption"); }},
    {"Container", [] { return newLayoutContainer(Layout_Vertical); }},
};

class EveryControl : public test::NativeWindowTest, public ::testing::WithParamInterface<ControlKind> {};

TEST_P(EveryControl, ShowsWhetherItTakesInputNatively) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    auto control = GetParam().make();
    column->add(control);
    window->show();
    EXPECT_TRUE(control->enabled());
    // The toolkit's answer and the system's are checked side by side, since either could change
    // without the other.
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(control)));
    control->enabled(false);
    EXPECT_FALSE(control->enabled());
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(control)));
    control->enabled(true);
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(control)));
    // Disabled before its window is made, it is made disabled.
    auto waiting = GetParam().make();
    waiting->enabled(false);
    column->add(waiting);
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(waiting)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryControl, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return info.param.name; });

// The tree is a column of before, row and after, with slider and list inside row, so the tab order
// is before, slider, list, after.
class Enabled : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        window->add(column);
        column->add(before);
        column->add(row);
        row->add(slider);
        row->add(list);
        column->add(after);
        list->addItems({"One", "Two", "Three"});
        window->show();
    }

    void TearDown() override {
        // Keys are let go first, so a test that ends early leaves none held down for the next one.
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<LayoutContainer> row = newLayoutContainer(Layout_Horizontal);
    std::shared_ptr<Button> before = newButton("Before");
    std::shared_ptr<Slider> slider = newSlider();
    std::shared_ptr<ListBox> list = newListBox();
    std::shared_ptr<Button> after = newButton("After");
};

TEST_F(Enabled, ADisabledContainerDisablesWhatItHoldsAndWhatComesIn) {
    row->enabled(false);
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(row)));
    // IsWindowEnabled looks only at a window's own style, not at its parents', so this holds only
    // if each child was disabled itself.
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(slider)));
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(list)));
    // Their own setting stays theirs.
    EXPECT_TRUE(slider->enabled());
    // enabled() is the control's own setting, while enabledInTree() also counts the containers
    // above it.
    EXPECT_FALSE(slider->enabledInTree());
    auto added = newButton("Added");
    row->add(added);
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(added)));
    row->remove(added);
    // Its own setting was never touched, so leaving the disabled row brings its window back.
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(added)));
    // A control disabled itself stays so when its container takes input
    // again.
    list->enabled(false);
    // Both children were off natively. Each now falls back to its own setting: true for slider,
    // false for list.
    row->enabled(true);
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(slider)));
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(list)));
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(before)));
}

TEST_F(Enabled, RealInputTabSkipsADisabledSlider) {
    slider->enabled(false);
    // With list off as well, the next stop after before is after. Slider alone would leave Tab
    // landing on list.
    list->enabled(false);
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), test::handleOf(before)));
    test::typeKeys({test::keyTab});
    // Typed keys arrive as messages, so the focus moves only while the test pumps them.
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == test::handleOf(after); }));
    // Enabled again, it is a tab stop again.
    slider->enabled(true);
    ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), test::handleOf(before)));
    test::typeKeys({test::keyTab});
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == test::handleOf(slider); }));
}

TEST_F(Enabled, RealInputAClickOnADisabledListRaisesNothing) {
    int changes = 0;
    list->onSelectionChange([&](SelectionChangeEvent&) { ++changes; });
    int presses = 0;
    list->onMouseButtonDown([&](MouseEvent&) { ++presses; });
    list->enabled(false);
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetForegroundWindow(test::handleOf(window));
    RECT item{};
    // Item 1 is "Two", as indexes start at 0. The rectangle is in client coordinates, hence the
    // conversion before the click.
    SendMessageW(test::handleOf(list), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(test::handleOf(list), &middle);
    test::clickAt(middle);
    // The condition never holds, so this pumps for the full 300 ms and gives an unwanted event
    // time to arrive before the counts are read.
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(list->selectedIndex(), -1);
    // Enabled, the same click selects.
    list->enabled(true);
    // The window has not moved, so the point still lies on "Two". A selection here shows that the
    // earlier click did not simply miss.
    test::clickAt(middle);
    EXPECT_TRUE(pumpUntil([&] { return changes == 1; }));
    EXPECT_EQ(list->selectedIndex(), 1);
}

}  // namespace
}  // namespace orvo

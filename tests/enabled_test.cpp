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

// Pairs a label with a factory rather than with a finished control, so every use gets a control of
// its own. The parameterized test calls make twice: once for a control that joins while enabled,
// once for one disabled beforehand.
struct ControlKind {
    std::string name;
    std::function<std::shared_ptr<Control>()> make;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ControlKind. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ControlKind& kind, std::ostream* out) { *out << kind.name; }

// The names become test name suffixes, so each must be unique and made of letters, digits or
// underscores. The lambdas matter because this vector is filled during static initialization,
// before any SetUp has run.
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
    {"TabView", [] { return newTabView(); }},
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
    // The native window is asked separately from the control, so a setting that is stored but
    // never reaches the window fails here.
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

// The generator names each instance after its kind, for example
// Kinds/EveryControl.ShowsWhetherItTakesInputNatively/Slider. A new entry in the vector is covered
// without any change here.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryControl, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return info.param.name; });

// A column holding a button, a row with a slider and a list, and a second button. The order of the
// add calls is the order the Tab test relies on: before, slider, list, after. The controls come
// from the member initializers and are put together in SetUp.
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
        // The click test aims at index 1, so the list needs at least two items.
        list->addItems({"One", "Two", "Three"});
        window->show();
    }

    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so no key stays held down for the next test.
        // It comes before the base class takes its part down.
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
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(slider)));
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(list)));
    // Their own setting stays theirs.
    EXPECT_TRUE(slider->enabled());
    // enabled() reports the control's own setting and enabledInTree() also counts the containers
    // above it. Here the slider gives true for the first and false for the second, because only
    // the row was disabled.
    EXPECT_FALSE(slider->enabledInTree());
    auto added = newButton("Added");
    row->add(added);
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(added)));
    row->remove(added);
    // IsWindowEnabled gives FALSE for a null handle, so this also shows that the removed button
    // still has a window.
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(added)));
    // A control disabled itself stays so when its container takes input
    // again.
    list->enabled(false);
    // The list was disabled while its row already was, so its native state did not change then.
    // Only now does it show that the setting was remembered: the slider comes back and the list
    // does not.
    row->enabled(true);
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(slider)));
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(list)));
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(before)));
}

TEST_F(Enabled, RealInputTabSkipsADisabledSlider) {
    // Both controls of the row are disabled, so a single Tab from the first button has to pass two
    // controls and land on the last one.
    slider->enabled(false);
    list->enabled(false);
    SetWindowPos(test::handleOf(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), test::handleOf(before)));
    test::typeKeys({test::keyTab});
    // Typed keys arrive through the message queue, so the focus is polled while messages are
    // pumped instead of being read at once.
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == test::handleOf(after); }));
    // Enabled again, it is a tab stop again.
    slider->enabled(true);
    // The first Tab left the focus on the last button, so it is put back before the second. The
    // list is still disabled, which leaves the slider as the next stop.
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
    // A disabled window is cut off from mouse and keyboard input but still answers sent messages,
    // so the item's place can be read now. The rectangle is in client coordinates: one from 0 to
    // 100 across and 16 to 32 down gives the middle (50, 24), which is then turned into screen
    // coordinates.
    SendMessageW(test::handleOf(list), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(test::handleOf(list), &middle);
    test::clickAt(middle);
    // The condition is never true, so this pumps for the full 300 milliseconds. An event that
    // should not come needs that time to show itself before the counters are checked.
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(presses, 0);
    // -1 means that nothing is selected, so the click did not change the selection silently
    // either.
    EXPECT_EQ(list->selectedIndex(), -1);
    // Enabled, the same click selects.
    list->enabled(true);
    test::clickAt(middle);
    EXPECT_TRUE(pumpUntil([&] { return changes == 1; }));
    EXPECT_EQ(list->selectedIndex(), 1);
}

// The native windows of the system's class inside a control's window.
std::vector<HWND> windowsOfClass(HWND control, const std::wstring& className) {
    // A lambda passed as a system callback cannot capture, so the name and the results travel
    // through LPARAM. EnumChildWindows returns only when the walk is over, so the address of this
    // local stays valid throughout.
    struct Search {
        std::wstring className;
        std::vector<HWND> found;
    } search{className, {}};
    // The walk covers descendants at every depth, not just direct children, so parts nested inside
    // other parts are found too.
    EnumChildWindows(
        control,
        [](HWND child, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            wchar_t name[64]{};
            GetClassNameW(child, name, 64);
            if (search.className == name) search.found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::shared_ptr<TabView> tabViewOf(int pages) {
    auto view = newTabView();
    for (int i = 0; i < pages; ++i) view->addPage("Page number " + std::to_string(i), newLabel("Page"));
    return view;
}

// The windows a control is made of inside its own follow its enabled state
// as its own window does: the system leaves them enabled.
TEST_F(Enabled, TheWindowsInsideAControlFollowItsState) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<Control>()> make;
        std::vector<std::wstring> parts;
    };
    std::vector<Case> cases = {
        {"a spin box's arrows", [] { return newSpinBox(); }, {L"msctls_updown32"}},
        {"a tab view's tabs", [] { return tabViewOf(2); }, {L"SysTabControl32"}},
        {"the arrows of tabs that do not fit", [] { return tabViewOf(30); }, {L"SysTabControl32", L"msctls_updown32"}},
        {"a table's header", [] { return newTableView(); }, {L"SysHeader32"}},
    };
    // Gives one state for each window found, not for each class. Two classes with one enabled
    // window each give {true, true}; a part that does not exist yet makes the result shorter.
    auto partsEnabled = [](const std::shared_ptr<Control>& control, const std::vector<std::wstring>& parts) {
        std::vector<bool> states;
        for (const auto& part : parts)
            for (HWND found : windowsOfClass(test::handleOf(control), part)) states.push_back(IsWindowEnabled(found));
        return states;
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto control = each.make();
        column->add(control);
        // Waits until there are as many windows as expected parts. The comparisons below would
        // mean nothing without them, hence the ASSERT.
        ASSERT_TRUE(pumpUntil([&] { return partsEnabled(control, each.parts).size() == each.parts.size(); }));
        EXPECT_EQ(partsEnabled(control, each.parts), std::vector<bool>(each.parts.size(), true));
        control->enabled(false);
        EXPECT_EQ(partsEnabled(control, each.parts), std::vector<bool>(each.parts.size(), false));
        control->enabled(true);
        EXPECT_EQ(partsEnabled(control, each.parts), std::vector<bool>(each.parts.size(), true));
        // Within a disabled container too.
        column->enabled(false);
        EXPECT_EQ(partsEnabled(control, each.parts), std::vector<bool>(each.parts.size(), false));
        // The column has to take input again before the next control joins, or that control would
        // be disabled by its container and not by its own setting.
        column->enabled(true);
        // Disabled before its windows are made, they are made disabled.
        auto waiting = each.make();
        waiting->enabled(false);
        column->add(waiting);
        ASSERT_TRUE(pumpUntil([&] { return partsEnabled(waiting, each.parts).size() == each.parts.size(); }));
        EXPECT_EQ(partsEnabled(waiting, each.parts), std::vector<bool>(each.parts.size(), false));
        // Both go, so the next case starts with the column as this one found it.
        column->remove(control);
        column->remove(waiting);
    }
    // Arrows the tabs make while the tab view is disabled come disabled.
    auto view = tabViewOf(2);
    column->add(view);
    view->enabled(false);
    // Pages 2 to 29 join the first two, which makes 30, the same count the table above uses for
    // tabs that do not fit.
    for (int i = 2; i < 30; ++i) view->addPage("Page number " + std::to_string(i), newLabel("Page"));
    std::vector<HWND> arrows;
    // The condition stores what it finds, so the handles are at hand once the wait succeeds.
    ASSERT_TRUE(pumpUntil([&] { return !(arrows = windowsOfClass(test::handleOf(view), L"msctls_updown32")).empty(); }));
    EXPECT_FALSE(IsWindowEnabled(arrows[0]));
    view->enabled(true);
    EXPECT_TRUE(IsWindowEnabled(arrows[0]));
}

}  // namespace
}  // namespace orvo

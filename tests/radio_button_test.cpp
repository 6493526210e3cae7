#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app_impl.h"
#include "button.h"
#include "key_input.h"
#include "layout_container.h"
#include "native_radio_button.h"
#include "native_window_test.h"
#include "system_intercept.h"
#include "outside_driver.h"
#include "radio_button.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "top_level_window_peer.h"

namespace orvo {

// A radio button in a failure message: its caption.
void PrintTo(const std::shared_ptr<RadioButton>& button, std::ostream* out) {
    *out << (button ? "\"" + button->tag + "\"" : std::string("null"));
}

namespace {

using test::errorOf;
using test::pumpUntil;

using Buttons = std::vector<std::shared_ptr<RadioButton>>;

constexpr test::KeyStroke keyUp{VK_UP, 0x48, true};
constexpr test::KeyStroke keyDown{VK_DOWN, 0x50, true};
constexpr test::KeyStroke keyLeft{VK_LEFT, 0x4B, true};
constexpr test::KeyStroke keyRight{VK_RIGHT, 0x4D, true};

// A margin given for 96 DPI, at the DPI of the prefix the test runs in.
int64_t scaled(int64_t value) { return value * test::prefixDpi() / 96; }

LONG style(HWND handle) { return GetWindowLongW(handle, GWL_STYLE); }

bool nativeChecked(const std::shared_ptr<RadioButton>& button) {
    return SendMessageW(test::handleOf(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool tabStop(const std::shared_ptr<RadioButton>& button) { return style(test::handleOf(button)) & WS_TABSTOP; }

HWND handleOf(const std::shared_ptr<Control>& control) {
    return test::handleOf(control);
}

// A window holding two containers of radio buttons, whose group numbers
// interleave in the first, and two buttons in no container. Every change
// event is recorded.
class RadioButtonGroups : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        column->add(first);
        column->add(second);
        for (const char* name : {"a1", "a2", "a3", "a4", "a5", "b1", "b2", "loose1", "loose2"}) {
            auto button = newRadioButton(name);
            button->onChange([this](ValueChangeEvent& event) { events.push_back(event.control->tag); });
            buttons[name] = button;
        }
        buttons["a3"]->group(1);
        buttons["a4"]->group(1);
        for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) first->add(buttons[name]);
        for (const char* name : {"b1", "b2"}) second->add(buttons[name]);
    }

    // The buttons, by name, whose system control is checked.
    std::set<std::string> checkedNames() {
        std::set<std::string> names;
        for (const auto& [name, button] : buttons)
            if (nativeChecked(button)) names.insert(name);
        return names;
    }

    std::set<std::string> tabStopNames() {
        std::set<std::string> names;
        for (const auto& [name, button] : buttons)
            if (tabStop(button)) names.insert(name);
        return names;
    }

    void check(const std::set<std::string>& names) {
        for (const auto& name : names) buttons[name]->checked(true);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> first = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<LayoutContainer> second = newLayoutContainer(Layout_Vertical);
    std::map<std::string, std::shared_ptr<RadioButton>> buttons;
    std::vector<std::string> events;
};

TEST_F(RadioButtonGroups, ANewRadioButtonIsAnUncheckedSystemRadioButtonWithTheWidgetDefaults) {
    auto button = newRadioButton("A&B");
    ASSERT_NE(dynamic_cast<RadioButtonWindowPeer*>(&test::peerOf(button)), nullptr);
    EXPECT_EQ(test::className(test::handleOf(button)), L"Button");
    // No WS_GROUP: the toolkit, not the system, knows the groups.
    EXPECT_EQ(style(test::handleOf(button)), WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON | BS_MULTILINE)
        << "hidden until a layout places it";
    EXPECT_EQ(GetParent(test::handleOf(button)), pDefaultParentWindow);
    EXPECT_EQ(test::windowText(test::handleOf(button)), L"A&&B") << "the ampersand shows as written";
    EXPECT_EQ(button->text(), "A&B");
    EXPECT_EQ(button->tag, "A&B");
    EXPECT_EQ(button->widthMode(), WidthMode_Auto);
    EXPECT_EQ(button->heightMode(), HeightMode_Auto);
    EXPECT_EQ(button->minWidth(), scaled(15));
    EXPECT_EQ(button->minHeight(), scaled(15));
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(IsWindowEnabled(test::handleOf(button)));
    EXPECT_FALSE(button->checked());
    EXPECT_EQ(SendMessageW(test::handleOf(button), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(button->group(), 0);
    EXPECT_EQ(button->groupButtons(), Buttons{button});
    EXPECT_EQ(test::toolkitProcedureOf(test::handleOf(button)), &pRadioButtonWndProc);
    EXPECT_EQ(errorOf([&] { button->onDraw([](DrawEvent&) {}); }), "RadioButton does not allow onDraw.");
    button->enabled(false);
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(IsWindowEnabled(test::handleOf(button)));
}

TEST_F(RadioButtonGroups, AGroupIsTheButtonsOfOneContainerWithOneGroupNumberInChildOrder) {
    auto& b = buttons;
    EXPECT_EQ(b["a1"]->groupButtons(), (Buttons{b["a1"], b["a2"], b["a5"]}));
    EXPECT_EQ(b["a4"]->groupButtons(), (Buttons{b["a3"], b["a4"]}));
    EXPECT_EQ(b["b2"]->groupButtons(), (Buttons{b["b1"], b["b2"]}));
    EXPECT_EQ(b["loose1"]->groupButtons(), Buttons{b["loose1"]});
    EXPECT_EQ(tabStopNames(), (std::set<std::string>{"a1", "a3", "b1", "loose1", "loose2"}))
        << "the first of each group while none is checked";
}

// What setting the check state does to every button: the system controls'
// states, and the one tab stop per group, which follows the checked button
// (the first button holds it in a group without one).
struct CheckCase {
    const char* name;
    std::set<std::string> before;
    std::string button;
    bool value;
    std::set<std::string> after;
    std::set<std::string> tabStops;
};

void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }

class RadioButtonChecking : public RadioButtonGroups, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RadioButtonChecking, TouchesOnlyTheGroupAndMovesItsTabStop) {
    const CheckCase& row = GetParam();
    check(row.before);
    ASSERT_EQ(checkedNames(), row.before);
    buttons[row.button]->checked(row.value);
    EXPECT_EQ(checkedNames(), row.after);
    for (const auto& [name, button] : buttons) EXPECT_EQ(button->checked(), row.after.count(name) == 1) << name;
    EXPECT_EQ(tabStopNames(), row.tabStops);
    EXPECT_EQ(events, std::vector<std::string>{}) << "setters raise no event";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadioButtonChecking,
    ::testing::Values(
        CheckCase{"TheRestOfTheGroupIsUnchecked", {"a1", "a3", "b1"}, "a5", true, {"a5", "a3", "b1"},
                  {"a5", "a3", "b1", "loose1", "loose2"}},
        CheckCase{"AnotherGroupNumberIsLeftAlone", {"a1", "a3", "b1"}, "a4", true, {"a1", "a4", "b1"},
                  {"a1", "a4", "b1", "loose1", "loose2"}},
        CheckCase{"AnotherContainerIsLeftAlone", {"a1", "a3", "b1"}, "b2", true, {"a1", "a3", "b2"},
                  {"a1", "a3", "b2", "loose1", "loose2"}},
        CheckCase{"ButtonsInNoContainerAreEachAlone", {"loose1"}, "loose2", true, {"loose1", "loose2"},
                  {"a1", "a3", "b1", "loose1", "loose2"}},
        CheckCase{"TheCheckedButtonStaysChecked", {"a2"}, "a2", true, {"a2"}, {"a2", "a3", "b1", "loose1", "loose2"}},
        CheckCase{"UncheckingLeavesTheGroupWithoutOne", {"a2", "a4"}, "a2", false, {"a4"},
                  {"a1", "a4", "b1", "loose1", "loose2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checking a button of a large group costs one pass over the group: only
// the button that was checked is unchecked, the tab stop moves between two
// buttons, and each of the others has its style read once (it was a pass
// over the group per button).
TEST_F(RadioButtonGroups, CheckingInALargeGroupCostsOnePassOverTheGroup) {
    auto column = newLayoutContainer(Layout_Vertical);
    makeWindow()->add(column);
    std::vector<std::shared_ptr<RadioButton>> group;
    for (int i = 0; i < 200; ++i) {
        group.push_back(newRadioButton("Option " + std::to_string(i)));
        column->add(group.back());
    }
    group[10]->checked(true);
    test::Intercept<sys::GetWindowLongPtrW> styleReads;
    test::Intercept<sys::SetWindowLongPtrW> styleWrites;
    test::Intercept<sys::SendMessageW> messages;
    group[150]->checked(true);
    EXPECT_LE(styleReads.calls(), 2 * 200);
    EXPECT_LE(styleWrites.calls(), 2);
    EXPECT_LE(messages.calls(), 4) << "BM_SETCHECK for the two buttons that change";
    EXPECT_FALSE(nativeChecked(group[10]));
    EXPECT_TRUE(nativeChecked(group[150]));
    EXPECT_FALSE(tabStop(group[10]));
    EXPECT_TRUE(tabStop(group[150]));
    for (int i : {0, 11, 149, 199}) {
        EXPECT_FALSE(nativeChecked(group[size_t(i)]));
        EXPECT_FALSE(tabStop(group[size_t(i)]));
    }
}

TEST_F(RadioButtonGroups, ChangingTheGroupOrTheContainerSettlesBothGroupsWithoutEvents) {
    auto& b = buttons;
    check({"a2", "a3"});
    // A checked button keeps its check in the group it joins.
    b["a2"]->group(1);
    EXPECT_EQ(b["a2"]->groupButtons(), (Buttons{b["a2"], b["a3"], b["a4"]}));
    EXPECT_EQ(checkedNames(), (std::set<std::string>{"a2"}));
    EXPECT_EQ(tabStopNames(), (std::set<std::string>{"a1", "a2", "b1", "loose1", "loose2"}));

    // Added again, b1 comes last: b2 is now the first of the group.
    second->remove(b["b1"]);
    EXPECT_EQ(b["b1"]->groupButtons(), Buttons{b["b1"]});
    EXPECT_TRUE(tabStop(b["b1"]));
    EXPECT_TRUE(tabStop(b["b2"]));
    second->add(b["b1"]);
    EXPECT_EQ(b["b1"]->groupButtons(), (Buttons{b["b2"], b["b1"]}));
    EXPECT_TRUE(tabStop(b["b2"]));
    EXPECT_FALSE(tabStop(b["b1"]));

    // A checked newcomer unchecks the group's checked button.
    check({"b2", "loose1"});
    second->add(b["loose1"]);
    EXPECT_EQ(checkedNames(), (std::set<std::string>{"a2", "loose1"}));
    EXPECT_EQ(tabStopNames(), (std::set<std::string>{"a1", "a2", "loose1", "loose2"}));

    b["a1"]->text("Another caption");
    EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(RadioButtonGroups, ADisposedButtonsWindowIsGoneAndTheRestOfItsGroupWorksOn) {
    auto& b = buttons;
    check({"a2", "a3"});
    HWND handle = test::handleOf(b["a2"]);
    b["a2"]->dispose();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(b["a1"]->groupButtons(), (Buttons{b["a1"], b["a5"]}));
    EXPECT_EQ(tabStopNames(), (std::set<std::string>{"a1", "a3", "b1", "loose1", "loose2"}))
        << "the tab stop went with the checked button";
    buttons.erase("a2");
    b["a5"]->checked(true);
    EXPECT_EQ(checkedNames(), (std::set<std::string>{"a3", "a5"}));
    b["a1"]->checked(true);
    EXPECT_EQ(checkedNames(), (std::set<std::string>{"a1", "a3"}));
    EXPECT_EQ(tabStopNames(), (std::set<std::string>{"a1", "a3", "b1", "loose1", "loose2"}));
}

// Natural sizes, measured against the button's own font, at the DPI of the
// prefix the test runs in.
struct NaturalSizeCase {
    const char* name;
    std::string text;
    std::vector<std::wstring> lines;
};

void PrintTo(const NaturalSizeCase& row, std::ostream* out) { *out << row.name; }

class RadioButtonNaturalSize : public test::NativeWindowTest, public ::testing::WithParamInterface<NaturalSizeCase> {};

SIZE extentIn(Control& widget, const std::wstring& text) {
    HDC deviceContext = GetDC(test::handleOf(widget));
    HGDIOBJ previous = SelectObject(deviceContext, test::peerOf(widget).fFont.get());
    SIZE size{};
    GetTextExtentPoint32W(deviceContext, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(deviceContext, previous);
    ReleaseDC(test::handleOf(widget), deviceContext);
    return size;
}

TEST_P(RadioButtonNaturalSize, IsTheWidestLineAndEveryLineWithTheMargins) {
    const NaturalSizeCase& row = GetParam();
    auto button = newRadioButton(row.text);
    int64_t widest = 0;
    for (const auto& line : row.lines) widest = std::max<int64_t>(widest, extentIn(*button, line).cx);
    int64_t lineHeight = extentIn(*button, L"a").cy;
    EXPECT_EQ(button->naturalWidth(), widest + scaled(20));
    EXPECT_EQ(button->naturalHeight(), lineHeight * static_cast<int64_t>(row.lines.size()) + scaled(12));

    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    column->add(button);
    SetWindowPos(test::handleOf(window), nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    RECT native = test::windowRect(test::handleOf(button));
    EXPECT_EQ(native.right - native.left, std::max(button->naturalWidth(), scaled(15))) << "laid out at that size";
}

INSTANTIATE_TEST_SUITE_P(Texts, RadioButtonNaturalSize,
                         ::testing::Values(NaturalSizeCase{"Empty", "", {L""}},
                                           NaturalSizeCase{"OneLine", "Medium", {L"Medium"}},
                                           NaturalSizeCase{"TwoLines", "Small\r\nExtra large", {L"Small", L"Extra large"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shown window, above all others in a corner the centred windows of other
// tests do not reach: a button, three radio buttons of one group and another
// button, in a column. Every change event is recorded.
class RadioButtonInput : public test::NativeWindowTest {
protected:
    void SetUp() override {
        test::releaseAllKeys();
        window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        column->add(before);
        for (const char* name : {"One", "Two", "Three"}) {
            auto button = newRadioButton(name);
            button->onChange([this](ValueChangeEvent& event) {
                events.push_back(std::dynamic_pointer_cast<RadioButton>(event.control));
            });
            column->add(button);
            radios.push_back(button);
        }
        column->add(after);
        window->show();
        SetWindowPos(test::handleOf(window), HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) - 320,
                     GetSystemMetrics(SM_CYSCREEN) - 320, 300, 300, 0);
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(radios[2])) && radios[2]->width() > 20; }));
    }

    void TearDown() override {
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    // The window in the foreground and the target with the focus: real
    // input goes there.
    void focusForRealInput(HWND target) {
        ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), target));
    }

    // A real click in the middle of the button.
    void clickOnScreen(const std::shared_ptr<RadioButton>& button) {
        RECT area{};
        GetWindowRect(test::handleOf(button), &area);
        POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        ASSERT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), test::handleOf(window)) << "another window is in the way";
        test::xdotool({"mousemove", std::to_string(middle.x), std::to_string(middle.y), "click", "1"});
    }

    // Only the radio button at the index is checked and a tab stop.
    void expectOnlyAt(size_t index) {
        for (size_t i = 0; i < radios.size(); ++i) {
            EXPECT_EQ(nativeChecked(radios[i]), i == index) << i;
            EXPECT_EQ(tabStop(radios[i]), i == index) << i;
        }
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Button> before = newButton("Before");
    std::shared_ptr<Button> after = newButton("After");
    Buttons radios;
    Buttons events;
};

TEST_F(RadioButtonInput, RealInputClickChecksAnUncheckedButtonWithOneEvent) {
    radios[0]->checked(true);
    clickOnScreen(radios[1]);
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 1; }));
    EXPECT_EQ(events, Buttons{radios[1]});
    expectOnlyAt(1);
    EXPECT_EQ(GetFocus(), test::handleOf(radios[1]));

    // A click on the checked button changes nothing; the click after it,
    // once its event is in, shows that the first was handled.
    clickOnScreen(radios[1]);
    clickOnScreen(radios[2]);
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (Buttons{radios[1], radios[2]}));
    expectOnlyAt(2);
}

// Each arrow key moves the focus within the group, round at the ends, and
// checks the button it reaches; Space checks the focused button.
TEST_F(RadioButtonInput, RealInputArrowKeysAndSpaceMoveTheFocusAndCheckWithOneEventEach) {
    struct Step {
        const char* name;
        test::KeyStroke key;
        size_t reached;
    };
    const std::vector<Step> steps{{"Down", keyDown, 1}, {"Down", keyDown, 2}, {"Down at the end", keyDown, 0},
                                  {"Up at the start", keyUp, 2}, {"Left", keyLeft, 1}, {"Right", keyRight, 2}};
    radios[0]->checked(true);
    focusForRealInput(test::handleOf(radios[0]));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        test::typeKeys({steps[i].key});
        ASSERT_TRUE(pumpUntil([&] { return events.size() == i + 1; }));
        EXPECT_EQ(events.back(), radios[steps[i].reached]);
        EXPECT_EQ(GetFocus(), test::handleOf(radios[steps[i].reached]));
        expectOnlyAt(steps[i].reached);
    }

    SetFocus(test::handleOf(radios[0]));
    test::typeKeys({test::keySpace});
    ASSERT_TRUE(pumpUntil([&] { return events.size() == steps.size() + 1; }));
    EXPECT_EQ(events.back(), radios[0]);
    expectOnlyAt(0);
    EXPECT_EQ(GetFocus(), test::handleOf(radios[0]));
}

// Tab enters the group once, at its checked button (the first while none is
// checked), and leaves it for the next control; Shift+Tab the same backwards.
TEST_F(RadioButtonInput, RealInputTabReachesTheGroupOnceInChildOrder) {
    for (int checked : {1, -1}) {
        SCOPED_TRACE(checked < 0 ? "none checked" : "one checked");
        if (checked >= 0) radios[static_cast<size_t>(checked)]->checked(true);
        HWND entry = test::handleOf(radios[static_cast<size_t>(std::max(checked, 0))]);
        focusForRealInput(handleOf(before));
        std::vector<HWND> forward{entry, handleOf(after)};
        std::vector<HWND> reached;
        for (size_t step = 0; step < forward.size(); ++step) {
            HWND from = GetFocus();
            test::typeKeys({test::keyTab});
            ASSERT_TRUE(pumpUntil([&] { return GetFocus() != from; })) << "step " << step;
            reached.push_back(GetFocus());
        }
        EXPECT_EQ(reached, forward);
        std::vector<HWND> backward{entry, handleOf(before)};
        reached.clear();
        for (size_t step = 0; step < backward.size(); ++step) {
            HWND from = GetFocus();
            test::typeWithShift(test::keyTab);
            ASSERT_TRUE(pumpUntil([&] { return GetFocus() != from; })) << "step " << step;
            reached.push_back(GetFocus());
        }
        EXPECT_EQ(reached, backward);
        if (checked >= 0) radios[static_cast<size_t>(checked)]->checked(false);
    }
    EXPECT_EQ(events, Buttons{}) << "Tab checks nothing";
}

}  // namespace
}  // namespace orvo

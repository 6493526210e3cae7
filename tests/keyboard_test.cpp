#include <gtest/gtest.h>

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "checkbox.h"
#include "combo_box.h"
#include "keyboard.h"
#include "key_input.h"
#include "keyboard_input.h"
#include "label.h"
#include "layout_container.h"
#include "native_subclass.h"
#include "native_window_test.h"
#include "spin_box.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "text_area.h"
#include "text_box.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::HeldKeys;
using test::KeyStroke;
using test::press;
using test::pumpUntil;

// One key event as a handler saw it.
struct SeenKey {
    std::string receiver;  // "window" or "control"
    Key key;
    int64_t unicode;
    std::string character;

    friend bool operator==(const SeenKey&, const SeenKey&) = default;
};

void PrintTo(const SeenKey& seen, std::ostream* out) {
    *out << seen.receiver << " key " << seen.key << " unicode " << seen.unicode;
}

HWND handleOf(const std::shared_ptr<Control>& control) {
    return test::handleOf(control);
}

// A shown window with a column to put controls in, every key event of the
// window recorded, and no key held down before or after.
class Keyboard : public test::NativeWindowTest {
protected:
    void SetUp() override {
        test::releaseAllKeys();
        internalAllKeysUp();
        window = makeWindow();
        column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        window->onKeyDown([this](KeyboardEvent& event) {
            EXPECT_EQ(event.window, window);
            EXPECT_EQ(event.control, nullptr);
            seen.push_back({"window", event.key, event.unicode, event.character});
            if (event.key == windowHandles) event.handled = true;
        });
        window->show();
    }

    void TearDown() override {
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    // The window in the foreground and the control (or, when null, the
    // window itself) with the focus: real input goes there.
    void focusForRealInput(const std::shared_ptr<Control>& control) {
        ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), control ? handleOf(control) : test::handleOf(window)));
    }

    bool sawKey(Key key) const {
        return std::any_of(seen.begin(), seen.end(), [&](const SeenKey& one) { return one.key == key; });
    }

    // Records the control's key events too.
    void watch(const std::shared_ptr<Control>& control) {
        control->onKeyDown([this, control](KeyboardEvent& event) {
            EXPECT_EQ(event.control, control);
            EXPECT_EQ(event.window, nullptr);
            seen.push_back({"control", event.key, event.unicode, event.character});
        });
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::vector<SeenKey> seen;
    Key windowHandles = Key_None;  // a key the window's handler marks handled
};

// The translation, one key pressed on the window itself (no control has
// the focus, so only the window sees it). Keys that type a character are
// reported once, from the character message, with that character; the
// others from the key-down message, with 0.
struct TranslationCase {
    const char* name;
    KeyStroke stroke;
    Key key;
    int64_t unicode;
};

void PrintTo(const TranslationCase& row, std::ostream* out) { *out << row.name; }

class Translation : public Keyboard, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(Translation, GivesTheKeyAndTheCharacter) {
    const TranslationCase& row = GetParam();
    SetFocus(test::handleOf(window));
    press(test::handleOf(window), row.stroke);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, row.key);
    EXPECT_EQ(seen[0].unicode, row.unicode);
    EXPECT_EQ(seen[0].character, pUnicodeCharToUtf8(row.unicode));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Translation,
    ::testing::Values(
        TranslationCase{"Return", {VK_RETURN, 0x1C}, Key_Return, 13},
        TranslationCase{"NumpadEnter", {VK_RETURN, 0x1C, true}, Key_NumpadEnter, 13},
        TranslationCase{"ShiftLeft", {VK_SHIFT, 0x2A}, Key_ShiftL, 0},
        TranslationCase{"ShiftRight", {VK_SHIFT, 0x36}, Key_ShiftR, 0},
        TranslationCase{"ControlLeft", {VK_CONTROL, 0x1D}, Key_ControlL, 0},
        TranslationCase{"ControlRight", {VK_CONTROL, 0x1D, true}, Key_ControlR, 0},
        TranslationCase{"AltLeft", {VK_MENU, 0x38}, Key_AltL, 0},
        TranslationCase{"AltRight", {VK_MENU, 0x38, true}, Key_AltR, 0},
        TranslationCase{"PageUp", {VK_PRIOR, 0x49, true}, Key_PageUp, 0},
        TranslationCase{"PageDown", {VK_NEXT, 0x51, true}, Key_PageDown, 0},
        TranslationCase{"End", {VK_END, 0x4F, true}, Key_End, 0},
        TranslationCase{"Home", {VK_HOME, 0x47, true}, Key_Home, 0},
        TranslationCase{"Left", {VK_LEFT, 0x4B, true}, Key_Left, 0},
        TranslationCase{"Up", {VK_UP, 0x48, true}, Key_Up, 0},
        TranslationCase{"Right", {VK_RIGHT, 0x4D, true}, Key_Right, 0},
        TranslationCase{"Down", {VK_DOWN, 0x50, true}, Key_Down, 0},
        TranslationCase{"Print", {VK_SNAPSHOT, 0x37, true}, Key_Print, 0},
        TranslationCase{"Insert", {VK_INSERT, 0x52, true}, Key_Insert, 0},
        TranslationCase{"Delete", {VK_DELETE, 0x53, true}, Key_Delete, 0},
        TranslationCase{"OemPlus", {VK_OEM_PLUS, 0x0D}, Key_Plus, '='},
        TranslationCase{"OemComma", {VK_OEM_COMMA, 0x33}, Key_Comma, ','},
        TranslationCase{"OemMinus", {VK_OEM_MINUS, 0x0C}, Key_Minus, '-'},
        TranslationCase{"OemPeriod", {VK_OEM_PERIOD, 0x34}, Key_Point, '.'},
        TranslationCase{"Oem2IsTheNumberSign", {VK_OEM_2, 0x35}, Key_NumberSign, '/'},
        TranslationCase{"Oem4IsTheSharpS", {VK_OEM_4, 0x1A}, Key_SharpS, '['},
        TranslationCase{"Oem102IsLess", {VK_OEM_102, 0x56}, Key_Less, '<'},
        TranslationCase{"Oem5IsTheCircumflexOnceWithItsCharacter", {VK_OEM_5, 0x2B}, Key_Circumflex, '\\'},
        TranslationCase{"LetterA", {'A', 0x1E}, Key_A, 'a'},
        TranslationCase{"Digit5", {'5', 0x06}, Key_Number5, '5'},
        TranslationCase{"Space", {VK_SPACE, 0x39}, Key_Space, ' '},
        TranslationCase{"Escape", {VK_ESCAPE, 0x01}, Key_Escape, 27},
        TranslationCase{"Backspace", {VK_BACK, 0x0E}, Key_Backspace, 8},
        TranslationCase{"TabOnAWindowWithoutTabStops", {VK_TAB, 0x0F}, Key_Tab, 9},
        TranslationCase{"Numpad5WithNumLockOff", {VK_NUMPAD5, 0x4C}, Key_Numpad5, 0},
        TranslationCase{"F1", {VK_F1, 0x3B}, Key_F1, 0},
        TranslationCase{"F24", {VK_F24, 0x76}, Key_F24, 0},
        TranslationCase{"UnnamedCodePassedOn", {VK_OEM_1, 0x27}, static_cast<Key>(186), ';'},
        TranslationCase{"SelectIsCloseParen", {VK_SELECT, 0}, Key_CloseParen, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, ShiftChangesTheCharacterButNotTheKey) {
    SetFocus(test::handleOf(window));
    HeldKeys shift{VK_SHIFT, VK_LSHIFT};
    press(test::handleOf(window), test::keyA);
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_A, 'A', "A"}}));
}

TEST_F(Keyboard, TheLeftShiftCarriesTheCharacterZero) {
    SetFocus(test::handleOf(window));
    press(test::handleOf(window), test::keyLeftShift);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, Key_ShiftL);
    EXPECT_EQ(seen[0].unicode, 0);
    EXPECT_EQ(seen[0].character, std::string(1, '\0')) << "one byte holding U+0000, not the empty string";
}

// Standard output into a file for a while.
class CapturedOutput {
public:
    CapturedOutput() : fPath(std::tmpnam(nullptr)) {
        std::fflush(stdout);
        fSaved = _dup(_fileno(stdout));
        std::freopen(fPath.c_str(), "w", stdout);
    }
    std::string text() {
        std::fflush(stdout);
        _dup2(fSaved, _fileno(stdout));
        _close(fSaved);
        std::ifstream file(fPath, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(fPath.c_str());
        return content;
    }

private:
    std::string fPath;
    int fSaved;
};

TEST_F(Keyboard, AModifierThatMapsToNoKeyRaisesNothingAndWritesNothing) {
    SetFocus(test::handleOf(window));
    CapturedOutput output;
    press(test::handleOf(window), {VK_SHIFT, 0});
    std::string printed = output.text();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(downKeys().empty()) << "no key is not a key held down";
}

TEST_F(Keyboard, ALetterGoesToTheWindowThenToTheFocusedTextBox) {
    auto textBox = newTextBox("");
    column->add(textBox);
    watch(textBox);
    textBox->focus();
    press(handleOf(textBox), test::keyA);
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_A, 97, "a"}, {"control", Key_A, 97, "a"}}));
    EXPECT_EQ(textBox->text(), "a");
}

TEST_F(Keyboard, AWindowHandlerThatHandlesTheKeyKeepsItFromTheTextBox) {
    auto textBox = newTextBox("");
    column->add(textBox);
    watch(textBox);
    textBox->focus();
    windowHandles = Key_A;
    press(handleOf(textBox), test::keyA);
    press(handleOf(textBox), test::keyB);
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_A, 97, "a"},
                                          {"window", Key_B, 98, "b"},
                                          {"control", Key_B, 98, "b"}}));
    EXPECT_EQ(textBox->text(), "b");
}

TEST_F(Keyboard, ArrowsComeFromTheKeyDownIntoTheFocusedControl) {
    auto textBox = newTextBox("abc");
    column->add(textBox);
    watch(textBox);
    textBox->focus();
    textBox->cursorPos(3);
    press(handleOf(textBox), {VK_LEFT, 0x4B, true});
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_Left, 0, std::string(1, '\0')},
                                          {"control", Key_Left, 0, std::string(1, '\0')}}));
    EXPECT_EQ(textBox->cursorPos(), 2) << "the system control moved the caret";
}

TEST_F(Keyboard, HeldKeysAreListedOnceInTheOrderTheyWentDown) {
    auto textBox = newTextBox("");
    column->add(textBox);
    textBox->focus();
    HWND target = handleOf(textBox);
    test::keyDown(target, test::keyA);
    test::keyDown(target, test::keyA, true);
    test::keyDown(target, test::keyA, true);
    EXPECT_EQ(downKeys(), std::vector<Key>{Key_A});
    test::keyDown(target, test::keyB);
    test::keyDown(target, {VK_LEFT, 0x4B, true});
    EXPECT_EQ(downKeys(), (std::vector<Key>{Key_A, Key_B, Key_Left}));
    test::keyUp(target, test::keyA);
    EXPECT_EQ(downKeys(), (std::vector<Key>{Key_B, Key_Left}));
    test::keyUp(target, {VK_LEFT, 0x4B, true});
    EXPECT_EQ(downKeys(), std::vector<Key>{Key_B});
    EXPECT_EQ(&downKeys(), &fDownKeys);
}

// The key-up of a key held while the focus went to another window never
// comes: leaving the window releases every key, whether one of its controls
// or the window itself had the focus.
TEST_F(Keyboard, LeavingTheWindowReleasesEveryKey) {
    auto textBox = newTextBox("");
    column->add(textBox);
    auto other = makeWindow();
    other->show();
    for (HWND from : {handleOf(textBox), test::handleOf(other)}) {
        SCOPED_TRACE(from == test::handleOf(other) ? "a window had the focus" : "a control had the focus");
        SetFocus(from);
        ASSERT_EQ(GetFocus(), from);
        test::keyDown(from, test::keyA);
        test::keyDown(from, test::keyLeftShift);
        ASSERT_EQ(downKeys(), (std::vector<Key>{Key_A, Key_ShiftL}));
        SetFocus(from == test::handleOf(other) ? handleOf(textBox) : test::handleOf(other));
        EXPECT_TRUE(downKeys().empty());
    }
}

// Records whether a message reached the system's own procedure behind the
// toolkit's subclass.
class NativeProcessing {
public:
    NativeProcessing() {
        sOriginal = sys::CallWindowProcW;
        sys::CallWindowProcW = recorder;
        sMessages.clear();
    }
    NativeProcessing(const NativeProcessing&) = delete;
    NativeProcessing& operator=(const NativeProcessing&) = delete;
    ~NativeProcessing() { sys::CallWindowProcW = sOriginal; }

    bool reached(HWND window, UINT message, WPARAM wParam) const {
        for (const auto& seen : sMessages)
            if (seen.hwnd == window && seen.message == message && seen.wParam == wParam) return true;
        return false;
    }

private:
    // The toolkit also calls a window's whole procedure, its own first.
    static LRESULT WINAPI recorder(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (procedure != &pSubclassProcedure) sMessages.push_back(MSG{window, message, wParam, lParam, 0, {}});
        return sOriginal(procedure, window, message, wParam, lParam);
    }

    static inline decltype(sys::CallWindowProcW) sOriginal = nullptr;
    static inline std::vector<MSG> sMessages;
};

// Return and Space on a focused button click it and stay unhandled; on a
// focused check box they toggle it and are handled. Neither reaches the
// widget's key handler.
struct WidgetKeyCase {
    const char* name;
    KeyStroke stroke;
    wchar_t character;
    int actsWhileHeld;  // Return acts when it goes down, Space when released
};

void PrintTo(const WidgetKeyCase& row, std::ostream* out) { *out << row.name; }

class WidgetKeys : public Keyboard, public ::testing::WithParamInterface<WidgetKeyCase> {};

TEST_P(WidgetKeys, ClickAButtonAndToggleACheckbox) {
    const WidgetKeyCase& row = GetParam();
    auto button = newButton("Button");
    auto checkbox = newCheckbox("Check");
    column->add(button);
    column->add(checkbox);
    int clicks = 0, toggles = 0, keyHandlerCalls = 0;
    button->onClick([&](ClickEvent&) { ++clicks; });
    checkbox->onToggle([&](ToggleEvent& event) {
        EXPECT_EQ(event.control, checkbox);
        EXPECT_TRUE(checkbox->checked()) << "toggled before the event";
        ++toggles;
    });
    button->onKeyDown([&](KeyboardEvent&) { ++keyHandlerCalls; });
    checkbox->onKeyDown([&](KeyboardEvent&) { ++keyHandlerCalls; });

    NativeProcessing native;
    button->focus();
    press(handleOf(button), row.stroke);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(native.reached(handleOf(button), WM_CHAR, row.character)) << "not handled: the system sees it";

    checkbox->focus();
    press(handleOf(checkbox), row.stroke);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(checkbox->checked());
    EXPECT_FALSE(native.reached(handleOf(checkbox), WM_CHAR, row.character)) << "handled: the system does not";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keyHandlerCalls, 0);
    EXPECT_EQ(seen.size(), 2u) << "the window saw both";
}

// A key held down: the system repeats its key-down message, and the button
// and the check box act once all the same, as the system's own do.
TEST_P(WidgetKeys, HeldDownClickAndToggleOnce) {
    const WidgetKeyCase& row = GetParam();
    auto button = newButton("Button");
    auto checkbox = newCheckbox("Check");
    column->add(button);
    column->add(checkbox);
    int clicks = 0, toggles = 0;
    button->onClick([&](ClickEvent&) { ++clicks; });
    checkbox->onToggle([&](ToggleEvent&) { ++toggles; });
    struct Target {
        std::shared_ptr<Control> control;
        int& actions;
    };
    for (Target target : {Target{button, clicks}, Target{checkbox, toggles}}) {
        target.control->focus();
        HWND handle = handleOf(target.control);
        test::keyDown(handle, row.stroke);
        for (int repeat = 0; repeat < 5; ++repeat) test::keyDown(handle, row.stroke, true);
        EXPECT_EQ(target.actions, row.actsWhileHeld) << "while held";
        test::keyUp(handle, row.stroke);
        EXPECT_EQ(target.actions, 1) << "once released";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, WidgetKeys,
                         ::testing::Values(WidgetKeyCase{"Return", test::keyReturn, L'\r', 1},
                                           WidgetKeyCase{"Space", test::keySpace, L' ', 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A nested form: Tab visits its tab stops in the order of the children,
// into nested containers, and round from the last to the first; Shift+Tab
// visits them backwards. Labels are no tab stops. Real keys.
class TabOrder : public Keyboard {
protected:
    void SetUp() override {
        Keyboard::SetUp();
        auto firstRow = newLayoutContainer(Layout_Horizontal);
        firstRow->add(one);
        firstRow->add(newLabel("Name"));
        firstRow->add(box);
        secondRow->add(area);
        secondRow->add(two);
        column->add(firstRow);
        column->add(secondRow);
        column->add(check);
        this->firstRow = firstRow;
    }

    // The controls that Tab reaches from the first stop on, once round.
    std::vector<std::shared_ptr<Control>> tabRound(bool backwards) {
        focusForRealInput(one);
        std::vector<std::shared_ptr<Control>> visited;
        for (size_t step = 0; step < 5; ++step) {
            HWND before = GetFocus();
            if (backwards)
                test::typeWithShift(test::keyTab);
            else
                test::typeKeys({test::keyTab});
            EXPECT_TRUE(pumpUntil([&] { return GetFocus() != before; })) << "step " << step;
            visited.push_back(controlWithFocus());
        }
        return visited;
    }

    std::shared_ptr<Control> controlWithFocus() {
        for (const auto& control : std::vector<std::shared_ptr<Control>>{one, box, area, two, check})
            if (handleOf(control) == GetFocus()) return control;
        return nullptr;
    }

    void expectEntryFromTheWindow(bool backwards, const std::shared_ptr<Control>& reached) {
        focusForRealInput(nullptr);
        ASSERT_EQ(GetFocus(), test::handleOf(window));
        if (backwards)
            test::typeWithShift(test::keyTab);
        else
            test::typeKeys({test::keyTab});
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() != test::handleOf(window); }));
        EXPECT_EQ(controlWithFocus(), reached);
    }

    void expectRounds(const std::vector<std::shared_ptr<Control>>& forward) {
        EXPECT_EQ(tabRound(false), forward);
        std::vector<std::shared_ptr<Control>> backward(forward.rbegin() + 1, forward.rend());
        backward.push_back(forward.back());
        EXPECT_EQ(tabRound(true), backward);
    }

    std::shared_ptr<Button> one = newButton("One");
    std::shared_ptr<TextBox> box = newTextBox("box");
    std::shared_ptr<LayoutContainer> secondRow = newLayoutContainer(Layout_Horizontal);
    std::shared_ptr<TextArea> area = newTextArea("area");
    std::shared_ptr<Button> two = newButton("Two");
    std::shared_ptr<Checkbox> check = newCheckbox("Check");
    std::shared_ptr<LayoutContainer> firstRow;
};

TEST_F(TabOrder, TabAndShiftTabFollowTheChildren) { expectRounds({box, area, two, check, one}); }

// Layout moves and resizes keep the order, whichever children they touch.
TEST_F(TabOrder, RelayoutsThatMoveSomeChildrenKeepTheOrder) {
    one->text("A much wider caption");
    window->width(window->width() + 60);
    two->width(120);
    expectRounds({box, area, two, check, one});
}

// Before any control has had the focus, the window has it: Tab goes to
// the first tab stop and Shift+Tab to the last, as in a dialog.
TEST_F(TabOrder, TabOnTheWindowItselfGoesToTheFirstStop) { expectEntryFromTheWindow(false, one); }

TEST_F(TabOrder, ShiftTabOnTheWindowItselfGoesToTheLastStop) { expectEntryFromTheWindow(true, check); }

TEST_F(TabOrder, AChildAddedAgainComesLastInItsContainer) {
    firstRow->remove(one);
    firstRow->add(one);
    focusForRealInput(box);
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handleOf(box); }));
    EXPECT_EQ(controlWithFocus(), one);
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != handleOf(one); }));
    EXPECT_EQ(controlWithFocus(), area);
}

// Tab and Shift+Tab into a single-line field select its whole text, so
// that what the user types next replaces it; a text area keeps its caret.
// Real keys: the field is reached from the button before it (Tab) or after
// it (Shift+Tab), then typed into.
struct FieldEntryCase {
    const char* name;
    // Makes the field holding its text, with the caret after the text.
    std::function<std::shared_ptr<Control>()> make;
    bool backwards;
    std::vector<KeyStroke> typed;
    // What the field holds, read from the control, once the keys are in.
    std::function<std::string(Control&)> held;
    std::string expected;
};

void PrintTo(const FieldEntryCase& row, std::ostream* out) { *out << row.name; }

class FieldEntry : public Keyboard, public ::testing::WithParamInterface<FieldEntryCase> {};

std::string textOf(Control& control) { return dynamic_cast<TextBox&>(control).text(); }

constexpr KeyStroke keyE{'E', 0x12};
constexpr KeyStroke keyW{'W', 0x11};
constexpr KeyStroke key3{'3', 0x04};

TEST_P(FieldEntry, TabSelectsASingleLineFieldsText) {
    const FieldEntryCase& row = GetParam();
    auto before = newButton("Before");
    auto after = newButton("After");
    auto field = row.make();
    column->add(before);
    column->add(field);
    column->add(after);
    focusForRealInput(row.backwards ? after : before);
    HWND from = GetFocus();
    if (row.backwards)
        test::typeWithShift(test::keyTab);
    else
        test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() != from; }));
    HWND reached = GetFocus();
    ASSERT_TRUE(reached == handleOf(field) || GetParent(reached) == handleOf(field));
    test::typeKeys(row.typed);
    EXPECT_TRUE(pumpUntil([&] { return row.held(*field) == row.expected; })) << row.held(*field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldEntry,
    ::testing::Values(
        FieldEntryCase{"TextBoxByShiftTab",
                       [] {
                           auto box = newTextBox("old");
                           box->cursorPos(3);
                           return std::shared_ptr<Control>(box);
                       },
                       true, {test::keyN, keyE, keyW}, textOf, "new"},
        FieldEntryCase{"TextBoxByTab",
                       [] {
                           auto box = newTextBox("old");
                           box->cursorPos(3);
                           return std::shared_ptr<Control>(box);
                       },
                       false, {test::keyN, keyE, keyW}, textOf, "new"},
        // Return takes the typed number.
        FieldEntryCase{"SpinBox",
                       [] {
                           auto spin = newSpinBox();
                           spin->maximum(5);
                           spin->value(5);
                           spin->cursorPos(1);
                           return std::shared_ptr<Control>(spin);
                       },
                       false, {key3, test::keyReturn},
                       [](Control& control) { return std::to_string(dynamic_cast<SpinBox&>(control).value()); }, "3"},
        FieldEntryCase{"EditableComboBox",
                       [] {
                           auto combo = newComboBox();
                           combo->editable(true);
                           // Wide enough for what is typed: the field takes
                           // no more than it shows.
                           combo->addItem("an older entry");
                           combo->selectedIndex(0);
                           return std::shared_ptr<Control>(combo);
                       },
                       false, {test::keyN, keyE, keyW},
                       [](Control& control) { return dynamic_cast<ComboBox&>(control).selectedText(); }, "new"},
        FieldEntryCase{"TextAreaKeepsItsCaret",
                       [] {
                           auto area = newTextArea("old");
                           area->cursorPos(3);
                           return std::shared_ptr<Control>(area);
                       },
                       false, {test::keyN, keyE, keyW}, textOf, "oldnew"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, AHandledTabMovesNothing) {
    auto one = newButton("One");
    auto two = newButton("Two");
    column->add(one);
    column->add(two);
    two->focus();
    windowHandles = Key_Tab;
    press(handleOf(two), test::keyTab);
    EXPECT_EQ(GetFocus(), handleOf(two));
}

TEST_F(Keyboard, TabLeavesATextAreaWithoutTypingATab) {
    auto textArea = newTextArea("abc");
    auto button = newButton("Next");
    column->add(textArea);
    column->add(button);
    watch(textArea);
    textArea->focus();
    textArea->cursorPos(3);
    press(handleOf(textArea), test::keyTab);
    EXPECT_EQ(GetFocus(), handleOf(button));
    EXPECT_EQ(textArea->text(), "abc");
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_Tab, 9, "\t"}, {"control", Key_Tab, 9, "\t"}}));
}

TEST_F(Keyboard, WithNowhereToGoTheFocusStaysInTheTextArea) {
    auto textArea = newTextArea("abc");
    column->add(textArea);
    textArea->focus();
    textArea->cursorPos(3);
    press(handleOf(textArea), test::keyTab);
    EXPECT_EQ(GetFocus(), handleOf(textArea));
    EXPECT_EQ(textArea->text(), "abc\t") << "the text area types the tab it keeps";
}

TEST_F(Keyboard, ACharacterWithoutAKeyDownCarriesTheLastKey) {
    auto textBox = newTextBox("");
    column->add(textBox);
    watch(textBox);
    textBox->focus();
    press(handleOf(textBox), test::keyB);
    seen.clear();
    test::typeCharacter(handleOf(textBox), L'\u00E9');
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_B, 0xE9, "\xC3\xA9"}, {"control", Key_B, 0xE9, "\xC3\xA9"}}));
    EXPECT_EQ(textBox->text(), "b\xC3\xA9");
}

// Real keys typed into a text box are reported once each, with the
// character the system's own translation gives; the layout is not asked
// again after the loop's translation, which would use up a pending dead key
// (an accent then "e" would type "e"). Wine here cannot switch to a layout
// with dead keys, so the count of layout calls stands in for that.
TEST_F(Keyboard, RealKeysCarryTheSystemsCharacterWithoutAskingTheLayoutAgain) {
    struct TypedKey {
        KeyStroke stroke;
        Key key;
    };
    const std::vector<TypedKey> typed{{test::keyA, Key_A},
                                      {{VK_OEM_5, 0x2B}, Key_Circumflex},
                                      {{VK_OEM_1, 0x27}, static_cast<Key>(VK_OEM_1)},
                                      {{'5', 0x06}, Key_Number5},
                                      {test::keySpace, Key_Space}};
    auto textBox = newTextBox("");
    column->add(textBox);
    watch(textBox);
    focusForRealInput(textBox);
    std::vector<KeyStroke> strokes;
    std::vector<SeenKey> expected;
    std::string text;
    for (const TypedKey& one : typed) {
        BYTE noModifiers[256]{};
        wchar_t character[4]{};
        ASSERT_EQ(ToUnicode(one.stroke.virtualKey, one.stroke.scanCode, noModifiers, character, 4, 0), 1);
        std::string utf8 = pUnicodeCharToUtf8(character[0]);
        strokes.push_back(one.stroke);
        expected.push_back({"window", one.key, character[0], utf8});
        expected.push_back({"control", one.key, character[0], utf8});
        text += utf8;
    }

    test::Intercept<sys::ToUnicode> layout;
    test::typeKeys(strokes);
    ASSERT_TRUE(pumpUntil([&] { return textBox->text() == text; })) << textBox->text();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(layout.calls(), 0);
}

// A character outside the BMP comes as two character messages (here from
// an input method's surrogate pair): handlers see it once, whole, and the
// text box types it whole or, when a handler handled it, not at all.
TEST_F(Keyboard, ACharacterOutsideTheBmpArrivesWhole) {
    const std::string grinning = "\xF0\x9F\x98\x80";   // U+1F600
    const std::string tongue = "\xF0\x9F\x98\x9B";     // U+1F61B, handled
    auto textBox = newTextBox("");
    column->add(textBox);
    textBox->onKeyDown([&](KeyboardEvent& event) {
        seen.push_back({"control", event.key, event.unicode, event.character});
        if (event.unicode == 0x1F61B) event.handled = true;
    });
    focusForRealInput(textBox);
    test::typeUnits(L"\U0001F600\U0001F61Bx");
    ASSERT_TRUE(pumpUntil([&] { return textBox->text().ends_with("x"); })) << textBox->text();
    EXPECT_EQ(textBox->text(), grinning + "x");
    auto packet = static_cast<Key>(VK_PACKET);
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", packet, 0x1F600, grinning},
                                          {"control", packet, 0x1F600, grinning},
                                          {"window", packet, 0x1F61B, tongue},
                                          {"control", packet, 0x1F61B, tongue},
                                          {"window", packet, 'x', "x"},
                                          {"control", packet, 'x', "x"}}));
}

// Return clicks the window's default button and Escape its cancel button,
// wherever the focus is, except that Return types a line break in a text
// area and clicks a focused button itself. Real keys: Return, Escape, then
// "x" to know that both have been handled.
struct DialogKeyCase {
    const char* name;
    const char* focused;  // "textBox", "textArea", "other" (a button) or "window"
    int okClicks;
    int otherClicks;
    const char* textBoxText;
    const char* textAreaText;
};

void PrintTo(const DialogKeyCase& row, std::ostream* out) { *out << row.name; }

// A text box, a text area and three buttons in the window.
class DialogButtons : public Keyboard {
protected:
    void SetUp() override {
        Keyboard::SetUp();
        for (auto control : std::vector<std::shared_ptr<Control>>{textBox, textArea, other, ok, cancel})
            column->add(control);
        ok->onClick([this](ClickEvent&) { ++okClicks; });
        cancel->onClick([this](ClickEvent&) { ++cancelClicks; });
        other->onClick([this](ClickEvent&) { ++otherClicks; });
    }

    std::shared_ptr<TextBox> textBox = newTextBox("");
    std::shared_ptr<TextArea> textArea = newTextArea("");
    std::shared_ptr<Button> other = newButton("Other");
    std::shared_ptr<Button> ok = newButton("OK");
    std::shared_ptr<Button> cancel = newButton("Cancel");
    int okClicks = 0;
    int cancelClicks = 0;
    int otherClicks = 0;
};

class DialogKeys : public DialogButtons, public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(DialogKeys, ReturnAndEscapeClickTheDefaultAndCancelButtons) {
    const DialogKeyCase& row = GetParam();
    window->defaultButton(ok);
    window->cancelButton(cancel);
    EXPECT_EQ(window->defaultButton(), ok);
    EXPECT_EQ(window->cancelButton(), cancel);
    std::string focused = row.focused;
    std::shared_ptr<Control> target = focused == "textBox" ? std::shared_ptr<Control>(textBox)
                                      : focused == "textArea" ? std::shared_ptr<Control>(textArea)
                                      : focused == "other"    ? std::shared_ptr<Control>(other)
                                                              : nullptr;
    focusForRealInput(target);
    test::typeKeys({test::keyReturn, test::keyEscape, test::keyX});
    ASSERT_TRUE(pumpUntil([&] { return sawKey(Key_X); }));
    EXPECT_EQ(okClicks, row.okClicks);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(otherClicks, row.otherClicks);
    EXPECT_EQ(textBox->text(), row.textBoxText);
    EXPECT_EQ(textArea->text(), row.textAreaText);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         ::testing::Values(DialogKeyCase{"InATextBox", "textBox", 1, 0, "x", ""},
                                           DialogKeyCase{"InATextArea", "textArea", 0, 0, "", "\r\nx"},
                                           DialogKeyCase{"OnAnotherButton", "other", 0, 1, "", ""},
                                           DialogKeyCase{"OnTheWindow", "window", 1, 0, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A combo box whose list is dropped down keeps Return and Escape: they pick
// or close the list and click neither of the window's buttons. Once the
// list is closed they click them again. Real keys; Alt+Down drops the
// list. (A date picker's calendar is a window of its own, which takes the
// keys while it shows.)
struct DroppedListCase {
    const char* name;
    bool editable;
    KeyStroke key;
};

void PrintTo(const DroppedListCase& row, std::ostream* out) { *out << row.name; }

class DroppedList : public DialogButtons, public ::testing::WithParamInterface<DroppedListCase> {};

TEST_P(DroppedList, KeepsReturnAndEscapeWhileDropped) {
    const DroppedListCase& row = GetParam();
    window->defaultButton(ok);
    window->cancelButton(cancel);
    auto combo = newComboBox();
    combo->editable(row.editable);
    combo->addItem("first");
    combo->addItem("second");
    combo->selectedIndex(0);
    column->add(combo);
    HWND handle = test::handleOf(combo);
    // An editable combo box's field holds its focus.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SendMessageW(handle, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), row.editable ? info.hwndItem : handle));
    // The dropped list is a window of its own, above the test's.
    SetWindowPos(test::handleOf(window), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto dropped = [&] { return SendMessageW(handle, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    test::typeWith(test::keyLeftAlt, {VK_DOWN, 0x50, true});
    ASSERT_TRUE(pumpUntil(dropped));
    test::typeKeys({row.key});
    EXPECT_TRUE(pumpUntil([&] { return !dropped(); })) << "the list stays open";
    test::typeKeys({test::keyX});
    ASSERT_TRUE(pumpUntil([&] { return sawKey(Key_X); }));
    EXPECT_EQ(okClicks + cancelClicks, 0);
    seen.clear();
    test::typeKeys({row.key, test::keyX});
    ASSERT_TRUE(pumpUntil([&] { return sawKey(Key_X); }));
    bool isReturn = row.key.virtualKey == VK_RETURN;
    EXPECT_EQ(okClicks, isReturn ? 1 : 0);
    EXPECT_EQ(cancelClicks, isReturn ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, DroppedList,
                         ::testing::Values(DroppedListCase{"Escape", false, test::keyEscape},
                                           DroppedListCase{"Return", false, test::keyReturn},
                                           DroppedListCase{"EditableEscape", true, test::keyEscape},
                                           DroppedListCase{"EditableReturn", true, test::keyReturn}),
                         [](const auto& info) { return std::string(info.param.name); });

// A button in a disabled container takes no input, whatever its own
// setting: Return and Escape click neither, until the container is enabled
// again. Real keys, from the text box.
TEST_F(DialogButtons, ButtonsInADisabledContainerAreNotClicked) {
    auto row = newLayoutContainer(Layout_Horizontal);
    column->remove(ok);
    column->remove(cancel);
    row->add(ok);
    row->add(cancel);
    column->add(row);
    window->defaultButton(ok);
    window->cancelButton(cancel);
    row->enabled(false);
    ASSERT_TRUE(ok->enabled());
    focusForRealInput(textBox);
    test::typeKeys({test::keyReturn, test::keyEscape, test::keyX});
    ASSERT_TRUE(pumpUntil([&] { return sawKey(Key_X); }));
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(cancelClicks, 0);
    row->enabled(true);
    test::typeKeys({test::keyReturn, test::keyEscape});
    ASSERT_TRUE(pumpUntil([&] { return okClicks == 1 && cancelClicks == 1; }));
}

// The window clicks its default and cancel buttons only while they are in
// it and enabled, and holds them weakly.
TEST_F(DialogButtons, AButtonThatLeftTheWindowIsNeitherClickedNorKeptAlive) {
    window->defaultButton(ok);
    window->cancelButton(cancel);
    focusForRealInput(textBox);
    test::typeKeys({test::keyReturn, test::keyEscape});
    ASSERT_TRUE(pumpUntil([&] { return okClicks == 1 && cancelClicks == 1; }));
    column->remove(ok);
    cancel->enabled(false);
    test::typeKeys({test::keyReturn, test::keyEscape, test::keyX});
    ASSERT_TRUE(pumpUntil([&] { return sawKey(Key_X); }));
    EXPECT_EQ(okClicks, 1) << "removed from the window";
    EXPECT_EQ(cancelClicks, 1) << "disabled";
    EXPECT_EQ(window->defaultButton(), ok) << "still named, should it come back";

    std::weak_ptr<Button> removed = ok;
    ok.reset();
    EXPECT_TRUE(removed.expired());
    EXPECT_EQ(window->defaultButton(), nullptr);
    cancel->dispose();
    EXPECT_EQ(window->cancelButton(), nullptr);
}

}  // namespace
}  // namespace orvo

#include <gtest/gtest.h>

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "checkbox.h"
#include "keyboard.h"
#include "key_input.h"
#include "keyboard_input.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "system_functions.h"
#include "text_area.h"
#include "text_box.h"
#include "toolkit_session.h"
#include "window_impl.h"

namespace orvo {
namespace {

using test::HeldKeys;
using test::KeyStroke;
using test::press;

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

    // Records the control's key events too.
    void watch(const std::shared_ptr<Control>& control) {
        control->onKeyDown([this, control](KeyboardEvent& event) {
            EXPECT_EQ(event.control, control);
            EXPECT_EQ(event.window, nullptr);
            seen.push_back({"control", event.key, event.unicode, event.character});
        });
    }

    std::shared_ptr<WindowImpl> window;
    std::shared_ptr<LayoutContainer> column;
    std::vector<SeenKey> seen;
    Key windowHandles = Key_None;  // a key the window's handler marks handled
};

HWND handleOf(const std::shared_ptr<Control>& control) {
    return std::dynamic_pointer_cast<ControlImpl>(control)->fHandle;
}

// The translation, one key pressed on the window itself (no control has
// the focus, so only the window sees it). Keys that type a character are
// reported from the character message, with that character; the others
// from the key-down message, with 0.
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
    SetFocus(window->fHandle);
    press(window->fHandle, row.stroke);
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
        TranslationCase{"LetterA", {'A', 0x1E}, Key_A, 'a'},
        TranslationCase{"Digit5", {'5', 0x06}, Key_Number5, '5'},
        TranslationCase{"Space", {VK_SPACE, 0x39}, Key_Space, ' '},
        TranslationCase{"Escape", {VK_ESCAPE, 0x01}, Key_Escape, 27},
        TranslationCase{"Backspace", {VK_BACK, 0x0E}, Key_Backspace, 8},
        TranslationCase{"TabOnTheWindowMovesNothing", {VK_TAB, 0x0F}, Key_Tab, 9},
        TranslationCase{"Numpad5WithNumLockOff", {VK_NUMPAD5, 0x4C}, Key_Numpad5, 0},
        TranslationCase{"F1", {VK_F1, 0x3B}, Key_F1, 0},
        TranslationCase{"F24", {VK_F24, 0x76}, Key_F24, 0},
        TranslationCase{"UnnamedCodePassedOn", {VK_OEM_1, 0x27}, static_cast<Key>(186), ';'},
        TranslationCase{"SelectIsCloseParen", {VK_SELECT, 0}, Key_CloseParen, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, ShiftChangesTheCharacterButNotTheKey) {
    SetFocus(window->fHandle);
    HeldKeys shift{VK_SHIFT, VK_LSHIFT};
    press(window->fHandle, test::keyA);
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_A, 'A', "A"}}));
}

// The circumflex is a dead key on the German layout: its key-down reports
// it at once. On the layout here the key types a backslash, which then
// comes as a character of its own with the same key.
TEST_F(Keyboard, TheCircumflexKeyIsReportedFromItsKeyDown) {
    SetFocus(window->fHandle);
    press(window->fHandle, {VK_OEM_5, 0x2B});
    EXPECT_EQ(seen, (std::vector<SeenKey>{{"window", Key_Circumflex, 0, std::string(1, '\0')},
                                          {"window", Key_Circumflex, '\\', "\\"}}));
}

TEST_F(Keyboard, TheLeftShiftCarriesTheCharacterZero) {
    SetFocus(window->fHandle);
    press(window->fHandle, test::keyLeftShift);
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

TEST_F(Keyboard, AModifierThatMapsToNoKeyRaisesNothingAndSaysSo) {
    SetFocus(window->fHandle);
    CapturedOutput output;
    press(window->fHandle, {VK_SHIFT, 0});
    std::string printed = output.text();
    EXPECT_TRUE(seen.empty());
    EXPECT_NE(printed.find("WM_CHAR: Unkown key value: 0"), std::string::npos) << printed;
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
    for (HWND from : {handleOf(textBox), other->fHandle}) {
        SCOPED_TRACE(from == other->fHandle ? "a window had the focus" : "a control had the focus");
        SetFocus(from);
        ASSERT_EQ(GetFocus(), from);
        test::keyDown(from, test::keyA);
        test::keyDown(from, test::keyLeftShift);
        ASSERT_EQ(downKeys(), (std::vector<Key>{Key_A, Key_ShiftL}));
        SetFocus(from == other->fHandle ? handleOf(textBox) : other->fHandle);
        EXPECT_TRUE(downKeys().empty());
    }
}

// Records whether a message reached the system's own procedure behind a
// replaced one.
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
    static LRESULT WINAPI recorder(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        sMessages.push_back(MSG{window, message, wParam, lParam, 0, {}});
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

INSTANTIATE_TEST_SUITE_P(Keys, WidgetKeys,
                         ::testing::Values(WidgetKeyCase{"Return", test::keyReturn, L'\r'},
                                           WidgetKeyCase{"Space", test::keySpace, L' '}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab moves the focus to the previous tab stop in the system's order,
// through nested containers, and round from the first to the last.
TEST_F(Keyboard, TabMovesTheFocusBetweenButtonsInNestedContainers) {
    auto firstRow = newLayoutContainer(Layout_Horizontal);
    auto secondRow = newLayoutContainer(Layout_Horizontal);
    auto one = newButton("One");
    auto two = newButton("Two");
    auto three = newButton("Three");
    column->add(firstRow);
    column->add(secondRow);
    firstRow->add(one);
    firstRow->add(two);
    secondRow->add(three);
    three->focus();
    std::vector<HWND> visited{GetFocus()};
    for (int step = 0; step < 3; ++step) {
        HWND expected = GetNextDlgTabItem(window->fHandle, GetFocus(), TRUE);
        press(GetFocus(), test::keyTab);
        EXPECT_EQ(GetFocus(), expected);
        visited.push_back(GetFocus());
    }
    std::vector<HWND> buttons{handleOf(one), handleOf(two), handleOf(three)};
    for (HWND button : buttons)
        EXPECT_EQ(std::count(visited.begin(), visited.end() - 1, button), 1) << "each button once on the way round";
    EXPECT_EQ(visited.back(), handleOf(three));
    EXPECT_EQ(window->fFocusedControl.lock(), three);
}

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

}  // namespace
}  // namespace orvo

/*
 * Checks text boxes and text areas against the live system edit control: values go in through the
 * toolkit's methods and are read back both through its getters and by messages sent straight to
 * the native handle. Tests of shared behaviour take their control from a TextKind factory, while
 * the later fixtures supply a text area in a shown window or a focused control whose key events
 * are recorded. To force failures or count calls, tests replace entries of the sys function table,
 * and the hand-made swaps are undone before the next step that needs the real function. Modifier
 * keys count as held for the scope of a HeldKeys object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "key_input.h"
#include "layout_container.h"
#include "text_area.h"
#include "native_window_test.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "text_area.h"
#include "text_box.h"
#include "text_controls.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::HeldKeys;
using test::press;
using test::windowText;

// Uses the two output pointers because the return value of EM_GETSEL packs both positions into
// 16-bit words, which cannot hold positions above 65,535.
std::pair<DWORD, DWORD> nativeSelection(HWND handle) {
    DWORD start = 0, end = 0;
    SendMessageW(handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// Text boxes and text areas behave alike for what they share.
struct TextKind {
    const char* name;
    // Returns the base type, so the shared tests can use just what a text area has in common with
    // a text box.
    std::function<std::shared_ptr<TextBox>(const std::string&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextKind. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const TextKind& kind, std::ostream* out) { *out << kind.name; }

const TextKind textBoxKind{"TextBox", [](const std::string& text) { return newTextBox(text); }};
const TextKind textAreaKind{"TextArea",
                            [](const std::string& text) -> std::shared_ptr<TextBox> { return newTextArea(text); }};

class TextControls : public test::NativeWindowTest, public ::testing::WithParamInterface<TextKind> {};

TEST_P(TextControls, KeepTheirTextInTheSystemControlOnly) {
    // The literal is split before the "e" because a hex escape swallows every hex digit that
    // follows it; unsplit, \x9F and the letter would be read as one escape.
    auto control = GetParam().make("Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(windowText(test::handleOf(control)), L"Gr\u00FC\u00DFe \u65E5\u672C");
    EXPECT_EQ(control->text(), "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC");
    // Bypasses the toolkit, so a getter that answered from a stored copy would still return the
    // old text. The last character is a surrogate pair in the control and four bytes in UTF-8.
    SetWindowTextW(test::handleOf(control), L"changed natively \U0001F600");
    EXPECT_EQ(control->text(), "changed natively \xF0\x9F\x98\x80");
    EXPECT_EQ(control->tag, "") << "the text is not the tag";
}

TEST_P(TextControls, PositionsAreTheSystemControlsSelection) {
    auto control = GetParam().make("abcdefg");
    control->selectionStart(2);
    control->selectionEnd(5);
    // The end is exclusive: 2 to 5 covers the characters at 2, 3 and 4, which are "cde".
    EXPECT_EQ(nativeSelection(test::handleOf(control)), (std::pair<DWORD, DWORD>{2, 5}));
    EXPECT_EQ(control->selectionStart(), 2);
    EXPECT_EQ(control->selectionEnd(), 5);
    EXPECT_EQ(control->cursorPos(), 2) << "the start of the selection";
    EXPECT_EQ(control->selectedText(), "cde");
    control->cursorPos(4);
    EXPECT_EQ(nativeSelection(test::handleOf(control)), (std::pair<DWORD, DWORD>{4, 4}));
    EXPECT_EQ(control->selectedText(), "");
    control->cursorPos(100);
    EXPECT_EQ(control->cursorPos(), 7) << "the system clamps to the end";
    // Moves the caret away from 7 first; otherwise the next check could pass on the position left
    // by the call with 100.
    control->cursorPos(3);
    // The low 32 bits of this value are all zero, so plain narrowing to a 32-bit position would
    // send the caret to 0 instead of the end.
    control->cursorPos(int64_t{1} << 32);
    EXPECT_EQ(control->cursorPos(), 7) << "not wrapped round to 0";
}

TEST_P(TextControls, ReplacingTheSelectionPutsTheCaretBack) {
    auto control = GetParam().make("abcdefg");
    control->selectionStart(2);
    control->selectionEnd(5);
    // The system's own replacement leaves the caret behind the inserted text, here at 4. The
    // toolkit's setter is expected to bring it back to the old start, 2, with nothing selected.
    control->selectedText("XY");
    EXPECT_EQ(control->text(), "abXYfg");
    EXPECT_EQ(nativeSelection(test::handleOf(control)), (std::pair<DWORD, DWORD>{2, 2}));
}

// The system counts UTF-16 units: a character beyond the Basic Multilingual
// Plane takes two, and the selection is cut where the system has it.
TEST_P(TextControls, TheSelectionCountsUtf16Units) {
    auto control = GetParam().make("a\xF0\x9F\x98\x80" "bcdefg");  // a, U+1F600, bcdefg
    // The units are a at 0, the emoji at 1 and 2, b at 3 and c at 4, so 3 to 5 selects "bc".
    // Counting code points would give "cd" instead.
    control->selectionStart(3);
    control->selectionEnd(5);
    EXPECT_EQ(control->selectedText(), "bc");
    control->selectedText("\xE6\x97\xA5");
    EXPECT_EQ(control->text(), "a\xF0\x9F\x98\x80\xE6\x97\xA5" "defg");
    control->selectionStart(0);
    // Three units take in the letter and both halves of the surrogate pair; ending at 2 would cut
    // the emoji in two.
    control->selectionEnd(3);
    EXPECT_EQ(control->selectedText(), "a\xF0\x9F\x98\x80");
}

TEST_P(TextControls, EditableIsStoredAndApplied) {
    auto control = GetParam().make("text");
    control->editable(false);
    EXPECT_FALSE(control->editable());
    // The style is read from the live window, so this fails if the setter merely stores the flag
    // and never tells the system control.
    EXPECT_TRUE(GetWindowLongW(test::handleOf(control), GWL_STYLE) & ES_READONLY);
    control->editable(true);
    EXPECT_TRUE(control->editable());
    EXPECT_FALSE(GetWindowLongW(test::handleOf(control), GWL_STYLE) & ES_READONLY);
}

// Leaves the window untouched and sets code 5, which the test then looks for at the end of the
// error's message.
BOOL WINAPI failingSetWindowTextW(HWND, LPCWSTR) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// One unit less than the length asked for just before.
int WINAPI shortGetWindowTextW(HWND window, LPWSTR buffer, int size) {
    int read = GetWindowTextW(window, buffer, size);
    // Set after the real call, which could otherwise overwrite the code that the test expects to
    // find, 1400.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return read - 1;
}

TEST_P(TextControls, SystemFailuresAreToolkitErrors) {
    auto control = GetParam().make("before");
    auto setText = sys::SetWindowTextW;
    sys::SetWindowTextW = failingSetWindowTextW;
    std::string setError = errorOf([&] { control->text("after"); });
    // Restored before anything is checked: errorOf returns the message as a string, so this line
    // is reached even though the setter raised an error, and later calls get the real function
    // again.
    sys::SetWindowTextW = setText;
    EXPECT_TRUE(setError.ends_with("(OS Error Code: 5)")) << setError;
    EXPECT_EQ(control->text(), "before");

    auto getText = sys::GetWindowTextW;
    sys::GetWindowTextW = shortGetWindowTextW;
    // A read that comes back shorter than the announced length has to raise an error; returning
    // the truncated text would hide the failure.
    std::string getError = errorOf([&] { control->text(); });
    sys::GetWindowTextW = getText;
    EXPECT_TRUE(getError.ends_with("(OS Error Code: 1400)")) << getError;
}

// The lambda turns the kind's name into the test's suffix, so names must be unique among the
// values and made of characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Kinds, TextControls, ::testing::Values(textBoxKind, textAreaKind),
                         [](const auto& info) { return std::string(info.param.name); });

class TextAreas : public test::NativeWindowTest {
protected:
    // A text area in a column of a shown window.
    std::shared_ptr<TextArea> shownTextArea(const std::string& text) {
        // The local pointer ends with this method. Tests that need the window afterwards take it
        // from the fixture's list as windows.back().
        auto window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        auto textArea = std::dynamic_pointer_cast<TextArea>(newTextArea(text));
        window->add(column);
        column->add(textArea);
        window->show();
        return textArea;
    }
};

TEST_F(TextAreas, AddTextAndAddLineAppend) {
    auto textArea = newTextArea("a");
    // The line break goes behind the added line, not in front of it: "x" joins the "a" already
    // there, and the next text begins on a new line.
    textArea->addLine("x");
    EXPECT_EQ(textArea->text(), "ax\r\n");
    textArea->addText("yz");
    EXPECT_EQ(textArea->text(), "ax\r\nyz");
    EXPECT_EQ(windowText(test::handleOf(textArea)), L"ax\r\nyz");
}

// Appending leaves what setting the whole text leaves: the text, the caret
// and the view at the start, one change event. It does not write the whole
// text again, which made long logs quadratic.
TEST_F(TextAreas, AppendingGoesToTheEndWithoutRewritingTheText) {
    auto textArea = shownTextArea("start\r\n");
    int changes = 0;
    textArea->onTextChange([&](TextChangeEvent&) { ++changes; });
    // Read-only keeps the user from typing, but it must not stop the program from appending.
    textArea->editable(false);
    std::string expected = "start\r\n";
    // Starts counting after the control has been created with its first text, so just the appends
    // below are measured.
    test::Intercept<sys::SetWindowTextW> wholeText;
    const std::string line(60, 'x');
    for (int i = 0; i < 700; ++i) {
        // Each round adds 66 UTF-16 units plus the digits of i, line break included. Over 700
        // rounds that makes 46,200 + 1,990 units, and with the 7 at the start 48,197, well beyond
        // the limit of 32,767.
        std::string added = std::to_string(i) + " \xC3\xA9\xE4\xB8\x80 " + line;
        textArea->addLine(added);
        expected += added + "\r\n";
    }
    EXPECT_EQ(wholeText.calls(), 0);
    EXPECT_EQ(changes, 700);
    EXPECT_EQ(textArea->text(), expected) << "past the system's typing limit of 32,767 units too";
    // Appending has to work at the end of the text, so a caret at 0 shows that the position was
    // put back afterwards.
    EXPECT_EQ(textArea->cursorPos(), 0);
    EXPECT_EQ(textArea->selectionEnd(), 0);
    EXPECT_EQ(SendMessageW(test::handleOf(textArea), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// The system's edit control wraps or not as it was made: turning wrapping
// off or on replaces it, and the replacement carries on where it left off.
TEST_F(TextAreas, WrapReachesTheSystemControlWhichKeepsItsState) {
    auto textArea = shownTextArea("");
    auto column = std::static_pointer_cast<LayoutContainer>(textArea->parentControl());
    auto before = newButton("before");
    auto after = newButton("after");
    // The text area is taken out and added again between two buttons, so that it has a neighbour
    // on either side and a replacement put in the wrong place shows up below.
    column->remove(textArea);
    column->add(before);
    column->add(textArea);
    column->add(after);
    // Narrows the window so that the long line cannot fit on one row. SWP_NOMOVE makes the system
    // ignore the two zeros given as the position.
    SetWindowPos(test::handleOf(windows.back()), nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);
    const std::string longLine = "one long line " + std::string(200, 'w') + " end";
    textArea->text(longLine + "\r\nsecond");
    // From here to focus() the control gets state that the replacement must take over: font,
    // read-only flag, selection and focus. Each is checked again after the switch.
    textArea->fontSize(20);
    textArea->editable(false);
    textArea->selectionStart(3);
    textArea->selectionEnd(8);
    textArea->focus();
    int changes = 0;
    // Registered after the text has been set, so the count starts at 0 and would show an event
    // raised by the switch itself.
    textArea->onTextChange([&](TextChangeEvent&) { ++changes; });
    // Asks for the handle on each call, because wrap() replaces the window and a stored handle
    // would point to a destroyed one. EM_GETLINECOUNT counts wrapped rows, not just line breaks.
    auto lines = [&] { return SendMessageW(test::handleOf(textArea), EM_GETLINECOUNT, 0, 0); };
    // The text has one line break, so without wrapping the count is exactly 2; anything above that
    // comes from wrapping.
    ASSERT_GT(lines(), 2) << "the long line wraps";

    // Kept to prove that the first window is really destroyed and not left behind hidden.
    HWND old = test::handleOf(textArea);
    textArea->wrap(false);
    HWND handle = test::handleOf(textArea);
    EXPECT_FALSE(IsWindow(old));
    LONG style = GetWindowLongW(handle, GWL_STYLE);
    EXPECT_EQ(style & (WS_HSCROLL | ES_AUTOHSCROLL), WS_HSCROLL | ES_AUTOHSCROLL);
    EXPECT_EQ(lines(), 2) << "the long line scrolls sideways";
    EXPECT_EQ(textArea->text(), longLine + "\r\nsecond");
    EXPECT_EQ(nativeSelection(handle), (std::pair<DWORD, DWORD>{3, 8}));
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VISIBLE);
    // A new edit control uses the system font and answers WM_GETFONT with null, so the peer's font
    // has to be sent to the replacement again.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)), test::peerOf(textArea).fFont.get());
    EXPECT_EQ(test::nativePlace(handle), test::modelPlace(*textArea));
    EXPECT_EQ(GetFocus(), handle);
    auto nativeOf = [](const std::shared_ptr<Button>& button) { return test::handleOf(button); };
    // GetWindow walks the siblings in z-order, the order in which the system's dialog navigation
    // tabs through them. The new window must stand exactly where the old one stood, between the
    // buttons.
    EXPECT_EQ(GetWindow(nativeOf(before), GW_HWNDNEXT), handle) << "the Tab order is kept";
    EXPECT_EQ(GetWindow(handle, GW_HWNDNEXT), nativeOf(after));
    EXPECT_EQ(changes, 0) << "taking the text over is no change";

    textArea->editable(true);
    // Sent to the native window directly, so the count can rise only if notifications from the
    // replacement are connected to the same text area.
    SendMessageW(handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"typed"));
    EXPECT_EQ(changes, 1) << "the new control's changes reach the text area";

    textArea->wrap(true);
    EXPECT_EQ(GetWindowLongW(test::handleOf(textArea), GWL_STYLE) & (WS_HSCROLL | ES_AUTOHSCROLL), 0);
    EXPECT_GT(lines(), 2) << "wrapping again";
    // The second switch has to clean up as the first did: the window that did not wrap is gone
    // too.
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(TextAreas, ScrollToBottomShowsTheLastLineWithNothingSelected) {
    auto textArea = shownTextArea("");
    SetWindowPos(test::handleOf(windows.back()), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    std::string text;
    for (int line = 1; line <= 100; ++line) text += "line " + std::to_string(line) + "\r\n";
    text += "last";
    textArea->text(text);
    // Leaves a selection at the top, which gives scrollToBottom() both something to clear and the
    // whole distance to scroll.
    textArea->selectionStart(0);
    textArea->selectionEnd(4);
    ASSERT_EQ(SendMessageW(test::handleOf(textArea), EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    textArea->scrollToBottom();
    // Counted in UTF-16 units like the selection, so an empty selection at this position is a
    // caret behind the last character.
    auto length = static_cast<DWORD>(GetWindowTextLengthW(test::handleOf(textArea)));
    EXPECT_EQ(nativeSelection(test::handleOf(textArea)), (std::pair<DWORD, DWORD>{length, length}));
    RECT area{};
    GetClientRect(test::handleOf(textArea), &area);
    // The last line is the one under the client area's lower edge.
    LRESULT bottom = SendMessageW(test::handleOf(textArea), EM_CHARFROMPOS, 0, MAKELPARAM(2, area.bottom - 2));
    // EM_CHARFROMPOS returns the character index in the low word and the zero-based line index in
    // the high word.
    EXPECT_EQ(HIWORD(bottom), 100) << "the 101st line shows at the bottom";
    EXPECT_GT(SendMessageW(test::handleOf(textArea), EM_GETFIRSTVISIBLELINE, 0, 0), 50);
}

// A text box or a text area shown in a window, focused, with the key events
// recorded and the clipboard the system's own.
class TextInput : public test::NativeWindowTest {
protected:
    void SetUp() override {
        // A modifier still marked as down from earlier would turn the plain letters pressed here
        // into shortcuts.
        test::releaseAllKeys();
        window = makeWindow();
        column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        window->show();
    }

    void TearDown() override {
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    // Adds the control to the shown window before asking for the focus, since GetFocus() is
    // checked against its native handle. Controls focused in the same test all record into the one
    // unicodes list.
    std::shared_ptr<TextBox> focused(std::shared_ptr<TextBox> control) {
        column->add(control);
        control->onKeyDown([this](KeyboardEvent& event) { unicodes.push_back(event.unicode); });
        control->focus();
        EXPECT_EQ(GetFocus(), test::handleOf(control));
        return control;
    }

    static void putOnClipboard(const std::wstring& text) {
        // ASSERT_TRUE works only in a function returning void, and it ends this helper, not the
        // calling test.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The clipboard takes only movable global memory, and CF_UNICODETEXT has to end in a zero
        // unit, hence the extra one.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
        GlobalUnlock(memory);
        // The system owns the memory once this succeeds, so it must not be freed here.
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }

    static std::wstring clipboardText() {
        // Returns a marker instead of empty text, so a clipboard held by another program cannot be
        // mistaken for an empty one.
        if (!OpenClipboard(nullptr)) return L"(clipboard busy)";
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            // Copies up to the first zero unit while the memory is locked. The handle still
            // belongs to the clipboard and is not freed.
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column;
    std::vector<int64_t> unicodes;  // of the control's key events
};

// One test case for the whole clipboard: no other test uses it.
TEST_F(TextInput, CtrlASelectsAllAndCtrlCXVGoThroughTheClipboard) {
    auto textArea = focused(newTextArea("first line\r\nsecond"));
    putOnClipboard(L"");
    HeldKeys control{VK_CONTROL, VK_LCONTROL};

    press(test::handleOf(textArea), test::keyA);
    // "first line" has 10 units, the line break 2 and "second" 6, which makes 18.
    EXPECT_EQ(nativeSelection(test::handleOf(textArea)), (std::pair<DWORD, DWORD>{0, 18}));
    // Ctrl with a letter produces the control character numbered by its place in the alphabet: A
    // is 1, B is 2, C is 3, V is 22 and X is 24.
    EXPECT_EQ(unicodes, std::vector<int64_t>{1}) << "the event comes from the character message";

    press(test::handleOf(textArea), test::keyC);
    EXPECT_EQ(clipboardText(), L"first line\r\nsecond");
    EXPECT_EQ(textArea->text(), "first line\r\nsecond");

    textArea->selectionStart(0);
    textArea->selectionEnd(6);
    press(test::handleOf(textArea), test::keyX);
    EXPECT_EQ(clipboardText(), L"first ");
    EXPECT_EQ(textArea->text(), "line\r\nsecond");

    // Position 4 lies behind "line" and in front of the break, so the pasted text must end up on
    // the first line.
    textArea->cursorPos(4);
    putOnClipboard(L" \u65E5\u672C");
    press(test::handleOf(textArea), test::keyV);
    EXPECT_EQ(textArea->text(), "line \xE6\x97\xA5\xE6\x9C\xAC\r\nsecond");
    EXPECT_EQ(unicodes, (std::vector<int64_t>{1, 3, 24, 22})) << "every combination reported once";
}

TEST_F(TextInput, CtrlWithALetterTypesNothingButAltGrTypes) {
    auto textBox = focused(newTextBox("ab"));
    textBox->cursorPos(2);
    {
        HeldKeys control{VK_CONTROL, VK_LCONTROL};
        press(test::handleOf(textBox), test::keyB);
        EXPECT_EQ(textBox->text(), "ab");
        EXPECT_EQ(unicodes, std::vector<int64_t>{2});
    }
    {
        // AltGr is Ctrl and Alt together; its characters are typed.
        HeldKeys altGr{VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU};
        test::typeCharacter(test::handleOf(textBox), L'\u20AC');
        EXPECT_EQ(textBox->text(), "ab\xE2\x82\xAC");
    }
    // The modifiers were released at the end of the block above, so the same key that typed
    // nothing with Ctrl now types its letter.
    press(test::handleOf(textBox), test::keyB);
    EXPECT_EQ(textBox->text(), "ab\xE2\x82\xAC" "b");
}

// AltGr is Ctrl and Alt together: on Polish, Czech, German and other layouts
// it types letters, and the Ctrl shortcuts must not run first. Each letter
// of the Ctrl shortcuts is pressed with AltGr held and then its character
// arrives, as the layout would make it: the text gains the character and
// keeps the rest (select all would make it replace the text, undo would
// take back the "x" typed before). Here Wine has no layout with AltGr, so
// the thread's key state and the character stand in for it.
struct AltGrCase {
    const char* name;
    test::KeyStroke letter;
    wchar_t character;
    const char* expected;  // after "ab", then "x" typed, then the AltGr key
};

void PrintTo(const AltGrCase& row, std::ostream* out) { *out << row.name; }

class AltGrLetters : public TextInput, public ::testing::WithParamInterface<AltGrCase> {};

TEST_P(AltGrLetters, TypeTheirCharacterWithoutRunningTheCtrlShortcut) {
    const AltGrCase& row = GetParam();
    for (const TextKind& kind : {textBoxKind, textAreaKind}) {
        SCOPED_TRACE(kind.name);
        auto control = focused(kind.make("ab"));
        control->cursorPos(2);
        press(test::handleOf(control), test::keyX);
        {
            HeldKeys altGr{VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU};
            press(test::handleOf(control), row.letter);
            test::typeCharacter(test::handleOf(control), row.character);
        }
        EXPECT_EQ(control->text(), row.expected);
        // Removes the first kind's control before the next one takes its place in the column and
        // the focus.
        control->dispose();
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, AltGrLetters,
                         ::testing::Values(AltGrCase{"SelectAll", test::keyA, L'\u0105', "abx\xC4\x85"},
                                           AltGrCase{"Undo", test::keyZ, L'\u017C', "abx\xC5\xBC"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pressing Alt alone in a text control does not reach the system control,
// which would hand it on to open the window menu; nor does a system command
// while Alt alone is held.
TEST_F(TextInput, AltStaysInTheToolkit) {
    auto textBox = focused(newTextBox("ab"));
    std::vector<std::pair<UINT, WPARAM>> reachedSystem;
    // The window procedure below has to be a lambda without captures to convert to a plain
    // function pointer, so it reaches the local list through this static pointer.
    static std::vector<std::pair<UINT, WPARAM>>* sReached = nullptr;
    sReached = &reachedSystem;
    test::spyBehindToolkit(test::handleOf(textBox), [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR) -> LRESULT {
        if (message == WM_SYSKEYDOWN || message == WM_SYSCOMMAND) sReached->push_back({message, wParam});
        // Passes every message on, so the spy records without changing what the system control
        // does.
        return DefSubclassProc(window, message, wParam, lParam);
    });
    constexpr WPARAM noCommand = 0xF1F0;  // a system command nobody acts on
    {
        HeldKeys alt{VK_MENU, VK_LMENU};
        test::keyDown(test::handleOf(textBox), test::keyLeftAlt);
        test::keyDown(test::handleOf(textBox), {VK_F4, 0x3E});
        SendMessageW(test::handleOf(textBox), WM_SYSCOMMAND, noCommand, 0);
    }
    {
        HeldKeys altGr{VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU};
        SendMessageW(test::handleOf(textBox), WM_SYSCOMMAND, noCommand, 0);
    }
    // Of the two keys and two commands sent, Alt by itself and the command under Alt alone must be
    // missing from the list.
    EXPECT_EQ(reachedSystem, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSKEYDOWN, VK_F4}, {WM_SYSCOMMAND, noCommand}}))
        << "Alt with another key goes on, and so does a command with Ctrl and Alt";
}

TEST_F(TextInput, TypingRaisesATextChangeEvent) {
    for (const TextKind& kind : {textBoxKind, textAreaKind}) {
        SCOPED_TRACE(kind.name);
        auto control = focused(kind.make("a"));
        int changes = 0;
        control->onTextChange([&](TextChangeEvent& event) {
            EXPECT_EQ(event.control, control);
            ++changes;
        });
        control->cursorPos(1);
        press(test::handleOf(control), test::keyB);
        EXPECT_EQ(control->text(), "ab");
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(TextInput, SettingATextBoxsTextRaisesATextChangeEvent) {
    auto textBox = newTextBox("");
    column->add(textBox);
    std::vector<std::string> seen;
    // Reads the text inside the handler, which shows that the control already holds the new value
    // when the event is raised.
    textBox->onTextChange([&](TextChangeEvent&) { seen.push_back(textBox->text()); });
    textBox->text("new");
    EXPECT_EQ(seen, std::vector<std::string>{"new"});
    // A null handler removes the old one, so the next change must leave the list as it is.
    textBox->onTextChange(nullptr);
    textBox->text("newer");
    EXPECT_EQ(seen, std::vector<std::string>{"new"});
}

TEST_F(TextInput, AFailingTextChangeHandlerFailsTheSetter) {
    auto textBox = newTextBox("");
    column->add(textBox);
    textBox->onTextChange([](TextChangeEvent&) { raiseError("handler failed"); });
    // The handler's error has to come out of the setter with its message unchanged.
    EXPECT_EQ(errorOf([&] { textBox->text("new"); }), "handler failed");
    // The text was changed before the handler ran, and its failure does not roll that back.
    EXPECT_EQ(textBox->text(), "new");
}

}  // namespace
}  // namespace orvo

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "keyboard.h"
#include "label.h"
#include "outside_driver.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "system_functions.h"
#include "text_area.h"
#include "text_box.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

HWND handleOf(const std::shared_ptr<Control>& control) {
    return test::handleOf(control);
}

RECT screenRect(HWND handle) {
    RECT rect{};
    GetWindowRect(handle, &rect);
    return rect;
}

// Whether two equally sized windows show the same pixels.
bool looksTheSame(HWND one, HWND other) {
    test::ScreenPixels first(screenRect(one));
    test::ScreenPixels second(screenRect(other));
    if (first.width() != second.width() || first.height() != second.height()) return false;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.at(x, y) != second.at(x, y)) return false;
    return true;
}

// A shown window with a column of two text boxes, each change of the focus
// recorded.
class TextEntry : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        window->add(column);
        for (const auto& box : {one, two, three}) {
            box->widthMode(WidthMode_Static);
            box->width(160);
            column->add(box);
            box->onFocusIn([this, box](FocusEvent& event) {
                EXPECT_EQ(event.control, box);
                focusLog.push_back("in " + name(box));
            });
            box->onFocusOut([this, box](FocusEvent& event) {
                EXPECT_EQ(event.control, box);
                focusLog.push_back("out " + name(box));
            });
        }
        window->show();
    }

    void TearDown() override {
        test::releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    std::string name(const std::shared_ptr<TextBox>& box) {
        return box == one ? "one" : box == two ? "two" : "three";
    }

    void focusForRealInput(HWND target) {
        ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), target));
    }

    // Both painted as they are now.
    void drawn() {
        for (const auto& box : {one, two, three}) UpdateWindow(handleOf(box));
        test::pumpUntil([] { return true; });
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<TextBox> one = newTextBox("");
    std::shared_ptr<TextBox> two = newTextBox("");
    std::shared_ptr<TextBox> three = newTextBox("");
    std::vector<std::string> focusLog;
};

TEST_F(TextEntry, OptionsReachTheSystemEditControl) {
    HWND handle = handleOf(one);
    EXPECT_FALSE(one->password());
    EXPECT_EQ(SendMessageW(handle, EM_GETPASSWORDCHAR, 0, 0), 0);
    one->text("secret");
    one->password(true);
    EXPECT_TRUE(one->password());
    EXPECT_EQ(SendMessageW(handle, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    EXPECT_EQ(one->text(), "secret");
    one->password(false);
    EXPECT_EQ(SendMessageW(handle, EM_GETPASSWORDCHAR, 0, 0), 0);

    EXPECT_EQ(one->placeholder(), "");
    one->placeholder("Your name \xE6\x97\xA5");
    EXPECT_EQ(one->placeholder(), "Your name \xE6\x97\xA5");

    EXPECT_EQ(one->maxLength(), 0);
    one->maxLength(12);
    EXPECT_EQ(SendMessageW(handle, EM_GETLIMITTEXT, 0, 0), 12);
    one->maxLength(0);
    EXPECT_EQ(SendMessageW(handle, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

    EXPECT_TRUE(one->enabled());
    one->enabled(false);
    EXPECT_FALSE(one->enabled());
    EXPECT_FALSE(IsWindowEnabled(handle));
    one->text("still settable");
    EXPECT_EQ(one->text(), "still settable");
    one->enabled(true);
    EXPECT_TRUE(IsWindowEnabled(handle));
}

TEST_F(TextEntry, RefuseWhatCannotHoldAndChangeNothing) {
    auto area = newTextArea("notes");
    column->add(area);
    one->maxLength(5);
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string error;
    };
    std::vector<Case> cases{
        {"a negative limit", [&] { one->maxLength(-1); }, "Text length limit -1 is out of range 0 to 2147483646."},
        {"a limit past the system's", [&] { one->maxLength(2147483647); },
         "Text length limit 2147483647 is out of range 0 to 2147483646."},
        {"a hidden text area", [&] { area->password(true); }, "A text area cannot hide its text."},
        {"a text area's placeholder", [&] { area->placeholder("hint"); }, "A text area shows no placeholder."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf(c.operation), c.error) << c.what;
        EXPECT_EQ(one->maxLength(), 5) << c.what;
        EXPECT_EQ(SendMessageW(handleOf(one), EM_GETLIMITTEXT, 0, 0), 5) << c.what;
        EXPECT_FALSE(area->password()) << c.what;
        EXPECT_EQ(area->placeholder(), "") << c.what;
    }
    one->dispose();
    EXPECT_EQ(errorOf([&] { one->password(true); }),
              "The control has no native window: it was disposed, or went with the container it was in.");
}

// A password box looks like a plain box holding as many bullets, never like
// one holding the text.
TEST_F(TextEntry, ScreenPasswordShowsBulletsOnly) {
    one->text("secret");
    one->password(true);
    two->text("\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");  // six bullets
    three->text("secret");
    drawn();
    EXPECT_TRUE(looksTheSame(handleOf(one), handleOf(two)));
    EXPECT_FALSE(looksTheSame(handleOf(one), handleOf(three)));
}

// The placeholder shows in an empty box, focused or not, and goes with the
// first character.
TEST_F(TextEntry, ScreenPlaceholderShowsOnlyWhileEmpty) {
    one->placeholder("Your name");
    one->focus();
    drawn();
    EXPECT_FALSE(looksTheSame(handleOf(one), handleOf(two)));
    three->focus();
    drawn();
    EXPECT_FALSE(looksTheSame(handleOf(one), handleOf(two)));
    one->text("Ann");
    two->text("Ann");
    drawn();
    EXPECT_TRUE(looksTheSame(handleOf(one), handleOf(two)));
}

// The windows the toolkit asks the system to draw again, whole and erased,
// while the object lives; the edit control's own requests are not seen.
class WholeRedraws {
public:
    WholeRedraws() : original(sys::InvalidateRect) {
        sSeen = &seen;
        sOriginal = original;
        sys::InvalidateRect = [](HWND window, const RECT* area, BOOL erase) -> BOOL {
            if (!area && erase) sSeen->push_back(window);
            return sOriginal(window, area, erase);
        };
    }
    WholeRedraws(const WholeRedraws&) = delete;
    WholeRedraws& operator=(const WholeRedraws&) = delete;
    ~WholeRedraws() { sys::InvalidateRect = original; }

    bool asked(HWND window) const { return std::find(seen.begin(), seen.end(), window) != seen.end(); }

private:
    static inline std::vector<HWND>* sSeen = nullptr;
    static inline decltype(sys::InvalidateRect) sOriginal = nullptr;
    decltype(sys::InvalidateRect) original;
    std::vector<HWND> seen;
};

// The program changes a box's text: when the box becomes empty the
// placeholder must show, so the toolkit has the whole box drawn again, as
// the system does for its own cue banner. The edit control redraws what its
// own text needs, which need not reach where the placeholder lies (Wine's
// happens to); other changes leave the drawing to the edit control.
struct PlaceholderChangeCase {
    const char* name;
    const char* placeholder;
    const char* from;
    const char* to;
    bool redrawn;
};

void PrintTo(const PlaceholderChangeCase& row, std::ostream* out) { *out << row.name; }

class PlaceholderChanges : public TextEntry, public ::testing::WithParamInterface<PlaceholderChangeCase> {};

TEST_P(PlaceholderChanges, RedrawTheBoxWhenItBecomesEmpty) {
    const PlaceholderChangeCase& row = GetParam();
    one->placeholder(row.placeholder);
    one->text(row.from);
    drawn();
    WholeRedraws redraws;
    one->text(row.to);
    EXPECT_EQ(redraws.asked(handleOf(one)), row.redrawn);
}

INSTANTIATE_TEST_SUITE_P(Changes, PlaceholderChanges,
                         ::testing::Values(PlaceholderChangeCase{"Emptied", "Your name", "Ann", "", true},
                                           PlaceholderChangeCase{"Filled", "Your name", "", "Ann", false},
                                           PlaceholderChangeCase{"Changed", "Your name", "Ann", "Bob", false},
                                           PlaceholderChangeCase{"EmptiedWithout", "", "Ann", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program empties a box that shows text: the placeholder shows again,
// as in a box that was always empty (no box has the focus, whose caret
// would tell them apart).
TEST_F(TextEntry, ScreenPlaceholderShowsWhenTheProgramEmptiesTheBox) {
    one->placeholder("Your name");
    three->placeholder("Your name");
    one->text("Ann");
    two->text("Ann");
    drawn();
    ASSERT_TRUE(looksTheSame(handleOf(one), handleOf(two)));
    one->text("");
    drawn();
    EXPECT_TRUE(looksTheSame(handleOf(one), handleOf(three))) << "the placeholder shows";
}

// The user tabs into the box and out again: the edit control draws itself
// on both changes of the focus, with no paint the program could see, and
// the placeholder still shows afterwards.
TEST_F(TextEntry, RealInputPlaceholderStaysAfterTheFocusCameAndWent) {
    one->placeholder("Your name");
    focusForRealInput(handleOf(three));
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(one); }));
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(two); }));
    ASSERT_TRUE(pumpUntil([] { return !(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT); }));
    EXPECT_FALSE(looksTheSame(handleOf(one), handleOf(three))) << "the placeholder is gone";
}

// Ctrl+Z undoes the last edit, as in any edit control; Ctrl+Z again redoes
// it (the system's edit control keeps one step).
TEST_F(TextEntry, RealInputControlZUndoesTheLastEdit) {
    one->text("kept");
    focusForRealInput(handleOf(one));
    SendMessageW(handleOf(one), EM_SETSEL, 4, 4);
    test::typeKeys({test::keyA, test::keyB});
    ASSERT_TRUE(pumpUntil([&] { return one->text() == "keptab"; })) << one->text();
    test::typeWith(test::keyLeftControl, test::keyZ);
    EXPECT_TRUE(pumpUntil([&] { return one->text() == "kept"; })) << one->text();
    test::typeWith(test::keyLeftControl, test::keyZ);
    EXPECT_TRUE(pumpUntil([&] { return one->text() == "keptab"; })) << one->text();
}

// A press moves the focus at most once, to where it goes: a click on a
// label or on a self-drawn control leaves it in the text box, with no
// focus events and with the keys held still held; a click on another box
// moves it there once.
TEST_F(TextEntry, RealInputAPressMovesTheFocusOnceOrNotAtAll) {
    auto label = newLabel("A label");
    auto drawn = newControl();
    drawn->width(60);
    drawn->height(30);
    column->add(label);
    column->add(drawn);
    std::vector<std::vector<Key>> keysAtPress;
    drawn->onMouseButtonDown([&](MouseEvent&) { keysAtPress.push_back(downKeys()); });
    focusForRealInput(handleOf(one));
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(handleOf(drawn)) != FALSE; }));
    focusLog.clear();
    auto clickOn = [](HWND target, std::vector<std::string> around = {}) {
        RECT area{};
        GetWindowRect(target, &area);
        std::vector<std::string> arguments{"mousemove", std::to_string((area.left + area.right) / 2),
                                           std::to_string((area.top + area.bottom) / 2)};
        if (!around.empty()) arguments.insert(arguments.end(), {"keydown", around.front()});
        arguments.insert(arguments.end(), {"click", "1"});
        if (!around.empty()) arguments.insert(arguments.end(), {"keyup", around.front()});
        test::xdotool(arguments);
    };
    clickOn(handleOf(label));
    clickOn(handleOf(drawn), {"ctrl"});
    ASSERT_TRUE(pumpUntil([&] { return !keysAtPress.empty(); }));
    app.processEvents();
    EXPECT_EQ(focusLog, std::vector<std::string>{});
    EXPECT_EQ(GetFocus(), handleOf(one));
    EXPECT_EQ(keysAtPress, (std::vector<std::vector<Key>>{{Key_ControlL}})) << "Ctrl was held at the press";
    clickOn(handleOf(two));
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(two); }));
    EXPECT_EQ(focusLog, (std::vector<std::string>{"out one", "in two"}));
}

TEST_F(TextEntry, RealInputTypingStopsAtTheLimit) {
    one->maxLength(3);
    focusForRealInput(handleOf(one));
    test::typeKeys({test::keyA, test::keyB, test::keyC, test::keyA, test::keyB});
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(two); }));
    EXPECT_EQ(one->text(), "abc");
    // The program's own text is not limited.
    one->text("longer than three");
    EXPECT_EQ(one->text(), "longer than three");
}

TEST_F(TextEntry, RealInputFocusEventsFollowTheFocusAndSkipADisabledBox) {
    two->enabled(false);
    focusForRealInput(handleOf(one));
    focusLog.clear();
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(three); }));
    test::typeWithShift(test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == handleOf(one); }));
    EXPECT_EQ(focusLog, (std::vector<std::string>{"out one", "in three", "out three", "in one"}));
    // Disabling the focused box takes the focus away from it.
    focusLog.clear();
    one->enabled(false);
    EXPECT_EQ(focusLog, std::vector<std::string>{"out one"});
}

}  // namespace
}  // namespace orvo

// Spin boxes: the real arrows and keys step the number within its range,
// typed numbers are taken on Return and on leaving the field, brought
// within the range or put back; the program's changes raise nothing, and
// bad ones are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "model_peer.h"
#include "mouse_input.h"
#include "native_spin_box.h"
#include "native_window_test.h"
#include "spin_box.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "widget_between_buttons.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

constexpr test::KeyStroke keyUp{VK_UP, 0x48, true};
constexpr test::KeyStroke keyDown{VK_DOWN, 0x50, true};
constexpr test::KeyStroke key4{'4', 0x05};
constexpr test::KeyStroke key2{'2', 0x03};
constexpr test::KeyStroke key5{'5', 0x06};
constexpr test::KeyStroke key0{'0', 0x0B};
constexpr test::KeyStroke keyMinus{VK_OEM_MINUS, 0x0C};
constexpr test::KeyStroke keyHome{VK_HOME, 0x47, true};
constexpr test::KeyStroke keyShiftEnd{VK_END, 0x4F, true};

// A spin box from 0 to 100 in steps of 5 between two buttons; every value
// the user gives recorded.
class SpinBoxes : public test::WidgetBetweenButtons<SpinBox> {
protected:
    SpinBoxes() : WidgetBetweenButtons(newSpinBox()) {
        widget->step(5);
        widget->value(20);
        widget->onValueChange([this](ValueChangeEvent& event) {
            EXPECT_EQ(event.control, widget);
            values.push_back(widget->value());
        });
    }

    HWND arrows() { return static_cast<SpinBoxWindowPeer&>(test::peerOf(widget)).fArrowsHandle; }

    // The middle of the upper or lower arrow, on the screen.
    POINT arrowOnScreen(bool up) {
        RECT area{};
        GetWindowRect(arrows(), &area);
        LONG quarter = (area.bottom - area.top) / 4;
        return POINT{(area.left + area.right) / 2, up ? area.top + quarter : area.bottom - quarter};
    }

    // Replaces the field's text with the keys typed, then leaves it by
    // Tab or Return.
    void typeOver(const std::vector<test::KeyStroke>& keys, const test::KeyStroke& leave) {
        selectAllForTyping();
        test::typeKeys(keys);
        test::typeKeys({leave});
    }

    // The field focused and its whole text selected, for real typing over it.
    void selectAllForTyping() {
        focusForRealInput(handle());
        test::typeKeys({keyHome});
        test::typeWithShift(keyShiftEnd);
    }

    void range(int64_t minimum, int64_t maximum) {
        widget->minimum(std::min(minimum, widget->minimum()));
        widget->maximum(maximum);
        widget->minimum(minimum);
    }

    std::vector<int64_t> values;
};

TEST_F(SpinBoxes, RealInputTheArrowsStepTheNumberWithinTheRange) {
    focusForRealInput(handle());
    test::clickAt(arrowOnScreen(true));
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 1; }));
    EXPECT_EQ(widget->value(), 25);
    EXPECT_EQ(widget->text(), "25");
    test::clickAt(arrowOnScreen(false), 2);
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 3; }));
    EXPECT_EQ(values, (std::vector<int64_t>{25, 20, 15}));
    // At the top the arrow changes nothing.
    widget->value(100);
    test::clickAt(arrowOnScreen(true));
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(widget->value(), 100);
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(SpinBoxes, RealInputUpAndDownStepTheNumber) {
    focusForRealInput(handle());
    test::typeKeys({keyUp, keyUp});
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 2; }));
    test::typeKeys({keyDown});
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 3; }));
    EXPECT_EQ(values, (std::vector<int64_t>{25, 30, 25}));
    EXPECT_EQ(widget->text(), "25");
}

TEST_F(SpinBoxes, RealInputTypedNumbersAreTakenWithinTheRangeOrPutBack) {
    typeOver({key4, key2}, test::keyReturn);
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 1; }));
    EXPECT_EQ(widget->value(), 42);
    // No number: the value shows again, nothing changes.
    typeOver({test::keyA, test::keyB}, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == test::handleOf(after); }));
    EXPECT_EQ(widget->text(), "42");
    EXPECT_EQ(values.size(), 1u);
    // Past either end: the end.
    typeOver({key5, key0, key0}, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 2; }));
    EXPECT_EQ(widget->value(), 100);
    EXPECT_EQ(widget->text(), "100");
    typeOver({keyMinus, key5}, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 3; }));
    EXPECT_EQ(widget->value(), 0);
    // A typed number the arrows step from.
    typeOver({key4, key0}, keyUp);
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 4; }));
    EXPECT_EQ(widget->value(), 45);
    EXPECT_EQ(values, (std::vector<int64_t>{42, 100, 0, 45}));
}

TEST_F(SpinBoxes, TheProgramsChangesShowWithoutEventsAndBadOnesAreRefused) {
    widget->value(35);
    EXPECT_EQ(test::windowText(handle()), L"35");
    widget->minimum(40);
    EXPECT_EQ(widget->value(), 40);
    EXPECT_EQ(test::windowText(handle()), L"40");
    widget->maximum(60);
    widget->minimum(-10);
    EXPECT_TRUE(values.empty());
    struct Refusal {
        std::string name;
        std::function<void()> call;
        std::string error;
    };
    std::vector<Refusal> refusals = {
        {"a value past the maximum", [&] { widget->value(61); }, "SpinBox value 61 is outside its range -10 to 60."},
        {"a minimum past the maximum", [&] { widget->minimum(70); }, "SpinBox minimum 70 is above its maximum 60."},
        {"a maximum below the minimum", [&] { widget->maximum(-20); }, "SpinBox maximum -20 is below its minimum -10."},
        {"no step", [&] { widget->step(0); }, "SpinBox step must be 1 or more."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(errorOf(refusal.call), refusal.error);
        EXPECT_EQ(widget->value(), 40);
        EXPECT_EQ(widget->step(), 5);
    }
}

// Laid out at its natural width, the field's text area holds the longest
// number and the caret after it, with the arrows beside it.
TEST_F(SpinBoxes, AreAsWideAsTheLongestNumberTheCaretAndTheArrows) {
    UINT caret = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caret, 0);
    struct Case {
        int64_t minimum;
        int64_t maximum;
        std::string longest;
    };
    std::vector<Case> cases = {{0, 100000, "100000"}, {-1000000, 100000, "-1000000"}, {-5, 3, "-5"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.longest);
        range(each.minimum, each.maximum);
        ASSERT_TRUE(pumpUntil([&] { return test::nativePlace(handle()).width == widget->naturalWidth(); }));
        RECT textArea{};
        SendMessageW(handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&textArea));
        EXPECT_EQ(textArea.right - textArea.left, test::peerOf(widget).measureLine(each.longest).width + caret);
    }
    // The arrows lie inside the field, at its right end, and the text keeps
    // clear of them.
    app.processEvents();
    RECT field{}, inside{};
    GetClientRect(handle(), &field);
    GetWindowRect(arrows(), &inside);
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&inside), 2);
    EXPECT_EQ(inside.right, field.right);
    EXPECT_EQ(inside.right - inside.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(HIWORD(SendMessageW(handle(), EM_GETMARGINS, 0, 0)), GetSystemMetrics(SM_CXVSCROLL));
}

// A box at its natural width shows all of the widest number typed into it,
// with the caret after it: the field does not scroll its first digit away.
TEST_F(SpinBoxes, RealInputTheWidestNumberTypedStaysInSight) {
    struct Case {
        int64_t minimum;
        int64_t maximum;
        std::wstring typed;
    };
    std::vector<Case> cases = {
        {0, 100, L"100"},
        {-1000000, 100000, L"-1000000"},
        {-9, 5, L"-9"},
        {0, 2147483647, L"2147483647"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(pUtf16ToUtf8(each.typed, true));
        range(each.minimum, each.maximum);
        ASSERT_TRUE(pumpUntil([&] { return test::nativePlace(handle()).width == widget->naturalWidth(); }));
        selectAllForTyping();
        test::typeUnits(each.typed);
        ASSERT_TRUE(pumpUntil([&] { return test::windowText(handle()) == each.typed; }));
        // A single-line field answers with the first character it shows.
        EXPECT_EQ(SendMessageW(handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        DWORD start = 0, end = 0;
        SendMessageW(handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(end, each.typed.size());
    }
}

// The measurements of a stand-in field whose digits differ in width, an 8
// four times as wide as the rest, so that the widest number of a range need
// not be one of its ends.
class ProportionalDigitsPeer : public test::ModelPeer, public TextEditingPeer, public SpinBoxPeer {
public:
    LineExtent measureLine(const std::string& line) override {
        int64_t width = 0;
        for (char character : line) width += character == '8' ? 20 : 5;
        return {width, 20};
    }
    std::string text() override { return fText; }
    void setText(const std::string& value) override { fText = value; }
    void appendText(const std::string& value) override { fText += value; }
    int64_t selectionStart() override { return 0; }
    int64_t selectionEnd() override { return 0; }
    void select(int64_t, int64_t) override {}
    void scrollToEnd() override {}
    int64_t lineMargin() override { return 9; }
    void showEditable() override {}
    void showPassword() override {}
    void showMaxLength() override {}
    void showWrap() override {}
    int64_t arrowsWidth() override { return 17; }
    int64_t fieldRoom() override { return 30; }

    std::string fText;
};

TEST(SpinBoxWidth, HoldsTheWidestNumberOfTheRangeWhereverItLies) {
    test::startToolkit();
    struct Case {
        int64_t minimum;
        int64_t maximum;
        std::string widest;
    };
    std::vector<Case> cases = {
        {0, 100, "88"},   {0, 199, "188"},   {0, 7, "7"},           {100, 150, "108"},
        {-120, 5, "-88"}, {-8, -3, "-8"},    {-1000000, 100000, "-888888"}, {5, 5, "5"},
        {0, 1000, "888"}, {-9, 9, "-8"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.widest);
        auto box = std::make_shared<SpinBox>();
        auto standIn = std::make_shared<ProportionalDigitsPeer>();
        box->fPeer = standIn;
        box->init();
        box->maximum(std::max<int64_t>(each.maximum, 0));
        box->minimum(each.minimum);
        box->maximum(each.maximum);
        EXPECT_EQ(box->naturalWidth(), standIn->measureLine(each.widest).width + 30);
    }
}

// A program's text, as a typed one, is the number it reads as within the
// range, and the field shows that number; no event follows.
TEST_F(SpinBoxes, AGivenTextIsTheValueItReadsAs) {
    struct Case {
        std::string text;
        int64_t value;
    };
    std::vector<Case> cases = {
        {"12345", 100}, {"+5", 5}, {" 35 ", 35}, {"-3", 0}, {"abc", 0}, {"+", 0}, {"+-4", 0}, {"0042", 42},
        {"99999999999999999999", 100},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        widget->text(each.text);
        EXPECT_EQ(widget->value(), each.value);
        EXPECT_EQ(test::windowText(handle()), std::to_wstring(each.value));
    }
    EXPECT_TRUE(values.empty());
}

TEST_F(SpinBoxes, RealInputAPlusSignBeforeTheDigitsIsTaken) {
    selectAllForTyping();
    test::typeUnits(L"+5");
    test::typeKeys({test::keyTab});
    ASSERT_TRUE(pumpUntil([&] { return values.size() == 1; }));
    EXPECT_EQ(widget->value(), 5);
    EXPECT_EQ(test::windowText(handle()), L"5");
}

// The focus has gone where the user sent it, and the control it came to has
// been told, before the handler runs: a handler that opens a window does not
// fight the system's focus change.
TEST_F(SpinBoxes, RealInputLeavingTheFieldRaisesTheChangeOnceTheFocusHasMoved) {
    std::vector<std::string> order;
    HWND focusWhenRaised = nullptr;
    widget->onValueChange([&](ValueChangeEvent&) {
        order.push_back("value " + std::to_string(widget->value()));
        focusWhenRaised = GetFocus();
    });
    // The value itself is taken at once: the control the focus comes to
    // reads it already.
    after->onFocusIn([&](FocusEvent&) { order.push_back("focus in, value " + std::to_string(widget->value())); });
    typeOver({key4, key2}, test::keyTab);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"focus in, value 42", "value 42"}));
    EXPECT_EQ(focusWhenRaised, test::handleOf(after));
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(order.size(), 2u);
}

// A key or value handler that disposes its own box, or the window it is in,
// leaves the toolkit with nothing to raise afterwards.
TEST_F(SpinBoxes, RealInputAHandlerThatDisposesTheBoxLeavesNothingRaised) {
    struct Case {
        std::string name;
        test::KeyStroke key;
        bool wholeWindow;
        bool onValueChange;  // else onKeyDown
    };
    std::vector<Case> cases = {
        {"a key handler on Down, the box", keyDown, false, false},
        {"a key handler on Down, the window", keyDown, true, false},
        {"a key handler on Up, the box", keyUp, false, false},
        {"a key handler on Return, the window", test::keyReturn, true, false},
        {"a value handler on Down, the box", keyDown, false, true},
        {"a value handler on Up, the window", keyUp, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto own = makeWindow();
        auto box = newSpinBox();
        box->value(20);
        own->add(box);
        own->show();
        bool disposed = false;
        int changes = 0;
        auto disposeOwn = [&, weakOwn = std::weak_ptr<Window>(own), weakBox = std::weak_ptr<SpinBox>(box)] {
            if (each.wholeWindow) {
                if (auto window = weakOwn.lock()) window->dispose();
            } else if (auto spin = weakBox.lock()) {
                spin->dispose();
            }
            disposed = true;
        };
        box->onValueChange([&](ValueChangeEvent&) {
            ++changes;
            if (each.onValueChange) disposeOwn();
        });
        box->onKeyDown([&](KeyboardEvent& event) {
            bool ours = event.key == Key_Down || event.key == Key_Up || event.key == Key_Return;
            if (ours && !each.onValueChange) disposeOwn();
        });
        SetWindowPos(test::handleOf(own), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(test::focusForRealInput(test::handleOf(own), test::handleOf(box)));
        test::typeKeys({each.key});
        EXPECT_EQ(errorOf([&] { ASSERT_TRUE(pumpUntil([&] { return disposed; })); }), "no error");
        EXPECT_EQ(errorOf([&] { pumpUntil([] { return false; }, std::chrono::milliseconds(100)); }), "no error");
        // Disposed before the key could step it, or by the step's own event.
        EXPECT_EQ(changes, each.onValueChange ? 1 : 0);
        test::releaseAllKeys();
    }
}

}  // namespace
}  // namespace orvo

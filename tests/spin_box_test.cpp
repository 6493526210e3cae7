// Spin boxes: the real arrows and keys step the number within its range,
// typed numbers are taken on Return and on leaving the field, brought
// within the range or put back; the program's changes raise nothing, and
// bad ones are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app.h"
#include "key_input.h"
#include "mouse_input.h"
#include "native_spin_box.h"
#include "native_window_test.h"
#include "spin_box.h"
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
        focusForRealInput(handle());
        test::typeKeys({keyHome});
        test::typeWithShift(keyShiftEnd);
        test::typeKeys(keys);
        test::typeKeys({leave});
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

TEST_F(SpinBoxes, AreAsWideAsTheLongestNumberAndTheArrows) {
    widget->maximum(100000);
    int64_t margin = test::peerOf(widget).measureLine("100000").width;
    EXPECT_EQ(widget->naturalWidth(), margin + 9 + GetSystemMetrics(SM_CXVSCROLL));
    widget->minimum(-1000000);
    EXPECT_EQ(widget->naturalWidth(),
              test::peerOf(widget).measureLine("-1000000").width + 9 + GetSystemMetrics(SM_CXVSCROLL));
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

}  // namespace
}  // namespace orvo

// Date pickers: the program's date shown natively without an event, bad
// dates refused, the date changed with real keys in the field and picked
// in the system's calendar with real input, and the field as wide as its
// text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app.h"
#include "date_picker.h"
#include "key_input.h"
#include "mouse_input.h"
#include "native_window_test.h"
#include "outside_driver.h"
#include "text_conversion.h"
#include "toolkit_session.h"
#include "widget_between_buttons.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;

constexpr test::KeyStroke keyUp{VK_UP, 0x48, true};

void PrintTo(const Date& date, std::ostream* out) { *out << toString(date); }

class DatePickers : public test::WidgetBetweenButtons<DatePicker> {
protected:
    DatePickers() : WidgetBetweenButtons(newDatePicker()) {
        widget->date({2024, 2, 28});
        widget->onDateChange([this](DateChangeEvent& event) {
            EXPECT_EQ(event.control, widget);
            EXPECT_EQ(event.date, widget->date());
            changes.push_back(event.date);
        });
    }

    Date shown() {
        SYSTEMTIME time{};
        EXPECT_EQ(SendMessageW(handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)), GDT_VALID);
        return Date{time.wYear, time.wMonth, time.wDay};
    }

    std::vector<Date> changes;
};

TEST_F(DatePickers, ShowTheProgramsDateAndRefuseDatesThatDoNotExist) {
    EXPECT_EQ(shown(), (Date{2024, 2, 28}));
    widget->date({2024, 2, 29});
    EXPECT_EQ(shown(), (Date{2024, 2, 29}));
    EXPECT_TRUE(changes.empty());
    struct Refusal {
        Date date;
        std::string error;
    };
    std::vector<Refusal> refusals = {
        {{2023, 2, 29}, "Invalid date 2023-02-29."}, {{2024, 4, 31}, "Invalid date 2024-04-31."},
        {{2024, 13, 1}, "Invalid date 2024-13-01."}, {{2024, 0, 10}, "Invalid date 2024-00-10."},
        {{1600, 12, 31}, "Invalid date 1600-12-31."}, {{10000, 1, 1}, "Invalid date 10000-01-01."},
        {{2024, 1, 0}, "Invalid date 2024-01-00."},
        {{INT64_MIN, INT64_MIN, INT64_MIN},
         "Invalid date -9223372036854775808--9223372036854775808--9223372036854775808."},
        {{INT64_MAX, 1, 1}, "Invalid date 9223372036854775807-01-01."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.error);
        EXPECT_EQ(errorOf([&] { widget->date(refusal.date); }), refusal.error);
        EXPECT_EQ(widget->date(), (Date{2024, 2, 29}));
        EXPECT_EQ(shown(), (Date{2024, 2, 29}));
    }
    EXPECT_TRUE(isValidDate({2000, 2, 29}));
    EXPECT_FALSE(isValidDate({1900, 2, 29}));
}

// The system's control spaces its fields as it likes (Wine's writes
// "1 / 1 / 2024"): the natural width is the one it asks for, and the field's
// text and the arrow only where it cannot say (common controls 5).
TEST_F(DatePickers, AreAsWideAsTheControlAsksFor) {
    for (Date date : {Date{2000, 1, 1}, Date{2024, 12, 31}, Date{1999, 11, 30}}) {
        SCOPED_TRACE(toString(date));
        widget->date(date);
        SIZE ideal{};
        bool answered = SendMessageW(handle(), DTM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) != 0;
#ifndef ORVO_TEST_WITHOUT_MANIFEST
        ASSERT_TRUE(answered) << "common controls 6 gives its ideal size";
#endif
        if (answered && ideal.cx > 0) {
            EXPECT_EQ(widget->naturalWidth(), ideal.cx);
        } else {
            std::string text = pUtf16ToUtf8(test::windowText(handle()), true);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(widget->naturalWidth(), test::peerOf(widget).measureLine(text).width +
                                                  2 * GetSystemMetrics(SM_CXEDGE) + scaleToDpi(int64_t{8}) +
                                                  GetSystemMetrics(SM_CXVSCROLL));
        }
        // The layout gives it that width.
        EXPECT_TRUE(pumpUntil([&] { return test::nativePlace(handle()).width == widget->naturalWidth(); }));
        EXPECT_EQ(widget->naturalHeight(), widget->getTextLineHeight() + 9);
    }
}

// A date the system's control cannot hold is refused with the dates it
// holds, read from the control, and the date shown stays.
TEST_F(DatePickers, RefuseDatesTheControlCannotHold) {
    struct Refusal {
        Date date;
        std::string error;
    };
    std::vector<Refusal> refusals = {
        {{1700, 6, 15}, "DatePicker date 1700-06-15 is outside the dates it holds, 1752-09-14 to 9999-12-31."},
        {{1752, 9, 13}, "DatePicker date 1752-09-13 is outside the dates it holds, 1752-09-14 to 9999-12-31."},
        {{1601, 1, 1}, "DatePicker date 1601-01-01 is outside the dates it holds, 1752-09-14 to 9999-12-31."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(toString(refusal.date));
        EXPECT_EQ(errorOf([&] { widget->date(refusal.date); }), refusal.error);
        EXPECT_EQ(widget->date(), (Date{2024, 2, 28}));
        EXPECT_EQ(shown(), (Date{2024, 2, 28}));
    }
    for (Date held : {Date{1752, 9, 14}, Date{9999, 12, 31}, Date{2020, 1, 1}}) {
        widget->date(held);
        EXPECT_EQ(shown(), held);
    }
    // Limits a program sets on the native control itself narrow the range.
    SYSTEMTIME limits[2]{};
    limits[0].wYear = 2000;
    limits[0].wMonth = 1;
    limits[0].wDay = 1;
    limits[1].wYear = 2030;
    limits[1].wMonth = 12;
    limits[1].wDay = 31;
    ASSERT_TRUE(SendMessageW(handle(), DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits)));
    for (Date outside : {Date{1999, 12, 31}, Date{2031, 1, 1}}) {
        SCOPED_TRACE(toString(outside));
        EXPECT_EQ(errorOf([&] { widget->date(outside); }),
                  "DatePicker date " + toString(outside) + " is outside the dates it holds, 2000-01-01 to 2030-12-31.");
        EXPECT_EQ(widget->date(), (Date{2020, 1, 1}));
        EXPECT_EQ(shown(), (Date{2020, 1, 1}));
    }
}

TEST(DateText, WritesEveryPartWhole) {
    struct Case {
        Date date;
        std::string text;
    };
    std::vector<Case> cases = {
        {{2024, 2, 9}, "2024-02-09"},
        {{12345, 10, 31}, "12345-10-31"},
        {{-1, 1, 1}, "-001-01-01"},
        {{INT64_MIN, INT64_MIN, INT64_MIN}, "-9223372036854775808--9223372036854775808--9223372036854775808"},
        {{INT64_MAX, INT64_MAX, INT64_MAX}, "9223372036854775807-9223372036854775807-9223372036854775807"},
    };
    for (const auto& each : cases) EXPECT_EQ(toString(each.date), each.text);
}

TEST_F(DatePickers, RealInputAKeyInTheFieldChangesTheDate) {
    focusForRealInput(handle());
    // A part of the date is chosen first: Wine's field has none chosen when
    // it takes the focus.
    test::typeKeys({test::KeyStroke{VK_RIGHT, 0x4D, true}, keyUp});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() == 1; }));
    EXPECT_NE(widget->date(), (Date{2024, 2, 28}));
    EXPECT_EQ(widget->date(), shown());
}

TEST_F(DatePickers, RealInputTheCalendarDropsDownAndPicksADate) {
    focusForRealInput(handle());
    // The calendar drops down in a window of its own, which must come above
    // the test's window.
    SetWindowPos(test::handleOf(window), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT area{};
    GetWindowRect(handle(), &area);
    int arrow = GetSystemMetrics(SM_CXVSCROLL) / 2;
    test::clickAt(POINT{area.right - arrow - 1, (area.top + area.bottom) / 2});
    HWND calendar = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        calendar = reinterpret_cast<HWND>(SendMessageW(handle(), DTM_GETMONTHCAL, 0, 0));
        return calendar && IsWindowVisible(calendar);
    }));
    // The first day of the month shown, picked where the calendar says it is.
    MCHITTESTINFO hit{};
    hit.cbSize = MCHITTESTINFO_V1_SIZE;
    RECT inside{};
    GetClientRect(calendar, &inside);
    POINT picked{-1, -1};
    for (int y = inside.top; y < inside.bottom && picked.x < 0; y += 2)
        for (int x = inside.left; x < inside.right && picked.x < 0; x += 2) {
            hit.pt = POINT{x, y};
            SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.uHit == MCHT_CALENDARDATE && hit.st.wDay == 10 && hit.st.wMonth == 2) picked = hit.pt;
        }
    ASSERT_GE(picked.x, 0) << "no February 10th in the calendar";
    ClientToScreen(calendar, &picked);
    test::clickAt(picked);
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes.back(), (Date{2024, 2, 10}));
    EXPECT_EQ(shown(), (Date{2024, 2, 10}));
}

}  // namespace
}  // namespace orvo

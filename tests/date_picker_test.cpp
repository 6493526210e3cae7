// Date pickers: the program's date shown natively without an event, bad
// dates refused, the date changed with real keys in the field and picked
// in the system's calendar with real input, and the field as wide as its
// text.
#include <gtest/gtest.h>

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

TEST_F(DatePickers, AreAsWideAsTheirTextAndTheArrow) {
    std::string text = pUtf16ToUtf8(test::windowText(handle()), true);
    ASSERT_FALSE(text.empty());
    int64_t textWidth = test::peerOf(widget).measureLine(text).width;
    EXPECT_EQ(widget->naturalWidth(), textWidth + 2 * GetSystemMetrics(SM_CXEDGE) + scaleToDpi(int64_t{8}) +
                                          GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(widget->naturalHeight(), widget->getTextLineHeight() + 9);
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

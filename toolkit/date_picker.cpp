#include "date_picker.h"

#include <cstdio>

#include "app.h"

namespace orvo {

namespace {

bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must be 1 to 12; isValidDate tests that before calling.
int64_t daysIn(int64_t year, int64_t month) {
    constexpr int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The margin a text field keeps around one line of text, at 96 DPI: its
// border and the system's spacing (as a text box's).
constexpr int64_t fieldMargin = 9;

}  // namespace

bool isValidDate(const Date& date) {
    if (date.year < 1601 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
    return date.day >= 1 && date.day <= daysIn(date.year, date.month);
}

std::string toString(const Date& date) {
    // Sized for the longest parts 64 bits hold, so no part is ever cut.
    char text[3 * 21];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day));
    return text;
}

// DatePickerPeer does not derive from ControlPeer, so the peer object must be both, or the cast
// throws.
DatePickerPeer& DatePicker::datePickerPeer() { return dynamic_cast<DatePickerPeer&>(peer()); }

void DatePicker::init() {
    Control::init();
    fWidthMode = WidthMode_Auto;
    fHeightMode = HeightMode_Auto;
}

Date DatePicker::date() { return fDate; }

void DatePicker::date(const Date& value) {
    if (!isValidDate(value)) raiseError("Invalid date " + toString(value) + ".");
    peer().requireNative();
    auto [first, last] = datePickerPeer().heldRange();
    if (value < first || value > last)
        raiseError("DatePicker date " + toString(value) + " is outside the dates it holds, " + toString(first) +
                   " to " + toString(last) + ".");
    // A date the system refuses all the same leaves the one it shows.
    Date previous = fDate;
    fDate = value;
    try {
        datePickerPeer().showDate();
    } catch (...) {
        fDate = previous;
        throw;
    }
    wantedSizeChanged();
}

int64_t DatePicker::naturalWidth() {
    if (auto ideal = datePickerPeer().idealWidth()) return *ideal;
    return getTextLineWidth(datePickerPeer().shownText()) + datePickerPeer().frameWidth();
}

int64_t DatePicker::naturalHeight() { return getTextLineHeight() + fieldMargin; }

void DatePicker::dateChangedByUser(const Date& value) {
    if (value == fDate || !isValidDate(value)) return;
    fDate = value;
    wantedSizeChanged();
    // The date is stored by now, so a handler that calls date() reads the new one.
    DateChangeEvent event{shared_from_this(), value};
    onDateChange.raise(event);
}

}  // namespace orvo

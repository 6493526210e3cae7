// A date in a field the user edits part by part (day, month, year with the
// arrow keys or by typing), or picks from the system's calendar, which drops
// down from the field's arrow.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "control.h"

namespace orvo {

// A day of the Gregorian calendar.
struct Date {
    int64_t year = 2000;
    int64_t month = 1;  // 1 to 12
    int64_t day = 1;    // 1 to the month's last

    friend bool operator==(const Date&, const Date&) = default;
    // Earlier dates first.
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Whether the date exists (a February 29th only in leap years) and lies
// between 1601 and 9999, the years of the system's dates (a date picker holds
// fewer: DatePicker::date).
bool isValidDate(const Date& date);
// "YYYY-MM-DD", each part whole whatever its value (a negative year too).
std::string toString(const Date& date);

struct DateChangeEvent : ControlEvent {
    Date date;
};

using DateChangeHandler = EventSlot<DateChangeEvent>::Handler;

// What a date picker asks of its native side beyond what any control's peer
// does.
class DatePickerPeer {
public:
    virtual ~DatePickerPeer() = default;
    virtual void showDate() = 0;
    // The field's text for the date, as the system writes it.
    virtual std::string shownText() = 0;
    // The room around the text: the border, margins and the arrow.
    virtual int64_t frameWidth() = 0;
    // The width the system's control asks for to show its date whole, when
    // it can say.
    virtual std::optional<int64_t> idealWidth() = 0;
    // The first and last dates the system's control holds.
    virtual std::pair<Date, Date> heldRange() = 0;
};

class DatePicker : public Control {
public:
    // Today is not assumed: 2000-01-01 until set. Auto × Auto.
    void init();

    Date date();
    // Raises for a date that does not exist or lies outside 1601 to 9999
    // ("Invalid date"), or that the system's control cannot hold (its
    // calendar begins at 1752-09-14), changing nothing.
    void date(const Date& value);

    // The width the system's control asks for to show the date; where it
    // cannot say, the date's text in the system's short format and the field
    // around it.
    int64_t naturalWidth() override;
    // One text line and the field's border, as a text box.
    int64_t naturalHeight() override;
    const char* systemDrawnKind() override { return "DatePicker"; }

    // The user changed the date in the field or the calendar.
    void dateChangedByUser(const Date& value);

    EventSlot<DateChangeEvent> onDateChange;

    Date fDate;

private:
    DatePickerPeer& datePickerPeer();
};

std::shared_ptr<DatePicker> newDatePicker();

}  // namespace orvo

#include "native_date_picker.h"

#include <algorithm>

#include "app.h"
#include "common_control_classes.h"
#include "error_bridge.h"
#include "gui_thread_owned.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "text_controls.h"
#include "window_procedures.h"

namespace orvo {

namespace {

SYSTEMTIME systemTimeOf(const Date& date) {
    // Zeroed first, so the time of day is midnight.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    return time;
}

Date dateOf(const SYSTEMTIME& time) { return Date{time.wYear, time.wMonth, time.wDay}; }

// The month calendar follows the Gregorian calendar from its adoption in
// 1752 (Microsoft's documentation: it does not calculate Julian dates).
// Wine's control holds nothing before 1752-09-14 and says nothing of it:
// DTM_GETRANGE reports no limit, or 1601 when that was set, and
// DTM_SETSYSTEMTIME answers TRUE for an earlier date while the control keeps
// the date it had.
constexpr Date calendarFirst{1752, 9, 14};
constexpr Date calendarLast{9999, 12, 31};

}  // namespace

std::shared_ptr<DatePicker> newDatePicker() {
    auto picker = makeGuiThreadOwned<DatePicker>();
    picker->fPeer = std::make_shared<DatePickerWindowPeer>(*picker);
    picker->init();
    picker->date(picker->fDate);
    return picker;
}

DatePickerWindowPeer::DatePickerWindowPeer(DatePicker& picker) : NativePeer(picker, &pDatePickerWndProc) {
    // The window class must be registered before a window of it can be made.
    pRegisterCommonControlClasses(ICC_DATE_CLASSES);
    makeWindow(DATETIMEPICK_CLASSA, WS_CHILD | WS_TABSTOP | DTS_SHORTDATEFORMAT, 0);
}

// DTM_SETSYSTEMTIME sends no DTN_DATETIMECHANGE; were one to come, the
// core's date is already the one shown and no event follows.
void DatePickerWindowPeer::showDate() {
    SYSTEMTIME time = systemTimeOf(picker().fDate);
    HWND handle = liveHandle();
    SYSTEMTIME shown{};
    // An answer of TRUE is not enough: Wine's control answers it for a date
    // it then does not show.
    if (!pSendMessage(handle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)) ||
        pSendMessage(handle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) != GDT_VALID ||
        dateOf(shown) != picker().fDate)
        raiseError("The system refused the date " + toString(picker().fDate) + ".");
}

std::optional<int64_t> DatePickerWindowPeer::idealWidth() {
    SIZE ideal{};
    if (!pSendMessage(liveHandle(), DTM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) || ideal.cx <= 0)
        return std::nullopt;
    return ideal.cx;
}

std::pair<Date, Date> DatePickerWindowPeer::heldRange() {
    SYSTEMTIME limits[2]{};
    auto set = static_cast<DWORD>(pSendMessage(liveHandle(), DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(limits)));
    Date first = calendarFirst;
    Date last = calendarLast;
    if (set & GDTR_MIN) first = std::max(first, dateOf(limits[0]));
    if (set & GDTR_MAX) last = std::min(last, dateOf(limits[1]));
    return {first, last};
}

std::string DatePickerWindowPeer::shownText() { return pGetWindowText(liveHandle()); }

int64_t DatePickerWindowPeer::frameWidth() {
    // With an edge of 2, a margin of 8 after scaling and an arrow of 17, this is 4 + 8 + 17 = 29.
    return 2 * sys::GetSystemMetrics(SM_CXEDGE) + scaleToDpi(int64_t{8}) + sys::GetSystemMetrics(SM_CXVSCROLL);
}

std::optional<int64_t> DatePickerWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_NOTIFY) return NativePeer::handleReflected(message, wParam, lParam);
    const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
    // Only the nmhdr part is common to all notifications, so the other fields are read after the
    // code has matched.
    if (change->nmhdr.code != DTN_DATETIMECHANGE) return {};
    // Without GDT_VALID the structure holds no date to pass on, yet the notification still counts
    // as handled.
    if (change->dwFlags == GDT_VALID) picker().dateChangedByUser(dateOf(change->st));
    return 0;
}

LRESULT CALLBACK pDatePickerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        return pAnswer(pCommonControlWndProc(handle, message, wParam, lParam), &pCallSystemProcedure, handle, message,
                       wParam, lParam);
    });
}

}  // namespace orvo

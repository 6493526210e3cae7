#include "native_date_picker.h"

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
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year);
    time.wMonth = static_cast<WORD>(date.month);
    time.wDay = static_cast<WORD>(date.day);
    return time;
}

Date dateOf(const SYSTEMTIME& time) { return Date{time.wYear, time.wMonth, time.wDay}; }

}  // namespace

std::shared_ptr<DatePicker> newDatePicker() {
    auto picker = makeGuiThreadOwned<DatePicker>();
    picker->fPeer = std::make_shared<DatePickerWindowPeer>(*picker);
    picker->init();
    picker->date(picker->fDate);
    return picker;
}

DatePickerWindowPeer::DatePickerWindowPeer(DatePicker& picker) : NativePeer(picker, &pDatePickerWndProc) {
    pRegisterCommonControlClasses(ICC_DATE_CLASSES);
    makeWindow(DATETIMEPICK_CLASSA, WS_CHILD | WS_TABSTOP | DTS_SHORTDATEFORMAT, 0);
}

// DTM_SETSYSTEMTIME sends no DTN_DATETIMECHANGE; were one to come, the
// core's date is already the one shown and no event follows.
void DatePickerWindowPeer::showDate() {
    SYSTEMTIME time = systemTimeOf(picker().fDate);
    if (!pSendMessage(liveHandle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)))
        raiseError("The system refused the date " + toString(picker().fDate) + ".");
}

std::string DatePickerWindowPeer::shownText() { return pGetWindowText(liveHandle()); }

int64_t DatePickerWindowPeer::frameWidth() {
    return 2 * sys::GetSystemMetrics(SM_CXEDGE) + scaleToDpi(int64_t{8}) + sys::GetSystemMetrics(SM_CXVSCROLL);
}

std::optional<int64_t> DatePickerWindowPeer::handleReflected(unsigned message, uint64_t wParam, int64_t lParam) {
    if (message != WM_NOTIFY) return NativePeer::handleReflected(message, wParam, lParam);
    const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
    if (change->nmhdr.code != DTN_DATETIMECHANGE) return {};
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

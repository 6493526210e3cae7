// The native side of a date picker: the system's date and time picker in
// its short date format, with its calendar drop-down.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "date_picker.h"
#include "native_peer.h"

namespace orvo {

class DatePickerWindowPeer : public NativePeer, public DatePickerPeer {
public:
    explicit DatePickerWindowPeer(DatePicker& picker);

    void showDate() override;
    std::string shownText() override;
    // The border on both sides, the text's margins and the arrow.
    int64_t frameWidth() override;
    // DTM_GETIDEALSIZE, which common controls 6 answers; none from 5.
    std::optional<int64_t> idealWidth() override;
    // DTM_GETRANGE's limits where the control has them, within the
    // calendar's own: 1752-09-14 to 9999-12-31.
    std::pair<Date, Date> heldRange() override;
    // DTN_DATETIMECHANGE: the user's date.
    std::optional<int64_t> handleReflected(unsigned message, uint64_t wParam, int64_t lParam) override;

private:
    DatePicker& picker() const { return static_cast<DatePicker&>(control()); }
};

// The toolkit's input handling, then the system's.
LRESULT CALLBACK pDatePickerWndProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvo

#include "spin_box.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "app.h"
#include "platform.h"
#include "value_range.h"

namespace orvo {

void SpinBox::init() {
    TextBox::init();
    fWidthMode = WidthMode_Auto;
    showValue();
}

int64_t SpinBox::value() { return fValue; }

void SpinBox::value(int64_t value) {
    peer().requireNative();
    // No 32-bit check is needed here, since both ends passed one when they were set.
    if (value < fMinimum || value > fMaximum)
        raiseError("SpinBox value " + std::to_string(value) + " is outside its range " + std::to_string(fMinimum) +
                   " to " + std::to_string(fMaximum) + ".");
    fValue = value;
    showValue();
}

int64_t SpinBox::minimum() { return fMinimum; }

void SpinBox::minimum(int64_t value) {
    peer().requireNative();
    checkInt32Range(value);
    if (value > fMaximum)
        raiseError("SpinBox minimum " + std::to_string(value) + " is above its maximum " + std::to_string(fMaximum) +
                   ".");
    fMinimum = value;
    fValue = std::max(fValue, value);
    // Rewrites the text even when the value stayed the same, so a number typed but not yet taken
    // is lost.
    showValue();
    // The natural width is measured from the two ends of the range, so a new end can change it.
    wantedSizeChanged();
}

int64_t SpinBox::maximum() { return fMaximum; }

void SpinBox::maximum(int64_t value) {
    peer().requireNative();
    checkInt32Range(value);
    if (value < fMinimum)
        raiseError("SpinBox maximum " + std::to_string(value) + " is below its minimum " + std::to_string(fMinimum) +
                   ".");
    fMaximum = value;
    fValue = std::min(fValue, value);
    showValue();
    wantedSizeChanged();
}

int64_t SpinBox::step() { return fStep; }

void SpinBox::step(int64_t value) {
    checkInt32Range(value);
    if (value < 1) raiseError("SpinBox step must be 1 or more.");
    fStep = value;
}

void SpinBox::showValue() { TextBox::text(std::to_string(fValue)); }

namespace {

// The widest way to write a number from low to high (0 <= low <= high), as
// digits whose widths are digitWidths: for each count of digits the range
// holds, the widest text of that many digits between the range's bounds.
std::string widestNumberText(int64_t low, int64_t high, const std::vector<int64_t>& digitWidths) {
    std::string widest;
    int64_t widestWidth = -1;
    std::string highText = std::to_string(high);
    for (size_t count = std::to_string(low).size(); count <= highText.size(); ++count) {
        // The numbers of this many digits within the range, as texts of
        // that length, compared digit by digit.
        std::string from = count == 1 ? "0" : "1" + std::string(count - 1, '0');
        std::string to(count, '9');
        if (std::to_string(low).size() == count) from = std::to_string(low);
        if (highText.size() == count) to = highText;
        // A digit at a place lies between the bounds' digits there while
        // the digits before it equal that bound's, and is free once they
        // differ. So the widest ending from each place on is worked out from
        // the right, once for each of the four ways the digits before it
        // can still equal the lower bound's, the upper bound's, both or
        // neither.
        struct Best {
            int64_t width = -1;
            std::string text;
        };
        // best[place][touchesFrom][touchesTo]
        std::vector<std::array<std::array<Best, 2>, 2>> best(count + 1);
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) best[count][a][b] = Best{0, ""};
        for (size_t place = count; place-- > 0;)
            for (int touchesFrom = 0; touchesFrom < 2; ++touchesFrom)
                for (int touchesTo = 0; touchesTo < 2; ++touchesTo) {
                    char first = touchesFrom ? from[place] : '0';
                    char last = touchesTo ? to[place] : '9';
                    Best chosen;
                    for (char digit = first; digit <= last; ++digit) {
                        const Best& rest = best[place + 1][touchesFrom && digit == first][touchesTo && digit == last];
                        if (rest.width < 0) continue;
                        int64_t width = digitWidths[digit - '0'] + rest.width;
                        if (width > chosen.width) chosen = Best{width, digit + rest.text};
                    }
                    best[place][touchesFrom][touchesTo] = chosen;
                }
        const Best& whole = best[0][1][1];
        if (whole.width > widestWidth) {
            widestWidth = whole.width;
            widest = whole.text;
        }
    }
    return widest;
}

}  // namespace

// The digits of a proportional font differ in width, so the widest value
// need not be an end of the range: each digit is measured and the widest
// text of the range's negative and positive parts chosen from them.
std::string SpinBox::widestValueText() {
    std::vector<std::string> digits;
    for (char digit = '0'; digit <= '9'; ++digit) digits.emplace_back(1, digit);
    std::vector<int64_t> widths;
    for (const auto& extent : peer().measureLines(digits)) widths.push_back(extent.width);
    std::vector<std::string> candidates;
    if (fMaximum >= 0) candidates.push_back(widestNumberText(std::max<int64_t>(fMinimum, 0), fMaximum, widths));
    if (fMinimum < 0)
        candidates.push_back("-" + widestNumberText(fMaximum < 0 ? -fMaximum : 1, -fMinimum, widths));
    std::string widest;
    int64_t widestWidth = -1;
    for (const auto& candidate : candidates) {
        int64_t width = getTextLineWidth(candidate);
        if (width > widestWidth) {
            widestWidth = width;
            widest = candidate;
        }
    }
    return widest;
}

// The caret stands after the last digit: without room for it the field
// scrolls the text to show it, and the first digit goes out of sight.
int64_t SpinBox::naturalWidth() {
    return getTextLineWidth(widestValueText()) + dynamic_cast<SpinBoxPeer&>(peer()).fieldRoom();
}

bool SpinBox::takeValue(int64_t value) {
    value = std::clamp(value, fMinimum, fMaximum);
    bool changed = value != fValue;
    fValue = value;
    // The text shows the number as the box holds it, also when it was typed
    // otherwise ("007", " 7", "+7").
    if (TextBox::text() != std::to_string(fValue)) showValue();
    return changed;
}

void SpinBox::raiseValueChange() {
    ValueChangeEvent event{shared_from_this()};
    onValueChange.raise(event);
}

void SpinBox::changeByUser(int64_t value) {
    if (takeValue(value)) raiseValueChange();
}

void SpinBox::text(const std::string& value) {
    peer().requireNative();
    TextBox::text(value);
    if (auto number = typedNumber())
        takeValue(*number);
    else
        showValue();
}

std::optional<int64_t> SpinBox::typedNumber() {
    std::string typed = TextBox::text();
    auto first = typed.find_first_not_of(' ');
    auto last = typed.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    // A plus sign before the digits says what no sign says.
    if (typed[first] == '+' && first < last && typed[first + 1] >= '0' && typed[first + 1] <= '9') ++first;
    int64_t number = 0;
    auto [end, error] = std::from_chars(typed.data() + first, typed.data() + last + 1, number);
    // Beyond the 64-bit range the number is still past an end.
    if (error == std::errc::result_out_of_range) return typed[first] == '-' ? fMinimum : fMaximum;
    if (error != std::errc() || end != typed.data() + last + 1) return std::nullopt;
    return number;
}

void SpinBox::takeTypedValue() {
    if (auto number = typedNumber())
        changeByUser(*number);
    else
        showValue();
}

// One change from the typed number, or the value, stepped.
void SpinBox::stepByUser(int64_t steps) {
    // Clamped before stepping, so a typed 250 in 0 to 100 steps down to 99, not to 249 cut back to
    // 100.
    int64_t from = std::clamp(typedNumber().value_or(fValue), fMinimum, fMaximum);
    changeByUser(from + steps * fStep);
}

bool SpinBox::gone() { return fDisposing || fDisposed || !nativeHandle(); }

void SpinBox::handleKeyDownEvent(KeyboardEvent& event) {
    TextBox::handleKeyDownEvent(event);
    // The program's key handler may have disposed the box, or its window.
    if (event.handled || gone()) return;
    if (event.key == Key_Up || event.key == Key_Down) {
        stepByUser(event.key == Key_Up ? 1 : -1);
        event.handled = true;
    } else if (event.key == Key_Return || event.key == Key_NumpadEnter) {
        // Taken, and left for the window's default button too.
        takeTypedValue();
    }
}

// The typed value is taken at once; its event comes once the focus has
// moved, from the message loop: the system is changing the focus while it
// tells the field, and a handler that opens a window there (a message box)
// would take the focus in the middle of that change.
void SpinBox::handleFocusOutEvent(FocusEvent& event) {
    auto number = typedNumber();
    if (!number)
        showValue();
    else if (takeValue(*number))
        queueCall([weak = weak_from_this()] {
            auto box = std::static_pointer_cast<SpinBox>(weak.lock());
            if (box && !box->gone()) box->raiseValueChange();
        });
    TextBox::handleFocusOutEvent(event);
}

}  // namespace orvo

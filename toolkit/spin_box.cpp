/*
 * Couples a ranged integer to the text of an editable field. Typed text stays pending until
 * Return, a step or loss of focus; then it is parsed, clamped and stored, and an event is raised
 * if the number changed. The program's setters instead raise an error for a bad argument, and
 * rewrite the text from the stored value without raising onValueChange.
 */
#include "spin_box.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "app.h"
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

int64_t SpinBox::naturalWidth() {
    // Both ends are measured because the lower one can be the wider: in -1000 to 5 it is "-1000".
    int64_t widest = std::max(getTextLineWidth(std::to_string(fMinimum)), getTextLineWidth(std::to_string(fMaximum)));
    return widest + editing().lineMargin() + dynamic_cast<SpinBoxPeer&>(peer()).arrowsWidth();
}

void SpinBox::changeByUser(int64_t value) {
    value = std::clamp(value, fMinimum, fMaximum);
    // Compared after clamping: with the value at 100 in 0 to 100, a typed 250 becomes 100 and
    // raises no event.
    bool changed = value != fValue;
    fValue = value;
    // The text shows the number as the box holds it, also when it was typed
    // otherwise ("007", " 7").
    if (TextBox::text() != std::to_string(fValue)) showValue();
    if (!changed) return;
    ValueChangeEvent event{shared_from_this()};
    onValueChange.raise(event);
}

std::optional<int64_t> SpinBox::typedNumber() {
    std::string typed = TextBox::text();
    auto first = typed.find_first_not_of(' ');
    auto last = typed.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    int64_t number = 0;
    // Parses from the first to the last non-space character. A leading minus is accepted but a
    // plus is not, so "+5" counts as no number.
    auto [end, error] = std::from_chars(typed.data() + first, typed.data() + last + 1, number);
    // Beyond the 64-bit range the number is still past an end.
    if (error == std::errc::result_out_of_range) return typed[first] == '-' ? fMinimum : fMaximum;
    // Stopping before the last character means trailing text, as in "12a", which is rejected whole
    // rather than read as 12.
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

void SpinBox::handleKeyDownEvent(KeyboardEvent& event) {
    TextBox::handleKeyDownEvent(event);
    // A key the text box has already handled neither steps nor takes the value.
    if (event.handled) return;
    if (event.key == Key_Up || event.key == Key_Down) {
        stepByUser(event.key == Key_Up ? 1 : -1);
        event.handled = true;
    } else if (event.key == Key_Return || event.key == Key_NumpadEnter) {
        // Taken, and left for the window's default button too.
        takeTypedValue();
    }
}

void SpinBox::handleFocusOutEvent(FocusEvent& event) {
    // Done before the base class handles the event, so that the value is already settled by then.
    takeTypedValue();
    TextBox::handleFocusOutEvent(event);
}

}  // namespace orvo

/*
 * Keeps an integer within a range and mirrors it to a native slider. A program's change is checked
 * first, then stored, then shown through the peer, so a rejected one leaves the fields as they
 * were. The user's moves come the other way, through valueChangedByUser, which stores the position
 * and raises the event.
 */
#include "slider.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app.h"
#include "caption.h"
#include "layout_settling.h"
#include "value_range.h"

namespace orvo {

namespace {

constexpr int64_t lengthAt96 = 100;
constexpr int64_t thicknessAt96 = 30;

// The system trackbar computes with the span as a 32-bit number: a wider
// one crashes it.
void checkSpan(int64_t minimum, int64_t maximum) {
    // Two ends that each fit 32 bits can still be too far apart: -2000000000 to 2000000000 spans
    // 4000000000.
    if (maximum - minimum > INT32_MAX)
        raiseError("Slider range " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                   " spans more than 2147483647.");
}

}  // namespace

void Slider::init() {
    Control::init();
    autoSizeWithMinimum(*this, 20);
}

int64_t Slider::value() { return fValue; }

SliderPeer& Slider::sliderPeer() { return dynamic_cast<SliderPeer&>(peer()); }

void Slider::value(int64_t value) {
    peer().requireNative();
    checkInt32Range(value);
    if (value < minimum() || value > maximum())
        raiseError("Slider value " + std::to_string(value) + " is outside its range " + std::to_string(minimum()) +
                   " to " + std::to_string(maximum()) + ".");
    fValue = value;
    sliderPeer().showValue();
}

int64_t Slider::minimum() { return fMinimum; }

void Slider::minimum(int64_t value) {
    peer().requireNative();
    checkInt32Range(value);
    // Checked against the current maximum, so the order of two changes matters: going from 0..100
    // to 200..300 needs the maximum set first.
    if (value > maximum())
        raiseError("Slider minimum " + std::to_string(value) + " is above its maximum " + std::to_string(maximum()) +
                   ".");
    checkSpan(value, maximum());
    fMinimum = value;
    fValue = std::max(fValue, value);
    sliderPeer().showRange();
}

int64_t Slider::maximum() { return fMaximum; }

void Slider::maximum(int64_t value) {
    peer().requireNative();
    checkInt32Range(value);
    if (value < minimum())
        raiseError("Slider maximum " + std::to_string(value) + " is below its minimum " + std::to_string(minimum()) +
                   ".");
    checkSpan(minimum(), value);
    fMaximum = value;
    fValue = std::min(fValue, value);
    sliderPeer().showRange();
}

bool Slider::vertical() { return fVertical; }

void Slider::vertical(bool value) {
    peer().requireNative();
    fVertical = value;
    sliderPeer().showOrientation();
    // Turning the slider swaps its natural sizes, 100 x 30 to 30 x 100 before scaling, so the
    // layout has to hear of it.
    wantedSizeChanged();
}

int64_t Slider::naturalWidth() { return scaleToDpi(vertical() ? thicknessAt96 : lengthAt96); }

int64_t Slider::naturalHeight() { return scaleToDpi(vertical() ? lengthAt96 : thicknessAt96); }

void Slider::handleValueChangeEvent(ValueChangeEvent& event) {
    onValueChange.raise(event);
}

void Slider::valueChangedByUser(int64_t value) {
    // A position reported again raises no event.
    if (value == fValue) return;
    fValue = value;
    ValueChangeEvent event{shared_from_this()};
    handleValueChangeEvent(event);
}

}  // namespace orvo

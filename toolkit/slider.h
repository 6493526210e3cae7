// A slider: an integer value the user picks between a minimum and a maximum,
// laid out horizontally or vertically.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "control.h"
#include "types.h"

namespace orvo {

using ValueChangeHandler = EventSlot<ValueChangeEvent>::Handler;

// What a slider asks of its native side beyond what any control's peer
// does. The user's moves come back through Slider::valueChangedByUser.
class SliderPeer {
public:
    virtual ~SliderPeer() = default;
    // The range changed, and with it perhaps the value.
    virtual void showRange() = 0;
    virtual void showValue() = 0;
    virtual void showOrientation() = 0;
};

class Slider : public Control {
public:
    // Auto-sized in both directions, at least 20 x 20 (scaled), horizontal,
    // 0 to 100 at 0, enabled.
    void init();

    virtual int64_t value();
    // Raises when the value is outside minimum..maximum and changes nothing;
    // raises no onValueChange.
    virtual void value(int64_t value);
    virtual int64_t minimum();
    // Raises above the maximum, or when maximum - minimum would exceed
    // 2147483647; a value below the new minimum moves up to it.
    virtual void minimum(int64_t value);
    virtual int64_t maximum();
    // Raises below the minimum, or when maximum - minimum would exceed
    // 2147483647; a value above the new maximum moves down to it.
    virtual void maximum(int64_t value);
    virtual bool vertical();
    virtual void vertical(bool value);
    // Horizontal: 100 x 30 (scaled); vertical: 30 x 100.
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    // Raised for the user's moves only, never for the program's.
    EventSlot<ValueChangeEvent> onValueChange;
    virtual void handleValueChangeEvent(ValueChangeEvent& event);
    const char* systemDrawnKind() override { return "Slider"; }

    // The user moved the native slider: the position it shows becomes the
    // value, and a change raises onValueChange.
    void valueChangedByUser(int64_t value);

    int64_t fValue = 0;
    int64_t fMinimum = 0;
    int64_t fMaximum = 100;
    bool fVertical = false;

private:
    SliderPeer& sliderPeer();
};

std::shared_ptr<Slider> newSlider();

}  // namespace orvo

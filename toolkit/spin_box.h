// A whole number in a field with up and down arrows: the arrows and the Up
// and Down keys step it within its minimum and maximum; a typed
// number is taken when the user presses Return or leaves the field, brought
// within the range, and anything that is no number is put back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "text_box.h"

namespace orvo {

// What a spin box asks of its native side beyond a text box's.
class SpinBoxPeer {
public:
    virtual ~SpinBoxPeer() = default;
    // The width the arrows take at the field's right end.
    virtual int64_t arrowsWidth() = 0;
    // The width the field takes beside its text: its border and margins,
    // the arrows, and the caret after the last character.
    virtual int64_t fieldRoom() = 0;
};

class SpinBox : public TextBox {
public:
    // 0 in 0 to 100, step 1; Auto × Auto.
    void init();

    int64_t value();
    // Raises for a value outside the range.
    void value(int64_t value);
    int64_t minimum();
    void minimum(int64_t value);
    int64_t maximum();
    void maximum(int64_t value);
    // What an arrow, Up or Down adds or takes away; at least 1.
    int64_t step();
    void step(int64_t value);

    // The field's text, taken as the value as a typed one is: a number is
    // brought within the range and shown as the box holds it, anything else
    // is replaced by the value. Raises no event.
    using TextBox::text;
    void text(const std::string& value) override;

    // As wide as the widest number of the range, the caret after it, the
    // field's border and margins and the arrows.
    int64_t naturalWidth() override;
    void handleKeyDownEvent(KeyboardEvent& event) override;
    void handleFocusOutEvent(FocusEvent& event) override;

    // The arrows: steps up (positive) or down, from the typed number when
    // there is one, as one change.
    void stepByUser(int64_t steps);
    // The field's text as the value: a number within the range, else the
    // value shown again. Raises onValueChange when the value changed.
    void takeTypedValue();

    EventSlot<ValueChangeEvent> onValueChange;

    int64_t fValue = 0;
    int64_t fMinimum = 0;
    int64_t fMaximum = 100;
    int64_t fStep = 1;

private:
    // The number the field holds, when it holds one; an end of the range for
    // one beyond what 64 bits hold.
    std::optional<int64_t> typedNumber();
    void showValue();
    // Takes the value, brought within the range, and shows it; whether it
    // changed.
    bool takeValue(int64_t value);
    void changeByUser(int64_t value);
    void raiseValueChange();
    std::string widestValueText();
    // A handler of the base's key event disposed the box or its window.
    bool gone();
};

std::shared_ptr<SpinBox> newSpinBox();

}  // namespace orvo

// One style property of a control (a font family or size, a colour). It
// follows a default, which the application re-applies when the default
// changes, until the program gives the control a value of its own.
#pragma once

#include <utility>

namespace orvo {

template <class T>
class StyleValue {
public:
    StyleValue() = default;
    explicit StyleValue(T value) : fValue(std::move(value)) {}

    const T& get() const { return fValue; }
    bool followsDefault() const { return fFollowsDefault; }

    // The program's own value: later defaults no longer reach the control.
    void own(T value) {
        fValue = std::move(value);
        fFollowsDefault = false;
    }
    // A default's value, and the control follows that default from now on.
    void follow(T value) {
        fValue = std::move(value);
        fFollowsDefault = true;
    }
    // The value alone, whether the control follows the default or not: how
    // a changed default is re-applied.
    void set(T value) { fValue = std::move(value); }

private:
    T fValue{};
    bool fFollowsDefault = true;
};

}  // namespace orvo

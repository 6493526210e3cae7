/*
 * Turns enumeration values into their spelling in code by searching constant tables, one per
 * enumeration, and builds colours. Each overload of name() picks the table for its type and hands
 * it to one shared lookup. The key table also feeds namedKeys(), so its rows decide both which
 * keys have a name and the order in which they are listed.
 */
#include "types.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app.h"

namespace orvo {

// The declaration defaults alpha to 255, so rgb(255, 0, 0) gives {255, 0, 0, 255}, whereas a
// default Color has alpha 0.
Color rgb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return Color{red, green, blue, alpha};
}

namespace {

// Scans the rows in order and returns an empty view for a value that has no row. The views point
// at string literals, so a result stays valid for the whole run.
template <class Enum, size_t N>
std::string_view lookUp(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.first == value; });
    return it == table.end() ? std::string_view{} : it->second;
}

// Pastes the enumerator and its text from the same two words, so they cannot drift apart:
// NAMED(Layout, Vertical) yields Layout_Vertical and "Layout_Vertical".
#define NAMED(prefix, value) std::pair{prefix##_##value, std::string_view{#prefix "_" #value}}
// K(K) below still works: a macro that takes arguments is not expanded without a parenthesis after
// its name, so the inner K stays a plain word and becomes Key_K.
#define K(value) NAMED(Key, value)

constexpr std::array kWidthModeNames{NAMED(WidthMode, Static), NAMED(WidthMode, Auto),
                                     NAMED(WidthMode, Fill), NAMED(WidthMode, Expand)};
constexpr std::array kHeightModeNames{NAMED(HeightMode, Static), NAMED(HeightMode, Auto),
                                      NAMED(HeightMode, Fill), NAMED(HeightMode, Expand)};
constexpr std::array kLayoutNames{NAMED(Layout, Horizontal), NAMED(Layout, Vertical)};
constexpr std::array kXAlignNames{NAMED(XAlign, Left), NAMED(XAlign, Right), NAMED(XAlign, Center),
                                  NAMED(XAlign, Spread)};
constexpr std::array kYAlignNames{NAMED(YAlign, Top), NAMED(YAlign, Bottom), NAMED(YAlign, Center),
                                  NAMED(YAlign, Spread)};
constexpr std::array kMouseButtonNames{NAMED(MouseButton, Left), NAMED(MouseButton, Middle),
                                       NAMED(MouseButton, Right)};
// Rows must stay in ascending ordinal order, because namedKeys() copies them as they stand. A new
// Key enumerator needs a row here, or name() gives empty text for it and namedKeys() omits it.
constexpr std::array kKeyNames{
    K(None), K(Backspace), K(Tab), K(Return), K(Pause), K(CapsLock), K(Escape), K(Space),
    K(ExclamationMark), K(DoubleQuotes), K(NumberSign), K(Dollar), K(Percent), K(Ampersand),
    K(OpenParen), K(CloseParen), K(Plus), K(Comma), K(Minus), K(Point), K(Divide), K(Number0),
    K(Number1), K(Number2), K(Number3), K(Number4), K(Number5), K(Number6), K(Number7), K(Number8),
    K(Number9), K(Less), K(Equal), K(Greater), K(QuestionMark), K(AtSign), K(A), K(B), K(C), K(D),
    K(E), K(F), K(G), K(H), K(I), K(J), K(K), K(L), K(M), K(N), K(O), K(P), K(Q), K(R), K(S), K(T),
    K(U), K(V), K(W), K(X), K(Y), K(Z), K(SuperL), K(SuperR), K(ContextMenu), K(Circumflex),
    K(Numpad0), K(Numpad1), K(Numpad2), K(Numpad3), K(Numpad4), K(Numpad5), K(Numpad6), K(Numpad7),
    K(Numpad8), K(Numpad9), K(NumpadMultiply), K(NumpadAdd), K(NumpadSeparator), K(NumpadSubtract),
    K(NumpadDecimal), K(NumpadDivide), K(F1), K(F2), K(F3), K(F4), K(F5), K(F6), K(F7), K(F8),
    K(F9), K(F10), K(F11), K(F12), K(F13), K(F14), K(F15), K(F16), K(F17), K(F18), K(F19), K(F20),
    K(F21), K(F22), K(F23), K(F24), K(NumLock), K(ScrollLock), K(AE), K(OE), K(UE), K(SharpS),
    K(Insert), K(Delete), K(Left), K(Right), K(Up), K(Down), K(Home), K(End), K(PageUp),
    K(PageDown), K(ControlL), K(ControlR), K(AltL), K(AltR), K(ShiftL), K(ShiftR), K(Print),
    K(NumpadEnter), K(AltGr),
};

#undef K
#undef NAMED

}  // namespace

std::string_view name(WidthMode value) { return lookUp(kWidthModeNames, value); }
std::string_view name(HeightMode value) { return lookUp(kHeightModeNames, value); }
std::string_view name(Layout value) { return lookUp(kLayoutNames, value); }
std::string_view name(XAlign value) { return lookUp(kXAlignNames, value); }
std::string_view name(YAlign value) { return lookUp(kYAlignNames, value); }
std::string_view name(MouseButton value) { return lookUp(kMouseButtonNames, value); }
std::string_view name(Key value) { return lookUp(kKeyNames, value); }

// The list is built on the first call and shared by later ones, so the returned reference stays
// valid.
const std::vector<Key>& namedKeys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> result;
        for (const auto& row : kKeyNames) result.push_back(row.first);
        return result;
    }();
    return keys;
}

// Declared noreturn in the header, so raiseError must not come back; returning from here would be
// undefined behaviour.
void raiseControlKindError() { raiseError("The event's control is not of the kind the handler asked for."); }

}  // namespace orvo

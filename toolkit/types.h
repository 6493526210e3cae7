// Value types, enumerations and event records shared by the whole toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

class Window;
class Control;

struct Color {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    friend bool operator==(const Color&, const Color&) = default;
};

Color rgb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255);

struct Spacing {
    int64_t left = 0;
    int64_t right = 0;
    int64_t top = 0;
    int64_t bottom = 0;

    friend bool operator==(const Spacing&, const Spacing&) = default;
};

// The layout rules test the sets {Static, Auto} and {Fill, Expand}; the two
// mode enumerations share their ordinals so one test serves both axes.
enum WidthMode : uint8_t {
    WidthMode_Static = 0,
    WidthMode_Auto = 1,
    WidthMode_Fill = 2,
    WidthMode_Expand = 3,
};

enum HeightMode : uint8_t {
    HeightMode_Static = 0,
    HeightMode_Auto = 1,
    HeightMode_Fill = 2,
    HeightMode_Expand = 3,
};

enum Layout : uint8_t {
    Layout_Horizontal = 0,
    Layout_Vertical = 1,
};

enum XAlign : uint8_t {
    XAlign_Left = 0,
    XAlign_Right = 1,
    XAlign_Center = 2,
    XAlign_Spread = 3,
};

enum YAlign : uint8_t {
    YAlign_Top = 0,
    YAlign_Bottom = 1,
    YAlign_Center = 2,
    YAlign_Spread = 3,
};

enum MouseButton : uint8_t {
    MouseButton_Left = 0,
    MouseButton_Middle = 1,
    MouseButton_Right = 2,
};

// The pointer's shape over a control. Cursor_Default leaves it to the
// control: what the system shows for its kind (an I-beam over a text box).
enum Cursor : uint8_t {
    Cursor_Default = 0,
    Cursor_Arrow = 1,
    Cursor_Hand = 2,
    Cursor_IBeam = 3,
    Cursor_Wait = 4,
    Cursor_Cross = 5,
    Cursor_ResizeHorizontal = 6,
    Cursor_ResizeVertical = 7,
    Cursor_ResizeAll = 8,
    Cursor_NotAllowed = 9,
};

// A key's ordinal is the code the keyboard translation produces: printable keys
// use their character (upper-case for letters, Latin-1 for the umlauts and ß),
// function/numpad/lock keys their virtual-key number, navigation and modifier
// keys codes from 1000 up. Codes without a name still travel as a Key.
enum Key : uint16_t {
    Key_None = 0,
    Key_Backspace = 8,
    Key_Tab = 9,
    Key_Return = 13,
    Key_Pause = 19,
    Key_CapsLock = 20,
    Key_Escape = 27,
    Key_Space = 32,
    Key_ExclamationMark,
    Key_DoubleQuotes,
    Key_NumberSign,
    Key_Dollar,
    Key_Percent,
    Key_Ampersand,
    Key_OpenParen = 40,
    Key_CloseParen,
    Key_Plus = 43,
    Key_Comma,
    Key_Minus,
    Key_Point,
    Key_Divide,
    Key_Number0 = 48,
    Key_Number1,
    Key_Number2,
    Key_Number3,
    Key_Number4,
    Key_Number5,
    Key_Number6,
    Key_Number7,
    Key_Number8,
    Key_Number9,
    Key_Less = 60,
    Key_Equal,
    Key_Greater,
    Key_QuestionMark,
    Key_AtSign,
    Key_A = 65,
    Key_B,
    Key_C,
    Key_D,
    Key_E,
    Key_F,
    Key_G,
    Key_H,
    Key_I,
    Key_J,
    Key_K,
    Key_L,
    Key_M,
    Key_N,
    Key_O,
    Key_P,
    Key_Q,
    Key_R,
    Key_S,
    Key_T,
    Key_U,
    Key_V,
    Key_W,
    Key_X,
    Key_Y,
    Key_Z,
    Key_SuperL = 91,
    Key_SuperR,
    Key_ContextMenu,
    Key_Circumflex,
    Key_Numpad0 = 96,
    Key_Numpad1,
    Key_Numpad2,
    Key_Numpad3,
    Key_Numpad4,
    Key_Numpad5,
    Key_Numpad6,
    Key_Numpad7,
    Key_Numpad8,
    Key_Numpad9,
    Key_NumpadMultiply = 106,
    Key_NumpadAdd,
    Key_NumpadSeparator,
    Key_NumpadSubtract,
    Key_NumpadDecimal,
    Key_NumpadDivide,
    Key_F1 = 112,
    Key_F2,
    Key_F3,
    Key_F4,
    Key_F5,
    Key_F6,
    Key_F7,
    Key_F8,
    Key_F9,
    Key_F10,
    Key_F11,
    Key_F12,
    Key_F13,
    Key_F14,
    Key_F15,
    Key_F16,
    Key_F17,
    Key_F18,
    Key_F19,
    Key_F20,
    Key_F21,
    Key_F22,
    Key_F23,
    Key_F24,
    Key_NumLock = 144,
    Key_ScrollLock,
    Key_AE = 196,
    Key_OE = 214,
    Key_UE = 220,
    Key_SharpS = 223,
    Key_Insert = 1000,
    Key_Delete,
    Key_Left,
    Key_Right,
    Key_Up,
    Key_Down,
    Key_Home,
    Key_End,
    Key_PageUp,
    Key_PageDown,
    Key_ControlL,
    Key_ControlR,
    Key_AltL,
    Key_AltR,
    Key_ShiftL,
    Key_ShiftR,
    Key_Print,
    Key_NumpadEnter,
    Key_AltGr,
};

// The name of a value exactly as it is spelt in code ("WidthMode_Fill").
// A key code without a name gives the empty text.
std::string_view name(WidthMode value);
std::string_view name(HeightMode value);
std::string_view name(Layout value);
std::string_view name(XAlign value);
std::string_view name(YAlign value);
std::string_view name(MouseButton value);
std::string_view name(Key value);

// Every named key, in ordinal order.
const std::vector<Key>& namedKeys();

// Event records. The emitter creates one per event and hands it to the
// handler by reference; a handler that wants the record (or the objects it
// names) after the call keeps its own copy.
struct WindowDisposeEvent {
    std::shared_ptr<Window> window;
};

struct CloseClickEvent {
    std::shared_ptr<Window> window;
};

struct ResizeEvent {
    std::shared_ptr<Window> window;
};

struct DropFilesEvent {
    std::shared_ptr<Window> window;
    std::vector<std::string> files;
};

struct KeyboardEvent {
    std::shared_ptr<Window> window;    // set when the event goes to a window
    std::shared_ptr<Control> control;  // set when the event goes to a control
    Key key = Key_None;
    int64_t unicode = 0;  // the character's code point; 0 for a key without a character
    std::string character;
    bool repeat = false;   // a key down the system repeats while the key is held
    bool handled = false;  // a handler sets it to stop routing and default processing
};

// What every event of a control carries: the control that raised it, and
// the same control as the type the handler knows it is (event.as<Button>()).
struct ControlEvent {
    std::shared_ptr<Control> control;

    // Raises when the control is not a Widget (the handler was set on
    // another kind of control than it expects).
    template <class Widget>
    std::shared_ptr<Widget> as() const;
};

// Raises "The event's control is not of the kind the handler asked for."
[[noreturn]] void raiseControlKindError();

struct ControlDisposeEvent : ControlEvent {
};

struct DrawEvent : ControlEvent {
};

struct MouseEvent : ControlEvent {
    MouseButton button = MouseButton_Left;
    int64_t x = 0;
    int64_t y = 0;
};

// The pointer moved, came in or went out. Exactly one of window and control
// is set; x and y are in its client area (for a leave, where the pointer
// was last seen inside).
struct MouseMoveEvent {
    std::shared_ptr<Window> window;
    std::shared_ptr<Control> control;
    int64_t x = 0;
    int64_t y = 0;
};

// The wheel turned (or tilted, when horizontal) over a control or over the
// window's client area outside its controls. delta is in WHEEL_DELTA units
// (120 a notch), positive when turned away from the user or tilted right.
struct MouseWheelEvent {
    std::shared_ptr<Window> window;
    std::shared_ptr<Control> control;
    int64_t x = 0;
    int64_t y = 0;
    int64_t delta = 0;
    bool horizontal = false;  // tilted, or turned with Shift held
    bool handled = false;     // a handler sets it to keep the wheel from scrolling
};

// The control got or lost the keyboard focus.
struct FocusEvent : ControlEvent {
};

// The keyboard focus moved to another control of the window.
struct FocusChangeEvent {
    std::shared_ptr<Window> window;
    std::shared_ptr<Control> control;   // the control that has the focus now
    std::shared_ptr<Control> previous;  // the one that had it; null for none
};

struct ClickEvent : ControlEvent {
};

struct ToggleEvent : ControlEvent {
};

struct TextChangeEvent : ControlEvent {
};

struct ValueChangeEvent : ControlEvent {
};

struct SelectionChangeEvent : ControlEvent {
};

struct ActivateEvent : ControlEvent {
    int64_t index = -1;  // the item activated
};

struct TimerEvent {
    int64_t id = 0;  // what startTimer returned
};

struct TimerEntry {
    std::function<void(TimerEvent&)> timerProc;
    void* data = nullptr;
    bool repeat = true;  // false: a one-shot, out of the table once it fires
    bool running = false;  // its handler is running: ticks meanwhile are dropped
};

}  // namespace orvo

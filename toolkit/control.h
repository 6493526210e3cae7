// The base of everything that can be placed inside a window: geometry, size
// modes and limits, scrolling state, font and colours, the wanted-size rule
// and the propagation of a change into a new layout of the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control_peer.h"
#include "event_slot.h"
#include "style_value.h"
#include "text_measurements.h"
#include "types.h"

namespace orvo {

class Canvas;

using ControlDisposeHandler = EventSlot<ControlDisposeEvent>::Handler;
using DrawHandler = EventSlot<DrawEvent>::Handler;
using MouseHandler = EventSlot<MouseEvent>::Handler;
using ClickHandler = EventSlot<ClickEvent>::Handler;
using KeyboardHandler = EventSlot<KeyboardEvent>::Handler;
using MouseMoveHandler = EventSlot<MouseMoveEvent>::Handler;
using MouseWheelHandler = EventSlot<MouseWheelEvent>::Handler;
using FocusHandler = EventSlot<FocusEvent>::Handler;

class Control;

// The drawing handler's slot: a control the system draws refuses one with
// "<Kind> does not allow onDraw.".
class DrawSlot : public EventSlot<DrawEvent> {
public:
    explicit DrawSlot(Control& owner) : fOwner(owner) {}
    using EventSlot::operator();
    void operator()(Handler handler);

private:
    Control& fOwner;
};

// Every operation is virtual and the toolkit itself always calls through the
// virtual table, so that a widget's override takes effect everywhere. The
// control holds its state; its peer (control_peer.h) shows it natively.
class Control : public std::enable_shared_from_this<Control> {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    // Static 50 x 50 (scaled to the DPI), styled from the application
    // defaults, shown. Subtypes call it from their own init once the peer
    // is attached. Lays nothing out: the first layout does.
    void init();

    // The native window showing the control (an HWND on Windows), for
    // programs that call the system themselves; null once it is gone.
    void* nativeHandle();
    // The peer showing the control; raises when none is attached.
    ControlPeer& peer();

    virtual void dispose();

    virtual bool visible();
    virtual void visible(bool value);
    virtual void show();
    virtual void hide();

    virtual std::vector<std::shared_ptr<Control>> childControls();
    virtual std::shared_ptr<Control> parentControl();
    // Only the top-most control of a window stores the window.
    virtual std::shared_ptr<Window> parentWindow();

    // Setting a size pins that axis to WidthMode_Static / HeightMode_Static.
    virtual int64_t width();
    virtual void width(int64_t value);
    virtual int64_t height();
    virtual void height(int64_t value);
    virtual int64_t minWidth();
    virtual void minWidth(int64_t value);
    virtual int64_t minHeight();
    virtual void minHeight(int64_t value);
    // 0 or less: no maximum.
    virtual int64_t maxWidth();
    virtual void maxWidth(int64_t value);
    virtual int64_t maxHeight();
    virtual void maxHeight(int64_t value);
    // Stores the size and realigns the children; the parent is not relaid out.
    virtual void setSize(int64_t width, int64_t height);

    // Only a control inside a container can be moved.
    virtual int64_t x();
    virtual void x(int64_t value);
    virtual int64_t y();
    virtual void y(int64_t value);
    virtual void setPosition(int64_t x, int64_t y);

    // -1 stands for an unknown size.
    virtual int64_t naturalWidth();
    virtual int64_t naturalHeight();
    virtual int64_t wantedWidth();
    virtual int64_t wantedHeight();

    virtual void focus();

    // Whether the control takes input: a disabled control is greyed, gets
    // no mouse or keyboard input, is left out of the Tab order and raises
    // no event of the user's. A disabled container disables what it holds.
    virtual bool enabled();
    virtual void enabled(bool value);
    // Enabled, and every container around it too.
    bool enabledInTree();

    // Measured by the peer in the control's font, once per text until the
    // font changes; a line break counts as a character.
    virtual int64_t getTextLineWidth(const std::string& text);
    // The height of the letter "a", measured once per font.
    virtual int64_t getTextLineHeight();
    // The widest line; lines break at "\r\n", "\n" and "\r".
    virtual int64_t getTextWidth(const std::string& text);
    // How far the letters of the control's font reach above the baseline,
    // measured once per font.
    virtual int64_t textAscent();
    // Where the baseline of the control's first line of text lies below its
    // top when it is this tall; none for a control that shows no text.
    virtual std::optional<int64_t> baseline(int64_t height);

    virtual void widthMode(WidthMode mode);
    virtual WidthMode widthMode();
    virtual HeightMode heightMode();
    virtual void heightMode(HeightMode mode);

    // The size without the room taken by shown scroll bars.
    virtual int64_t visibleWidth();
    virtual int64_t visibleHeight();

    virtual int64_t xScrollPos();
    virtual void xScrollPos(int64_t value);
    virtual int64_t yScrollPos();
    virtual void yScrollPos(int64_t value);
    // -1: the control does not scroll in that direction.
    virtual int64_t scrollableWidth();
    virtual void scrollableWidth(int64_t value);
    virtual int64_t scrollableHeight();
    virtual void scrollableHeight(int64_t value);

    // The public setters give the control its own value (it stops following
    // the application default); the set... operations change the value
    // only, which is how the application re-applies a changed default.
    virtual std::string fontFamily();
    virtual void fontFamily(const std::string& family);
    virtual void setFontFamily(const std::string& family);
    virtual double fontSize();
    virtual void fontSize(double size);
    virtual void setFontSize(double size);
    virtual bool fontBold();
    virtual void fontBold(bool bold);
    virtual void setFontBold(bool bold);
    virtual Color backgroundColor();
    virtual void backgroundColor(Color color);
    virtual void setBackgroundColor(Color color);
    virtual void initStyle();
    virtual Color textColor();
    virtual void textColor(Color color);
    virtual void setTextColor(Color color);
    virtual void forceRedraw();
    // The hint the system shows while the pointer rests on the control;
    // empty for none.
    virtual std::string tooltip();
    virtual void tooltip(const std::string& text);
    // The pointer's shape while it is over the control (not over its child
    // controls, which have their own).
    virtual Cursor cursor();
    virtual void cursor(Cursor value);
    // The drawing surface, attached when the control is first painted.
    virtual std::shared_ptr<Canvas> canvas();

    // Called by the backend when the native event arrives.
    virtual void handleDrawEvent(DrawEvent& event);
    virtual void handleMouseButtonDownEvent(MouseEvent& event);
    virtual void handleMouseButtonUpEvent(MouseEvent& event);
    virtual void handleClickEvent(ClickEvent& event);
    virtual void handleKeyDownEvent(KeyboardEvent& event);
    virtual void handleKeyUpEvent(KeyboardEvent& event);
    virtual void handleMouseMoveEvent(MouseMoveEvent& event);
    virtual void handleMouseEnterEvent(MouseMoveEvent& event);
    virtual void handleMouseLeaveEvent(MouseMoveEvent& event);
    virtual void handleMouseWheelEvent(MouseWheelEvent& event);
    virtual void handleFocusInEvent(FocusEvent& event);
    virtual void handleFocusOutEvent(FocusEvent& event);

    // The event slots: `control->onClick(handler)` sets a handler,
    // `control->onClick()` reads it.
    EventSlot<ControlDisposeEvent> onDispose;
    // Refused by the controls the system draws (systemDrawnKind).
    DrawSlot onDraw{*this};
    EventSlot<MouseEvent> onMouseButtonDown;
    EventSlot<MouseEvent> onMouseButtonUp;
    EventSlot<ClickEvent> onClick;
    EventSlot<KeyboardEvent> onKeyDown;
    // After the window's onKeyUp, unless that handled the key; no character.
    EventSlot<KeyboardEvent> onKeyUp;
    // The pointer over the control itself: a child control, or a window
    // over it, counts as outside. Enter comes with the first move inside.
    EventSlot<MouseMoveEvent> onMouseMove;
    EventSlot<MouseMoveEvent> onMouseEnter;
    EventSlot<MouseMoveEvent> onMouseLeave;
    // The wheel over the control, before it scrolls anything; a handler
    // that sets handled keeps it from scrolling.
    EventSlot<MouseWheelEvent> onMouseWheel;
    // The control got the keyboard focus, or lost it (to another control,
    // another window, or its window being deactivated).
    EventSlot<FocusEvent> onFocusIn;
    EventSlot<FocusEvent> onFocusOut;

    // The control's kind when the system draws it, so that it takes no
    // drawing handler; null for a control the program draws.
    virtual const char* systemDrawnKind();

    // Something the natural size is measured from changed (a text, a font,
    // the items, a wrap, an orientation): the layout's cached measurements
    // are out of date, and the control is laid out again when a size
    // follows its natural size. Every such change goes through here.
    virtual void wantedSizeChanged();

    // Applies the control's own size modes against the offered space; the
    // window uses it for its content control. Min and max do not apply here.
    virtual void relayout(int64_t availableWidth, int64_t availableHeight);
    virtual void realignChildControls();
    virtual int64_t xScrollbarSpace();
    virtual int64_t yScrollbarSpace();

    bool fDisposed = false;
    bool fDisposing = false;  // from the start of dispose
    std::weak_ptr<Control> fParentControl;
    std::weak_ptr<Window> fParentWindow;
    bool fEnabled = true;
    int64_t fIndex = 0;
    bool fVisible = true;
    int64_t fWidth = 0;
    int64_t fHeight = 0;
    int64_t fX = 0;
    int64_t fY = 0;
    WidthMode fWidthMode = WidthMode_Static;
    HeightMode fHeightMode = HeightMode_Static;
    int64_t fMinWidth = 0;
    int64_t fMinHeight = 0;
    int64_t fMaxWidth = 0;
    int64_t fMaxHeight = 0;
    bool fXScrollEnabled = false;
    bool fYScrollEnabled = false;
    int64_t fXScrollPos = 0;
    int64_t fYScrollPos = 0;
    int64_t fScrollableWidth = -1;
    int64_t fScrollableHeight = -1;
    // Each follows the application's default until the control is given
    // its own value.
    StyleValue<std::string> fFontFamily;
    StyleValue<double> fFontSize;
    bool fFontBold = false;
    StyleValue<Color> fTextColor;
    StyleValue<Color> fBackgroundColor;
    std::string fTooltip;
    Cursor fCursor = Cursor_Default;
    std::shared_ptr<Canvas> fCanvas;
    std::string tag;
    std::shared_ptr<ControlPeer> fPeer;
    // The text measured in the current font.
    TextMeasurements fTextMeasurements;
    // The layout epoch at which realigning this control last changed
    // nothing (layout_settling.h).
    uint64_t fSettledEpoch = 0;
    // Waiting for the next layout pass, or to be realigned in it
    // (layout_batch.h).
    bool fLayoutRequested = false;
    bool fRealignmentRequested = false;

protected:
    // Releases what the control holds; called by dispose only.
    virtual void destroy();
    // Takes the disposed control out of what holds it: its container's
    // children, or its window. Called by dispose only.
    virtual void leaveParent();
    // For a field the user types or picks in (a text box, a list): the
    // system's field colour and the text colour of the moment, kept
    // whatever the application's defaults become.
    void useFieldColours();
    // The font's family, size or boldness changed: measurements taken in the
    // old one are dropped and the peer takes the new one.
    void fontChanged();
};

// A plain native control that the program draws itself in its onDraw
// handler: 50 x 50 (scaled to the DPI), Static in both directions.
std::shared_ptr<Control> newControl();

// The control and everything inside it show whether they take input.
void showEnabledWithin(Control& control);

// Scrolls every container around the control the least that shows it whole
// (as much of it as fits), the innermost first: the focus has come to it.
void scrollIntoView(Control& control);

// Disposes the control held in the slot, if any, and clears the slot.
void dispose(std::shared_ptr<Control>& slot);

// After a change: the control is laid out in the next pass (layout_batch.h).
void triggerRelayout(Control& control);
// The pass for one changed control: the window's content control is sized
// to the client area again, then every ancestor is realigned from the top
// down, the changed control last.
void layOutNow(Control& control);
// For changes that can alter only the natural size (fonts, texts): a
// relayout when an axis uses it, Auto for the control's own size and Fill
// for its container's natural size, which counts a Fill child's.
void triggerRelayoutIfModeIsAuto(Control& control);

// A wrong kind raises rather than giving null: the handler's assumption is
// the program's mistake, and it is named where it was made.
template <class Widget>
std::shared_ptr<Widget> ControlEvent::as() const {
    auto typed = std::dynamic_pointer_cast<Widget>(control);
    if (control && !typed) raiseControlKindError();
    return typed;
}

}  // namespace orvo

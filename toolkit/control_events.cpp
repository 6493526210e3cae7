// A control's events: the virtual operations the backend calls when a
// native event arrives, and the refusal of a drawing handler.
#include "control.h"

#include <string>
#include <utility>

#include "app.h"

namespace orvo {

// The event goes by reference into the slot, so what the handler changes in it is there for the
// caller; with no handler set, nothing happens. ImageView's override draws first and then calls
// this, which puts the program's drawing on top.
void Control::handleDrawEvent(DrawEvent& event) {
    onDraw.raise(event);
}

void Control::handleMouseButtonDownEvent(MouseEvent& event) {
    onMouseButtonDown.raise(event);
}

void Control::handleMouseButtonUpEvent(MouseEvent& event) {
    onMouseButtonUp.raise(event);
}

void Control::handleClickEvent(ClickEvent& event) {
    onClick.raise(event);
}

void Control::handleKeyDownEvent(KeyboardEvent& event) {
    onKeyDown.raise(event);
}

void Control::handleKeyUpEvent(KeyboardEvent& event) {
    onKeyUp.raise(event);
}

void Control::handleMouseMoveEvent(MouseMoveEvent& event) {
    onMouseMove.raise(event);
}

void Control::handleMouseEnterEvent(MouseMoveEvent& event) {
    onMouseEnter.raise(event);
}

void Control::handleMouseLeaveEvent(MouseMoveEvent& event) {
    onMouseLeave.raise(event);
}

void Control::handleMouseWheelEvent(MouseWheelEvent& event) {
    onMouseWheel.raise(event);
}

void Control::handleFocusInEvent(FocusEvent& event) {
    onFocusIn.raise(event);
}

void Control::handleFocusOutEvent(FocusEvent& event) {
    onFocusOut.raise(event);
}

// Null lets a drawing handler be set; Frame and DatePicker return their name instead, which
// refuses it.
const char* Control::systemDrawnKind() { return nullptr; }

// The check stands before the assignment, so a refused handler leaves the slot as it was.
void DrawSlot::operator()(Handler handler) {
    if (const char* kind = fOwner.systemDrawnKind()) raiseError(std::string(kind) + " does not allow onDraw.");
    EventSlot::operator()(std::move(handler));
}

}  // namespace orvo

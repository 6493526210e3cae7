// A control's geometry: size, limits and size modes, position, and the
// wanted-size rule the layout sizes it by.
#include "control.h"


#include "app.h"
#include "canvas.h"
#include "container.h"
#include "layout_batch.h"
#include "layout_settling.h"
#include "value_range.h"
#include "window.h"

namespace orvo {

namespace {

// The container decides whether and how its child moves.
void askContainerToPlace(Control& control, int64_t x, int64_t y) {
    auto container = std::dynamic_pointer_cast<Container>(control.parentControl());
    if (!container) raiseError("Control cannot be moved, when it is not inside a container.");
    container->setControlPosition(control.shared_from_this(), x, y);
}

// One axis of the wanted-size rule: -1 (unknown) passes through unchanged,
// and when the minimum exceeds a positive maximum the maximum wins.
int64_t limited(int64_t value, int64_t minimum, int64_t maximum) {
    if (value != -1 && value < minimum) value = minimum;
    if (maximum > 0 && value > maximum) value = maximum;
    return value;
}

// One axis of relayout for Auto: the natural size, but never more than
// offered (an unknown natural size counts as unlimited).
int64_t offeredSize(int64_t natural, int64_t available) {
    if (natural != -1 && natural <= available) return natural;
    return available;
}

}  // namespace

int64_t Control::width() {
    settleLayout();
    return fWidth;
}

void Control::width(int64_t value) {
    setSize(value, fHeight);
    widthMode(WidthMode_Static);
}

int64_t Control::height() {
    settleLayout();
    return fHeight;
}

void Control::height(int64_t value) {
    setSize(fWidth, value);
    heightMode(HeightMode_Static);
}

int64_t Control::minWidth() { return fMinWidth; }

void Control::minWidth(int64_t value) {
    fMinWidth = checkInt32Range(value);
    triggerRelayout(*this);
}

int64_t Control::minHeight() { return fMinHeight; }

void Control::minHeight(int64_t value) {
    fMinHeight = checkInt32Range(value);
    triggerRelayout(*this);
}

int64_t Control::maxWidth() { return fMaxWidth; }

void Control::maxWidth(int64_t value) {
    fMaxWidth = checkInt32Range(value);
    triggerRelayout(*this);
}

int64_t Control::maxHeight() { return fMaxHeight; }

void Control::maxHeight(int64_t value) {
    fMaxHeight = checkInt32Range(value);
    triggerRelayout(*this);
}

void Control::setSize(int64_t width, int64_t height) {
    checkInt32Range(width);
    checkInt32Range(height);
    peer().requireNative();
    // Sized and realigned at once: the changes before it are laid out first,
    // so that a waiting pass does not undo it midway.
    settleLayout();
    // A Fill or Expand control's natural size may be the size it has, so a
    // new size changes what it wants (layout_settling.h).
    WidthMode xMode = widthMode();
    HeightMode yMode = heightMode();
    if ((width != fWidth && (xMode == WidthMode_Fill || xMode == WidthMode_Expand)) ||
        (height != fHeight && (yMode == HeightMode_Fill || yMode == HeightMode_Expand)))
        noteLayoutInputChange();
    fWidth = width;
    fHeight = height;
    if (fCanvas) {
        fCanvas->fWidth = width;
        fCanvas->fHeight = height;
    }
    // The children's windows and the control's own move once, at the end.
    withNativeMovesHeld([&] {
        realignAndStamp(*this);
        peer().showSize();
    });
}

int64_t Control::x() {
    settleLayout();
    return fX;
}

void Control::x(int64_t value) { askContainerToPlace(*this, checkInt32Range(value), y()); }

int64_t Control::y() {
    settleLayout();
    return fY;
}

void Control::y(int64_t value) { askContainerToPlace(*this, x(), checkInt32Range(value)); }

void Control::setPosition(int64_t x, int64_t y) {
    checkInt32Range(x);
    checkInt32Range(y);
    peer().requireNative();
    settleLayout();
    fX = x;
    fY = y;
    peer().showPosition();
}

int64_t Control::naturalWidth() { return width(); }

int64_t Control::naturalHeight() { return height(); }

int64_t Control::wantedWidth() {
    int64_t start = widthMode() == WidthMode_Static ? width() : naturalWidth();
    return limited(start, minWidth(), maxWidth());
}

int64_t Control::wantedHeight() {
    int64_t start = heightMode() == HeightMode_Static ? height() : naturalHeight();
    return limited(start, minHeight(), maxHeight());
}

void Control::widthMode(WidthMode mode) {
    fWidthMode = mode;
    triggerRelayout(*this);
}

WidthMode Control::widthMode() { return fWidthMode; }

HeightMode Control::heightMode() { return fHeightMode; }

void Control::heightMode(HeightMode mode) {
    fHeightMode = mode;
    triggerRelayout(*this);
}

int64_t Control::visibleWidth() { return width() - xScrollbarSpace(); }

int64_t Control::visibleHeight() { return height() - yScrollbarSpace(); }

void Control::wantedSizeChanged() {
    noteLayoutInputChange();
    triggerRelayoutIfModeIsAuto(*this);
}

void Control::relayout(int64_t availableWidth, int64_t availableHeight) {
    WidthMode xMode = widthMode();
    HeightMode yMode = heightMode();
    if (xMode == WidthMode_Static && yMode == HeightMode_Static) return;
    // The natural size counts the scroll bars of the size the control has
    // had so far; once sized, it is measured again while its bars, or bars
    // inside it, change.
    runUntilScrollBarsSettle([&](bool first) {
        // The natural size is asked for only where Auto uses it; Fill and
        // Expand take what is offered.
        int64_t newWidth = xMode == WidthMode_Static ? width()
                           : xMode == WidthMode_Auto ? offeredSize(naturalWidth(), availableWidth)
                                                     : availableWidth;
        int64_t newHeight = yMode == HeightMode_Static ? height()
                            : yMode == HeightMode_Auto ? offeredSize(naturalHeight(), availableHeight)
                                                       : availableHeight;
        // Also when nothing changed: setSize realigns the children.
        if (first || newWidth != width() || newHeight != height()) setSize(newWidth, newHeight);
    });
}

void Control::realignChildControls() {}

int64_t Control::xScrollbarSpace() { return fYScrollEnabled ? fScrollbarSize : 0; }

int64_t Control::yScrollbarSpace() { return fXScrollEnabled ? fScrollbarSize : 0; }

}  // namespace orvo

#include "control.h"

#include <algorithm>
#include <utility>

#include "app.h"
#include "canvas.h"
#include "container.h"
#include "font_size.h"
#include "layout_settling.h"
#include "teardown.h"
#include "text_lines.h"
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

void Control::init() {
    // Fields, not setters: the native window keeps its size until the first
    // layout, and nothing needs relaying out yet.
    fWidthMode = WidthMode_Static;
    fHeightMode = HeightMode_Static;
    fWidth = scaleToDpi(int64_t{50});
    fHeight = scaleToDpi(int64_t{50});
    fScrollableWidth = -1;
    fScrollableHeight = -1;
    initStyle();
    show();
    // The native window is made 0 x 0; a layout that finds the control at
    // its initial size has nothing to change, so the window takes that size
    // now. A self-drawn control would otherwise never show nor be asked to
    // draw.
    peer().showSize();
}

void* Control::nativeHandle() { return fPeer ? fPeer->nativeHandle() : nullptr; }

ControlPeer& Control::peer() {
    if (!fPeer) raiseError("The control has no native side attached.");
    return *fPeer;
}

void Control::dispose() {
    // Once: a dispose handler may dispose the control again.
    if (fDisposing || fDisposed) return;
    fDisposing = true;
    Teardown teardown;
    teardown.run([&] {
        if (auto handler = onDispose()) {
            ControlDisposeEvent event{shared_from_this()};
            handler(event);
        }
    });
    teardown.run([&] { destroy(); });
    // Out of its container: a layout must not reach a window that is gone.
    teardown.run([&] {
        if (auto container = std::dynamic_pointer_cast<Container>(parentControl())) container->remove(shared_from_this());
    });
    fDisposed = true;
    teardown.finish();
}

void Control::destroy() {
    if (fCanvas) fCanvas->destroy();
    if (fPeer) fPeer->destroy();
}

void dispose(std::shared_ptr<Control>& slot) {
    if (!slot) return;
    // The copy keeps the control alive while its handler runs.
    auto control = slot;
    control->dispose();
    slot.reset();
}

bool Control::visible() { return fVisible; }

void Control::visible(bool value) {
    peer().requireNative();
    fVisible = value;
    triggerRelayout(*this);
    peer().showVisible();
}

void Control::show() { visible(true); }

void Control::hide() { visible(false); }

std::vector<std::shared_ptr<Control>> Control::childControls() { return {}; }

std::shared_ptr<Control> Control::parentControl() { return fParentControl.lock(); }

std::shared_ptr<Window> Control::parentWindow() {
    if (auto parent = parentControl()) return parent->parentWindow();
    return fParentWindow.lock();
}

int64_t Control::width() { return fWidth; }

void Control::width(int64_t value) {
    setSize(value, fHeight);
    widthMode(WidthMode_Static);
}

int64_t Control::height() { return fHeight; }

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
    realignAndStamp(*this);
    peer().showSize();
}

int64_t Control::x() { return fX; }

void Control::x(int64_t value) { askContainerToPlace(*this, checkInt32Range(value), y()); }

int64_t Control::y() { return fY; }

void Control::y(int64_t value) { askContainerToPlace(*this, x(), checkInt32Range(value)); }

void Control::setPosition(int64_t x, int64_t y) {
    checkInt32Range(x);
    checkInt32Range(y);
    peer().requireNative();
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

void Control::focus() { peer().focus(); }

int64_t Control::getTextLineWidth(const std::string& text) {
    return fTextMeasurements.lineWidth(text, [&] { return peer().measureLine(text).width; });
}

int64_t Control::getTextLineHeight() {
    return fTextMeasurements.lineHeight([&] { return peer().measureLine("a").height; });
}

int64_t Control::getTextWidth(const std::string& text) {
    return widestLine(text, [this](const std::string& line) { return getTextLineWidth(line); });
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

int64_t Control::xScrollPos() { return fXScrollPos; }

void Control::xScrollPos(int64_t value) {
    fXScrollPos = checkInt32Range(value);
    peer().showScrollPosition();
}

int64_t Control::yScrollPos() { return fYScrollPos; }

void Control::yScrollPos(int64_t value) {
    fYScrollPos = checkInt32Range(value);
    peer().showScrollPosition();
}

int64_t Control::scrollableWidth() { return fScrollableWidth; }

void Control::scrollableWidth(int64_t value) {
    fScrollableWidth = checkInt32Range(value);
    peer().showScrollBars();
}

int64_t Control::scrollableHeight() { return fScrollableHeight; }

void Control::scrollableHeight(int64_t value) {
    fScrollableHeight = checkInt32Range(value);
    peer().showScrollBars();
}

std::string Control::fontFamily() { return fFontFamily; }

void Control::fontFamily(const std::string& family) {
    setFontFamily(family);
    fUseDefaultFontFamily = false;
}

void Control::setFontFamily(const std::string& family) {
    peer().requireNative();
    fFontFamily = family;
    fontChanged();
}

double Control::fontSize() { return fFontSize; }

void Control::fontSize(double size) {
    checkFontSize(size);
    setFontSize(size);
    fUseDefaultFontSize = false;
}

void Control::setFontSize(double size) {
    peer().requireNative();
    fFontSize = size;
    fontChanged();
}

bool Control::fontBold() { return fFontBold; }

void Control::fontBold(bool bold) { setFontBold(bold); }

void Control::setFontBold(bool bold) {
    peer().requireNative();
    fFontBold = bold;
    fontChanged();
}

void Control::fontChanged() {
    fTextMeasurements.clear();
    peer().showFont();
    wantedSizeChanged();
}

void Control::wantedSizeChanged() {
    noteLayoutInputChange();
    triggerRelayoutIfModeIsAuto(*this);
}

Color Control::backgroundColor() { return fBackgroundColor; }

void Control::backgroundColor(Color color) {
    setBackgroundColor(color);
    fUseDefaultBackgroundColor = false;
}

void Control::setBackgroundColor(Color color) {
    fBackgroundColor = color;
    forceRedraw();
}

void Control::initStyle() {
    // The colours go into the fields directly: nothing is drawn yet.
    fBackgroundColor = fDefaultBackgroundColor;
    fTextColor = fDefaultTextColor;
    setFontFamily(fDefaultFontFamily);
    setFontSize(fDefaultFontSize);
    fUseDefaultFontFamily = true;
    fUseDefaultFontSize = true;
    fUseDefaultTextColor = true;
    fUseDefaultBackgroundColor = true;
}

std::string Control::tooltip() { return fTooltip; }

void Control::tooltip(const std::string& text) {
    peer().requireNative();
    // A tip the system refuses is not kept.
    std::string previous = std::exchange(fTooltip, text);
    try {
        peer().showTooltip();
    } catch (...) {
        fTooltip = previous;
        throw;
    }
}

Cursor Control::cursor() { return fCursor; }

void Control::cursor(Cursor value) {
    if (value > Cursor_NotAllowed)
        raiseError("Invalid cursor: " + std::to_string(static_cast<int>(value)) + ".");
    fCursor = value;
    peer().showCursor();
}

Color Control::textColor() { return fTextColor; }

void Control::textColor(Color color) {
    setTextColor(color);
    fUseDefaultTextColor = false;
}

void Control::setTextColor(Color color) {
    fTextColor = color;
    forceRedraw();
}

void Control::forceRedraw() { peer().redraw(); }

std::shared_ptr<Canvas> Control::canvas() { return fCanvas; }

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

const char* Control::systemDrawnKind() { return nullptr; }

void DrawSlot::operator()(Handler handler) {
    if (const char* kind = fOwner.systemDrawnKind()) raiseError(std::string(kind) + " does not allow onDraw.");
    EventSlot::operator()(std::move(handler));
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

namespace {

// The full propagation: each ancestor level lays the window out again, then
// every ancestor is realigned from the top down, the changed control last.
void triggerEveryPass(Control& control) {
    if (auto window = control.parentWindow()) triggerRelayout(*window);
    if (auto parent = control.parentControl()) triggerEveryPass(*parent);
    control.realignChildControls();
}

}  // namespace

namespace {

// The same passes in the same order as the full propagation, less those
// that would change nothing (layout_settling.h).
void triggerNeededPasses(Control& control) {
    noteLayoutInputChange();
    std::vector<std::shared_ptr<Control>> ancestors;
    for (auto parent = control.parentControl(); parent; parent = parent->parentControl())
        ancestors.push_back(parent);
    std::reverse(ancestors.begin(), ancestors.end());
    // The window is laid out once per level, until a run changes nothing.
    if (auto window = control.parentWindow())
        for (size_t level = 0; level <= ancestors.size() && !isSettled(*window); ++level) relayoutAndStamp(*window);
    for (const auto& ancestor : ancestors)
        if (!isSettled(*ancestor)) realignAndStamp(*ancestor);
    if (!isSettled(control)) realignAndStamp(control);
}

}  // namespace

void triggerRelayout(Control& control) {
    // The last realignments may bring scroll bars on or take them away,
    // which the levels above have measured: then everything runs again.
    runUntilScrollBarsSettle([&](bool) {
        if (layoutCachesEnabled)
            triggerNeededPasses(control);
        else
            triggerEveryPass(control);
    });
}

void triggerRelayoutIfModeIsAuto(Control& control) {
    WidthMode x = control.widthMode();
    HeightMode y = control.heightMode();
    if (x == WidthMode_Auto || x == WidthMode_Fill || y == HeightMode_Auto || y == HeightMode_Fill)
        triggerRelayout(control);
}

}  // namespace orvo

/*
 * Divides a container between two panes with a bar that the mouse and the keyboard can move. The
 * bar's handlers turn pointer moves and keys into a wanted position and pass it to barMovedByUser,
 * which limits it, stores it, requests a realignment and raises onSplitterMove. The program's
 * setters store a pixel position or a fraction without limiting it to the panes' minimums;
 * realignChildControls does that when it places the panes and the bar. The getters settle the
 * layout first, so they answer with the limited position. init must run before the orientation is
 * set, since the setter uses the bar.
 */
#include "splitter.h"

#include <algorithm>
#include <cmath>

#include "app.h"
#include "canvas.h"
#include "layout_batch.h"
#include "layout_settling.h"
#include "platform.h"
#include "value_range.h"

namespace orvo {

namespace {

// The bar's thickness and the step of one arrow key, at 96 DPI.
constexpr int64_t barThickness = 6;
constexpr int64_t keyStep = 10;

}  // namespace

// Null when the bar has no parent or one of another type; the handlers check for this before they
// use it.
Splitter* SplitterBar::splitter() { return dynamic_cast<Splitter*>(parentControl().get()); }

void SplitterBar::handleDrawEvent(DrawEvent& event) {
    auto surface = canvas();
    surface->areaColor(backgroundColor());
    surface->fill();
    // A grip of two short lines across the bar's middle, and a frame while
    // it has the focus, so that a keyboard user sees where the arrows go.
    auto* owner = splitter();
    // Side-by-side panes have an upright bar, so its grip lines run down. Without an owner the bar
    // is drawn as for stacked panes.
    bool across = owner && owner->orientation() == Layout_Horizontal;
    surface->lineColor(rgb(128, 128, 128));
    surface->lineWidth(1);
    int64_t middle = across ? height() / 2 : width() / 2;
    int64_t grip = scaleToDpi(int64_t{12});
    // The lines lie one pixel in from either long edge: on a bar 6 wide, at offsets 1 and 4.
    for (int64_t offset : {int64_t{1}, (across ? width() : height()) - 2}) {
        if (across)
            surface->drawLine(offset, middle - grip, offset, middle + grip);
        else
            surface->drawLine(middle - grip, offset, middle + grip, offset);
    }
    if (fFocused) {
        surface->lineColor(textColor());
        surface->drawRectOutline(0, 0, width() - 1, height() - 1);
    }
    Control::handleDrawEvent(event);
}

void SplitterBar::handleMouseButtonDownEvent(MouseEvent& event) {
    Control::handleMouseButtonDownEvent(event);
    if (event.button != MouseButton_Left || !splitter()) return;
    // Measured in the bar's own coordinates, along the axis it moves on; a set value means a drag
    // is under way.
    fPressedAt = splitter()->orientation() == Layout_Horizontal ? event.x : event.y;
    focus();
}

void SplitterBar::handleMouseButtonUpEvent(MouseEvent& event) {
    Control::handleMouseButtonUpEvent(event);
    if (event.button == MouseButton_Left) fPressedAt.reset();
}

// The pointer keeps its place on the bar: the bar follows by as much as the
// pointer moved from where it was pressed.
void SplitterBar::handleMouseMoveEvent(MouseMoveEvent& event) {
    Control::handleMouseMoveEvent(event);
    // Looked up after the base call, so a parent changed during that call is seen here.
    auto* owner = splitter();
    if (!fPressedAt || !owner) return;
    int64_t along = owner->orientation() == Layout_Horizontal ? event.x : event.y;
    // With the bar at 200, pressed at 2 and the pointer now at 7, the new position is 205. Once
    // the bar is there the pointer is at 2 on it again, so the same move is not counted twice.
    if (along != *fPressedAt) owner->barMovedByUser(owner->position() + along - *fPressedAt);
}

void SplitterBar::handleKeyDownEvent(KeyboardEvent& event) {
    Control::handleKeyDownEvent(event);
    auto* owner = splitter();
    if (event.handled || !owner) return;
    bool across = owner->orientation() == Layout_Horizontal;
    int64_t step = scaleToDpi(keyStep);
    int64_t position = owner->position();
    // Only the arrows along the bar's axis move it; the other two fall through to the return and
    // stay unhandled.
    if (event.key == (across ? Key_Left : Key_Up))
        position -= step;
    else if (event.key == (across ? Key_Right : Key_Down))
        position += step;
    else if (event.key == Key_Home)
        position = owner->leastPosition();
    else if (event.key == Key_End)
        position = owner->mostPosition();
    else
        return;
    // A step past an end needs no check here, as barMovedByUser limits it. The key counts as
    // handled even when the bar could not move.
    owner->barMovedByUser(position);
    event.handled = true;
}

void SplitterBar::handleFocusInEvent(FocusEvent& event) {
    fFocused = true;
    forceRedraw();
    Control::handleFocusInEvent(event);
}

void SplitterBar::handleFocusOutEvent(FocusEvent& event) {
    fFocused = false;
    // Losing the focus ends a drag as well, so a later pointer move without a new press leaves the
    // bar alone.
    fPressedAt.reset();
    forceRedraw();
    Control::handleFocusOutEvent(event);
}

Layout Splitter::orientation() { return fOrientation; }

void Splitter::orientation(Layout value) {
    if (value != Layout_Horizontal && value != Layout_Vertical)
        raiseError("Splitter orientation must be Layout_Horizontal or Layout_Vertical.");
    // An unchanged value is not skipped: init passes the current one to set the bar's cursor. The
    // pixel position is kept and from now on applies to the other axis.
    fOrientation = value;
    fBar->cursor(horizontal() ? Cursor_ResizeHorizontal : Cursor_ResizeVertical);
    triggerRelayout(*this);
}

std::shared_ptr<Control> Splitter::first() { return fFirst; }
void Splitter::first(const std::shared_ptr<Control>& pane) { setPane(fFirst, pane); }
std::shared_ptr<Control> Splitter::second() { return fSecond; }
void Splitter::second(const std::shared_ptr<Control>& pane) { setPane(fSecond, pane); }

std::shared_ptr<SplitterBar> Splitter::bar() { return fBar; }

// The slot is fFirst or fSecond itself, changed in place. A null pane empties it.
void Splitter::setPane(std::shared_ptr<Control>& slot, const std::shared_ptr<Control>& pane) {
    if (pane == slot) return;
    // The new pane is taken first: when it is refused, the old one stays.
    if (pane) Container::add(pane);
    if (auto previous = slot) {
        // The slot is emptied before the removal, while the local pointer keeps the old pane alive
        // until the removal is done.
        slot.reset();
        Container::remove(previous);
    }
    slot = pane;
}

void Splitter::add(const std::shared_ptr<Control>& control) {
    if (!fFirst)
        first(control);
    else if (!fSecond)
        second(control);
    else
        raiseError("A Splitter holds two panes.");
}

void Splitter::remove(const std::shared_ptr<Control>& control) {
    if (control && control == fBar) raiseError("A Splitter's bar cannot be removed.");
    Container::remove(control);
}

// The slots share ownership of the panes, so they are cleared here; otherwise first() and second()
// would still return a pane that has left, and the layout would go on placing it.
void Splitter::detach(Control& control) {
    if (fFirst.get() == &control) fFirst.reset();
    if (fSecond.get() == &control) fSecond.reset();
    Container::detach(control);
}

void Splitter::setControlPosition(const std::shared_ptr<Control>&, int64_t, int64_t) {
    raiseError("Panes of a Splitter cannot be moved manually.");
}

int64_t Splitter::barSize() { return scaleToDpi(barThickness); }

// The length both panes share, without padding and bar: 300 visible with 10 of padding at each end
// and a bar of 6 leaves 274. Too small a splitter gives 0.
int64_t Splitter::room() {
    Spacing p = getPadding();
    int64_t client = horizontal() ? visibleWidth() - p.left - p.right : visibleHeight() - p.top - p.bottom;
    return std::max<int64_t>(client - barSize(), 0);
}

namespace {

// A missing or hidden pane claims nothing, and a negative minimum counts as 0.
int64_t minimumAlong(const std::shared_ptr<Control>& pane, bool horizontal) {
    if (!pane || !pane->visible()) return 0;
    return std::max<int64_t>(horizontal ? pane->minWidth() : pane->minHeight(), 0);
}

}  // namespace

int64_t Splitter::leastPosition() { return minimumAlong(fFirst, horizontal()); }

// The second pane's minimum wins over the room left; the first pane's over
// both.
int64_t Splitter::mostPosition() {
    // With 274 of room and minimums 50 and 80, the bar may go from 50 to 194. With a first minimum
    // of 250 both limits are 250: the result is never below leastPosition(), as std::clamp
    // requires of its bounds.
    return std::max(leastPosition(), room() - minimumAlong(fSecond, horizontal()));
}

int64_t Splitter::position() {
    settleLayout();
    return fPosition;
}

void Splitter::position(int64_t pixels) {
    checkInt32Range(pixels);
    if (pixels < 0) raiseError("A Splitter's position must be 0 or more.");
    fKeepsFraction = false;
    // May lie beyond mostPosition() until the realignment limits it.
    fPosition = pixels;
    requestRealignment(*this);
}

double Splitter::fraction() {
    settleLayout();
    // The fraction asked for, which can differ from where the bar stands when a minimum holds it
    // back.
    if (fKeepsFraction) return fFraction;
    int64_t shared = room();
    return shared > 0 ? static_cast<double>(fPosition) / static_cast<double>(shared) : 0.0;
}

void Splitter::fraction(double value) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= 0.0 && value <= 1.0)) raiseError("A Splitter's fraction must be from 0 to 1.");
    fKeepsFraction = true;
    fFraction = value;
    requestRealignment(*this);
}

void Splitter::barMovedByUser(int64_t pixels) {
    int64_t kept = std::clamp(pixels, leastPosition(), mostPosition());
    // Pushing against an end raises no event.
    if (kept == fPosition) return;
    fPosition = kept;
    if (fKeepsFraction) {
        int64_t shared = room();
        // The fraction follows the user's move; left as it was, the next realignment would put the
        // bar back. With no room to divide by, the old fraction stays.
        fFraction = shared > 0 ? static_cast<double>(kept) / static_cast<double>(shared) : fFraction;
    }
    requestRealignment(*this);
    SplitterMoveEvent event{shared_from_this(), kept};
    onSplitterMove.raise(event);
}

// Along the bar's axis the panes add up with the bar; across it the larger one counts.
// Side-by-side panes with minimum widths 50 and 80 and a bar of 6 give 136, stacked ones 80. With
// wanted set, -1 from either visible pane makes the whole result -1.
int64_t Splitter::combined(bool widths, bool wanted) {
    bool along = widths == horizontal();
    int64_t total = 0;
    for (const auto& pane : {fFirst, fSecond}) {
        if (!pane || !pane->visible()) continue;
        int64_t value;
        if (!wanted) {
            value = std::max<int64_t>(widths ? pane->minWidth() : pane->minHeight(), 0);
        } else {
            // An Expand pane asks for all the room, as in a row or a column.
            bool expands = widths ? pane->widthMode() == WidthMode_Expand : pane->heightMode() == HeightMode_Expand;
            value = expands ? -1 : widths ? pane->wantedWidth() : pane->wantedHeight();
            if (value == -1) return -1;
        }
        total = along ? total + value : std::max(total, value);
    }
    return total + (along ? barSize() : 0);
}

int64_t Splitter::naturalWidth() {
    if (widthMode() == WidthMode_Static) return width();
    if (widthMode() == WidthMode_Expand) return -1;
    int64_t panes = combined(true, true);
    // Returned before the padding is added, which would turn the -1 into an ordinary size.
    if (panes == -1) return -1;
    Spacing p = getPadding();
    return panes + p.left + p.right;
}

int64_t Splitter::naturalHeight() {
    if (heightMode() == HeightMode_Static) return height();
    if (heightMode() == HeightMode_Expand) return -1;
    int64_t panes = combined(false, true);
    if (panes == -1) return -1;
    Spacing p = getPadding();
    return panes + p.top + p.bottom;
}

int64_t Splitter::minWidth() {
    Spacing p = getPadding();
    return std::max(combined(true, false) + p.left + p.right, fMinWidth);
}

int64_t Splitter::minHeight() {
    Spacing p = getPadding();
    return std::max(combined(false, false) + p.top + p.bottom, fMinHeight);
}

// The panes take their sides of the bar whole; the bar keeps its position
// in pixels or as a fraction, within the panes' minimums.
void Splitter::realignChildControls() {
    // The block may run more than once, as scroll bars change the visible size, so it works out
    // its sizes anew in each run.
    runUntilScrollBarsSettle([&](bool) {
        bool across = horizontal();
        int64_t minimumAlongAxis = minimumAlong(fFirst, across) + barSize() + minimumAlong(fSecond, across);
        int64_t minimumAcross = 0;
        for (const auto& pane : {fFirst, fSecond})
            if (pane && pane->visible())
                minimumAcross = std::max<int64_t>(minimumAcross, across ? pane->minHeight() : pane->minWidth());
        updateInnerSize(across ? minimumAlongAxis : minimumAcross, across ? minimumAcross : minimumAlongAxis);
        int64_t shared = room();
        int64_t wanted = fKeepsFraction ? std::llround(fFraction * static_cast<double>(shared)) : fPosition;
        // A pixel position cut here stays cut when the splitter grows again. A fraction is kept
        // apart: 0.1 of 274 gives 27, held at a minimum of 50, but at 1000 of room it gives 100.
        fPosition = std::clamp(wanted, leastPosition(), mostPosition());
        Spacing p = getPadding();
        // Panes are not squeezed below the larger minimum across the axis, even when less is
        // visible.
        int64_t thickness = std::max(across ? visibleHeight() - p.top - p.bottom : visibleWidth() - p.left - p.right,
                                     minimumAcross);
        auto place = [&](Control& control, int64_t start, int64_t extent) {
            int64_t width = limitToInt32Range(across ? extent : thickness);
            int64_t height = limitToInt32Range(across ? thickness : extent);
            if (width != control.width() || height != control.height()) control.setSize(width, height);
            // Minimums near the 32-bit limit put the bar and the second pane
            // beyond it: they stop at the limit, as the sizes do.
            int64_t x = limitToInt32Range(across ? start : 0), y = limitToInt32Range(across ? 0 : start);
            if (x != control.x() || y != control.y()) control.setPosition(x, y);
        };
        if (fFirst && fFirst->visible()) place(*fFirst, 0, fPosition);
        place(*fBar, fPosition, barSize());
        int64_t secondStart = fPosition + barSize();
        // With 274 of room and the bar at 100, the second pane starts at 106 and is 174 long. When
        // the first pane's minimum exceeds the room, its length is 0. A hidden pane's side is left
        // blank, not given to the other.
        if (fSecond && fSecond->visible()) place(*fSecond, secondStart, std::max<int64_t>(shared - fPosition, 0));
    });
}

void Splitter::init(const std::shared_ptr<SplitterBar>& bar) {
    Container::init();
    fBar = bar;
    fBar->fWidthMode = WidthMode_Static;
    fBar->fHeightMode = HeightMode_Static;
    // The base's add is called directly, since Splitter::add would take the bar for the first
    // pane.
    Container::add(fBar);
    orientation(fOrientation);
}

}  // namespace orvo

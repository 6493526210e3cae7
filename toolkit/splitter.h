// Two panes side by side, or one above the other, with a bar between them
// that the user drags, or moves with the arrow keys once it has the focus.
// The bar's place is kept in pixels or as a fraction of the room when the
// splitter is resized, and each pane keeps at least its minimum size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "container.h"
#include "types.h"

namespace orvo {

// The user moved the bar: position is the first pane's new extent.
struct SplitterMoveEvent : ControlEvent {
    int64_t position = 0;
};

using SplitterMoveHandler = EventSlot<SplitterMoveEvent>::Handler;

class Splitter;

// The bar between the panes: drawn by the toolkit, it follows the mouse
// while pressed and the arrow keys while focused.
class SplitterBar : public Control {
public:
    void handleDrawEvent(DrawEvent& event) override;
    void handleMouseButtonDownEvent(MouseEvent& event) override;
    void handleMouseButtonUpEvent(MouseEvent& event) override;
    void handleMouseMoveEvent(MouseMoveEvent& event) override;
    void handleKeyDownEvent(KeyboardEvent& event) override;
    void handleFocusInEvent(FocusEvent& event) override;
    void handleFocusOutEvent(FocusEvent& event) override;

private:
    Splitter* splitter();
    // Where along the bar the mouse was pressed; none when not dragging.
    std::optional<int64_t> fPressedAt;
    bool fFocused = false;
};

class Splitter : public Container {
public:
    // No panes, Auto × Auto, the bar given between them at half the room.
    void init(const std::shared_ptr<SplitterBar>& bar);
    // Layout_Horizontal: the panes side by side; Layout_Vertical: one above
    // the other.
    Layout orientation();
    void orientation(Layout value);
    // The panes; null for none. A pane replaced leaves the splitter.
    std::shared_ptr<Control> first();
    void first(const std::shared_ptr<Control>& pane);
    std::shared_ptr<Control> second();
    void second(const std::shared_ptr<Control>& pane);
    // The first pane's extent along the splitter, in pixels; set so, it is
    // kept when the splitter is resized.
    int64_t position();
    void position(int64_t pixels);
    // The first pane's share of the room the panes have, 0 to 1; set so, it
    // is kept when the splitter is resized. Half at first.
    double fraction();
    void fraction(double value);
    // The bar's thickness.
    int64_t barSize();
    std::shared_ptr<SplitterBar> bar();

    // The panes are placed by the splitter; add and remove take the first
    // free pane and a pane away.
    void add(const std::shared_ptr<Control>& control) override;
    void remove(const std::shared_ptr<Control>& control) override;
    void setControlPosition(const std::shared_ptr<Control>& control, int64_t x, int64_t y) override;
    using Control::minWidth;
    int64_t minWidth() override;
    using Control::minHeight;
    int64_t minHeight() override;
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    void realignChildControls() override;

    // The user moved the bar to the position (by the mouse or the keys): it
    // is kept within the panes' minimums, and onSplitterMove raised when it
    // changed.
    void barMovedByUser(int64_t pixels);
    // The position the bar can take, least and most, at the present size.
    int64_t leastPosition();
    int64_t mostPosition();

    EventSlot<SplitterMoveEvent> onSplitterMove;

    Layout fOrientation = Layout_Horizontal;
    std::shared_ptr<Control> fFirst;
    std::shared_ptr<Control> fSecond;
    std::shared_ptr<SplitterBar> fBar;
    // The position as last placed, and whether the program keeps it as a
    // fraction (else as pixels).
    int64_t fPosition = 0;
    double fFraction = 0.5;
    bool fKeepsFraction = true;

protected:
    void detach(Control& control) override;

private:
    bool horizontal() const { return fOrientation == Layout_Horizontal; }
    // The room the panes share along the splitter: the client area less the
    // bar.
    int64_t room();
    void setPane(std::shared_ptr<Control>& slot, const std::shared_ptr<Control>& pane);
    // Along the splitter: the panes' wanted or minimum sizes and the bar;
    // across it the larger of them. A wanted size is unknown when a pane's
    // is (an Expand pane's is).
    int64_t combined(bool widths, bool wanted);
};

std::shared_ptr<Splitter> newSplitter(Layout orientation);

}  // namespace orvo

#include "layout_container.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app.h"
#include "frame.h"
#include "gui_thread_owned.h"
#include "layout_batch.h"
#include "layout_settling.h"
#include "platform.h"
#include "value_range.h"

namespace orvo {

namespace {

bool takesFreeWidth(WidthMode mode) { return mode == WidthMode_Fill || mode == WidthMode_Expand; }
bool takesFreeHeight(HeightMode mode) { return mode == HeightMode_Fill || mode == HeightMode_Expand; }

// Turns the -1 that stands for an unknown size into an empty optional, so that it cannot be added
// into a sum as a number.
std::optional<int64_t> knownSize(int64_t size) {
    if (size == -1) return std::nullopt;
    return size;
}

// A negative minimum is none.
std::optional<int64_t> knownMinimum(int64_t minimum) { return std::max<int64_t>(minimum, 0); }

// The visible children's extent on one axis: their sizes summed along the
// layout's axis, the largest across it; unknown as soon as one is.
template <class Measure>
std::optional<int64_t> visibleExtent(const std::vector<std::shared_ptr<Control>>& children, bool alongTheAxis,
                                     Measure measure) {
    // With no visible child the extent is a known 0, not unknown. Sizes of 50 and 30 give 80 along
    // the axis and 50 across it.
    int64_t extent = 0;
    for (const auto& child : children) {
        if (!child->visible()) continue;
        std::optional<int64_t> size = measure(*child);
        if (!size) return std::nullopt;
        extent = alongTheAxis ? extent + *size : std::max(extent, *size);
    }
    return extent;
}

// What the first pass learns about one visible child, so the second pass
// does not measure it again.
struct ChildNeeds {
    // Stays -1 for a child whose mode takes free space, as its wanted size is not asked for; the
    // second pass reads -1 as "give it free space".
    int64_t wantedWidth = -1;
    int64_t wantedHeight = -1;
};

}  // namespace

std::shared_ptr<LayoutContainer> newLayoutContainer(Layout layout) {
    auto container = makeGuiThreadOwned<LayoutContainer>();
    container->fPeer = newContainerPeer(*container);
    container->init();
    container->layout(layout);
    container->xAlign(XAlign_Left);
    container->yAlign(YAlign_Top);
    container->spacing(scaleToDpi(int64_t{4}));
    container->padding(scaleToDpi(int64_t{2}));
    return container;
}

Layout LayoutContainer::layout() { return fLayout; }

// The direction decides which sizes are summed and which are compared, so the container's own
// wanted size changes with it and a realignment alone would not do.
void LayoutContainer::layout(Layout value) {
    fLayout = value;
    triggerRelayout(*this);
}

XAlign LayoutContainer::xAlign() { return fXAlign; }

// Alignment enters neither the natural nor the minimum size, so the ancestors need no new layout.
void LayoutContainer::xAlign(XAlign value) {
    fXAlign = value;
    requestRealignment(*this);
}

YAlign LayoutContainer::yAlign() { return fYAlign; }

void LayoutContainer::yAlign(YAlign value) {
    fYAlign = value;
    requestRealignment(*this);
}

int64_t LayoutContainer::padding() { return fPadding; }

// The padding counts twice on each axis, once per side, in the natural, minimum and inner sizes
// alike.
void LayoutContainer::padding(int64_t value) {
    fPadding = checkInt32Range(value);
    triggerRelayout(*this);
}

int64_t LayoutContainer::spacing() { return fSpacing; }

void LayoutContainer::spacing(int64_t value) {
    fSpacing = checkInt32Range(value);
    triggerRelayout(*this);
}

void LayoutContainer::setControlPosition(const std::shared_ptr<Control>&, int64_t, int64_t) {
    raiseError("Controls inside a LayoutContainer cannot be moved manually.");
}

// A single visible child that expands or has no known width makes the whole width unknown.
// Otherwise a row of children 50 and 30 wide, with padding 2 and spacing 4, wants 80 + 4 + 4 = 88,
// plus insets and scroll bar room.
int64_t LayoutContainer::naturalWidth() {
    if (widthMode() == WidthMode_Static) return width();
    if (widthMode() == WidthMode_Expand) return -1;
    if (scrollViewport()) return viewportNatural(true);
    bool row = layout() == Layout_Horizontal;
    auto content = visibleExtent(fChildControls, row, [](Control& child) {
        return knownSize(child.widthMode() == WidthMode_Expand ? -1 : child.wantedWidth());
    });
    if (!content) return -1;
    Spacing p = getPadding();
    int64_t result = *content + p.left + p.right + 2 * padding() + gapsAlong(row) + xScrollbarSpace();
    // A visible frame can need more width than the children do, so the container wants at least
    // the frame's natural width.
    if (fFrame && fFrame->visible()) result = std::max(result, fFrame->naturalWidth());
    return result;
}

int64_t LayoutContainer::naturalHeight() {
    if (heightMode() == HeightMode_Static) return height();
    if (heightMode() == HeightMode_Expand) return -1;
    if (scrollViewport()) return viewportNatural(false);
    // Heights are summed in a column and the tallest child counts in a row, the reverse of the
    // widths.
    bool column = layout() == Layout_Vertical;
    auto content = visibleExtent(fChildControls, column, [](Control& child) {
        return knownSize(child.heightMode() == HeightMode_Expand ? -1 : child.wantedHeight());
    });
    if (!content) return -1;
    Spacing p = getPadding();
    return *content + p.top + p.bottom + 2 * padding() + gapsAlong(column) + yScrollbarSpace();
}

int64_t LayoutContainer::minWidth() {
    if (scrollViewport()) return viewportMinimum(true);
    bool row = layout() == Layout_Horizontal;
    // The optional always holds a value here, since knownMinimum never returns an empty one; that
    // is why it is read below without a check.
    auto content = visibleExtent(fChildControls, row, [](Control& child) { return knownMinimum(child.minWidth()); });
    Spacing p = getPadding();
    return std::max(*content + p.left + p.right + 2 * padding() + gapsAlong(row) + xScrollbarSpace(), fMinWidth);
}

int64_t LayoutContainer::minHeight() {
    if (scrollViewport()) return viewportMinimum(false);
    bool column = layout() == Layout_Vertical;
    auto content =
        visibleExtent(fChildControls, column, [](Control& child) { return knownMinimum(child.minHeight()); });
    Spacing p = getPadding();
    return std::max(*content + p.top + p.bottom + 2 * padding() + gapsAlong(column) + yScrollbarSpace(), fMinHeight);
}

int64_t LayoutContainer::shownChildCount() {
    return std::count_if(fChildControls.begin(), fChildControls.end(),
                         [](const std::shared_ptr<Control>& child) { return child->visible(); });
}

// Gaps lie between visible children only: three of them with spacing 4 make 8, one or none makes
// 0. Across the axis there are no gaps.
int64_t LayoutContainer::gapsAlong(bool alongTheAxis) {
    if (!alongTheAxis) return 0;
    int64_t n = shownChildCount();
    return n > 1 ? spacing() * (n - 1) : 0;
}

void LayoutContainer::realignChildControls() {
    // A child's wanted size counts its scroll bars, and the size it is given
    // may bring bars on or take them away, in it or below it: the children
    // are measured and placed again until their bars stay as they are.
    runUntilScrollBarsSettle([&](bool) { placeChildControls(); });
}

void LayoutContainer::placeChildControls() {
    // An empty container's inner area is its client area: the scroll range
    // and bars of children it had go with them.
    if (fChildControls.empty()) {
        updateInnerSize(2 * padding(), 2 * padding());
        return;
    }
    // Hidden children take no room and no spacing, and share no free space.
    int64_t n = shownChildCount();
    bool row = layout() == Layout_Horizontal;
    int64_t pad = padding();
    int64_t gap = spacing();

    // The minimum inner size, and how many children share the free space.
    int64_t minInnerWidth = 0;
    int64_t minInnerHeight = 0;
    int64_t expandWidthCount = 0;
    int64_t expandHeightCount = 0;
    // Has an entry for hidden children too, so that one index serves both this list and the
    // children in both passes.
    std::vector<ChildNeeds> needs(fChildControls.size());
    for (size_t i = 0; i < fChildControls.size(); ++i) {
        Control& child = *fChildControls[i];
        if (!child.visible()) continue;
        if (takesFreeWidth(child.widthMode())) {
            if (row) {
                minInnerWidth += child.minWidth();
                ++expandWidthCount;
            }
        } else {
            int64_t wanted = needs[i].wantedWidth = child.wantedWidth();
            // A child that cannot name a width is treated like one that fills: it brings its
            // minimum and takes a share. The count matters only in a row, since in a column the
            // width does not come from shares.
            if (wanted == -1) {
                if (row) minInnerWidth += child.minWidth();
                ++expandWidthCount;
            } else {
                minInnerWidth = row ? minInnerWidth + wanted : std::max(minInnerWidth, wanted);
            }
        }
        if (takesFreeHeight(child.heightMode())) {
            if (!row) {
                minInnerHeight += child.minHeight();
                ++expandHeightCount;
            }
        } else {
            int64_t wanted = needs[i].wantedHeight = child.wantedHeight();
            if (wanted == -1) {
                if (!row) minInnerHeight += child.minHeight();
                ++expandHeightCount;
            } else {
                minInnerHeight = row ? std::max(minInnerHeight, wanted) : minInnerHeight + wanted;
            }
        }
    }

    // The padding all round and the spacings along the axis.
    minInnerWidth += 2 * pad + gapsAlong(row);
    minInnerHeight += 2 * pad + gapsAlong(!row);

    // The client area is taken once the inner size has settled which
    // scroll bars are shown, so the children fit beside a bar that their
    // size has just brought on.
    updateInnerSize(minInnerWidth, minInnerHeight);
    Spacing p = getPadding();
    int64_t clientWidth = visibleWidth() - p.left - p.right;
    int64_t clientHeight = visibleHeight() - p.top - p.bottom;
    // When the content overflows the client area, right and centre alignment are measured in the
    // larger, scrolled area.
    int64_t innerWidth = std::max(clientWidth, minInnerWidth);
    int64_t innerHeight = std::max(clientHeight, minInnerHeight);
    // Held at zero so that overflow never shrinks a share below the child's minimum: a client
    // width of 300 and a minimum of 220 leave 80, a client width of 200 leaves 0.
    int64_t dynamicWidth = std::max<int64_t>(clientWidth - minInnerWidth, 0);
    int64_t dynamicHeight = std::max<int64_t>(clientHeight - minInnerHeight, 0);

    // Where the free space goes when no child takes it.
    XAlign xAlignment = xAlign();
    YAlign yAlignment = yAlign();
    int64_t x = pad;
    int64_t y = pad;
    // Sets where a row starts when no child takes the free width. In a column, centre and right
    // are worked out again for each child below, from its final width.
    if (!row || expandWidthCount == 0) {
        if (xAlignment == XAlign_Center || (xAlignment == XAlign_Spread && n == 1))
            x += dynamicWidth / 2;
        else if (xAlignment == XAlign_Right)
            x += dynamicWidth;
    }
    if (row || expandHeightCount == 0) {
        if (yAlignment == YAlign_Center || (yAlignment == YAlign_Spread && n == 1))
            y += dynamicHeight / 2;
        else if (yAlignment == YAlign_Bottom)
            y += dynamicHeight;
    }

    // Size and place each visible child, touching only what changes.
    for (size_t i = 0; i < fChildControls.size(); ++i) {
        Control& child = *fChildControls[i];
        if (!child.visible()) continue;
        // A child whose mode matches neither branch below keeps its present size, subject to its
        // limits.
        int64_t width = child.width();
        int64_t height = child.height();

        WidthMode widthMode = child.widthMode();
        int64_t minWidth = child.minWidth();
        if (takesFreeWidth(widthMode) || needs[i].wantedWidth == -1) {
            // With 80 free and two takers, a child with minimum 30 gets 30 + 40 = 70. The
            // remainder of the division is not handed out.
            int64_t share = expandWidthCount != 0 ? dynamicWidth / expandWidthCount : dynamicWidth;
            width = row ? minWidth + share : clientWidth - 2 * pad;
        } else if (widthMode == WidthMode_Auto) {
            width = needs[i].wantedWidth;
        }
        // The maximum wins over the minimum.
        width = std::max(width, minWidth);
        // A maximum of zero or less sets no limit. What a child gives up here is not shared among
        // the others.
        if (int64_t maxWidth = child.maxWidth(); maxWidth > 0 && width > maxWidth) width = maxWidth;

        HeightMode heightMode = child.heightMode();
        int64_t minHeight = child.minHeight();
        if (takesFreeHeight(heightMode) || needs[i].wantedHeight == -1) {
            int64_t share = expandHeightCount != 0 ? dynamicHeight / expandHeightCount : dynamicHeight;
            height = row ? clientHeight - 2 * pad : minHeight + share;
        } else if (heightMode == HeightMode_Auto) {
            height = needs[i].wantedHeight;
        }
        height = std::max(height, minHeight);
        if (int64_t maxHeight = child.maxHeight(); maxHeight > 0 && height > maxHeight) height = maxHeight;

        width = limitToInt32Range(width);
        height = limitToInt32Range(height);
        // Compared after the limits are applied, so an unchanged child gets no setSize call.
        if (width != child.width() || height != child.height()) child.setSize(width, height);

        // A lone child is also aligned along the axis by its final size, which replaces the
        // starting offset: 100 wide in an inner width of 300, it is centred at x = 100.
        if (!row || n == 1) {
            if (xAlignment == XAlign_Center)
                x = (innerWidth - width) / 2;
            else if (xAlignment == XAlign_Right)
                x = innerWidth - width - pad;
        }
        if (row || n == 1) {
            if (yAlignment == YAlign_Center)
                y = (innerHeight - height) / 2;
            else if (yAlignment == YAlign_Bottom)
                y = innerHeight - height - pad;
        }
        // Only the position handed to the child is limited; x and y themselves run on in 64 bits
        // for the children after it.
        int64_t placedX = limitToInt32Range(x), placedY = limitToInt32Range(y);
        if (placedX != child.x() || placedY != child.y()) child.setPosition(placedX, placedY);

        if (row) {
            x += width + gap;
            // Spread widens the gaps evenly: 90 free pixels among four children add 30 to each of
            // the three gaps. More than one visible child is required, which also keeps the
            // divisor from being zero.
            if (xAlignment == XAlign_Spread && expandWidthCount == 0 && n > 1) x += dynamicWidth / (n - 1);
        } else {
            y += height + gap;
            if (yAlignment == YAlign_Spread && expandHeightCount == 0 && n > 1) y += dynamicHeight / (n - 1);
        }
    }
}

}  // namespace orvo

// How a container sizes itself around its children and its frame, and
// sizes its inner area (the scrollable content) to them.
#include "container.h"

#include <algorithm>
#include <optional>

#include "app.h"
#include "frame.h"
#include "value_range.h"

namespace orvo {

namespace {

// A scroll viewport's sizes (scaled to the DPI): room for a little content
// at the least, and a modest size when nothing says otherwise.
constexpr int64_t viewportMinimumContent = 20;
constexpr int64_t viewportNaturalSize = 100;

// The largest value over the visible children; 0 without visible children.
template <class Measure>
int64_t largestOverVisible(const std::vector<std::shared_ptr<Control>>& children, Measure measure) {
    std::optional<int64_t> largest;
    for (const auto& child : children) {
        if (!child->visible()) continue;
        int64_t value = measure(*child);
        if (!largest || value > *largest) largest = value;
    }
    return largest.value_or(0);
}

bool anyVisibleExpands(const std::vector<std::shared_ptr<Control>>& children, bool horizontal) {
    return std::any_of(children.begin(), children.end(), [&](const auto& child) {
        if (!child->visible()) return false;
        return horizontal ? child->widthMode() == WidthMode_Expand : child->heightMode() == HeightMode_Expand;
    });
}

}  // namespace

void Container::updateInnerSize(int64_t pInnerWidth, int64_t pInnerHeight) {
    // The client area depends on which scroll bars show, and that depends on
    // the container's size and the content's minimum alone (the client area
    // never exceeds the container). So the bars are settled with the minimum
    // first: bars left from an earlier size or content would narrow the inner
    // area for good once they went away. Both sizes are stored before the one
    // update, which the setters below then bring to the final sizes.
    pInnerWidth = limitToInt32Range(pInnerWidth);
    pInnerHeight = limitToInt32Range(pInnerHeight);
    fScrollableWidth = pInnerWidth;
    fScrollableHeight = pInnerHeight;
    peer().showScrollBars();
    Spacing p = getPadding();
    int64_t clientWidth = visibleWidth() - p.left - p.right;
    int64_t clientHeight = visibleHeight() - p.top - p.bottom;
    int64_t innerWidth = std::max(clientWidth, pInnerWidth);
    int64_t innerHeight = std::max(clientHeight, pInnerHeight);
    scrollableWidth(innerWidth);
    scrollableHeight(innerHeight);
    setInnerSize(innerWidth, innerHeight);
}

int64_t Container::viewportMinimum(bool horizontal) {
    Spacing p = getPadding();
    int64_t around = horizontal ? p.left + p.right + xScrollbarSpace() : p.top + p.bottom + yScrollbarSpace();
    return std::max(around + scaleToDpi(viewportMinimumContent), horizontal ? fMinWidth : fMinHeight);
}

int64_t Container::viewportNatural(bool horizontal) {
    int64_t natural = std::max(viewportMinimum(horizontal), scaleToDpi(viewportNaturalSize));
    if (horizontal && fFrame && fFrame->visible()) natural = std::max(natural, fFrame->naturalWidth());
    return natural;
}

int64_t Container::minWidth() {
    if (scrollViewport()) return viewportMinimum(true);
    Spacing p = getPadding();
    int64_t m = largestOverVisible(fChildControls, [](Control& child) { return child.x() + child.minWidth(); });
    return std::max(m + p.left + p.right + xScrollbarSpace(), fMinWidth);
}

int64_t Container::minHeight() {
    if (scrollViewport()) return viewportMinimum(false);
    Spacing p = getPadding();
    int64_t m = largestOverVisible(fChildControls, [](Control& child) { return child.y() + child.minHeight(); });
    return std::max(m + p.top + p.bottom + yScrollbarSpace(), fMinHeight);
}

int64_t Container::naturalWidth() {
    if (widthMode() == WidthMode_Static) return width();
    if (widthMode() == WidthMode_Expand) return -1;
    if (scrollViewport()) return viewportNatural(true);
    if (anyVisibleExpands(fChildControls, true)) return -1;
    Spacing p = getPadding();
    int64_t n = largestOverVisible(fChildControls, [](Control& child) { return child.x() + child.wantedWidth(); });
    int64_t result = n + p.left + p.right + xScrollbarSpace();
    if (fFrame && fFrame->visible()) result = std::max(result, fFrame->naturalWidth());
    return result;
}

int64_t Container::naturalHeight() {
    if (heightMode() == HeightMode_Static) return height();
    if (heightMode() == HeightMode_Expand) return -1;
    if (scrollViewport()) return viewportNatural(false);
    if (anyVisibleExpands(fChildControls, false)) return -1;
    Spacing p = getPadding();
    int64_t n = largestOverVisible(fChildControls, [](Control& child) { return child.y() + child.wantedHeight(); });
    return n + p.top + p.bottom + yScrollbarSpace();
}

void Container::realignChildControls() {
    // The plain container leaves its children where they are; only the
    // inner area follows them.
    Spacing p = getPadding();
    int64_t w = wantedWidth();
    if (w == -1) w = width();
    int64_t h = wantedHeight();
    if (h == -1) h = height();
    updateInnerSize(w - p.left - p.right - xScrollbarSpace(), h - p.top - p.bottom - yScrollbarSpace());
}

void Container::setSize(int64_t width, int64_t height) {
    Control::setSize(width, height);
    if (fFrame) fFrame->setSize(width, height);
}

}  // namespace orvo

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "native_container.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "list_box.h"
#include "native_window_test.h"
#include "spin_box.h"
#include "status_bar.h"
#include "tab_view.h"
#include "text_area.h"
#include "text_box.h"
#include "system_functions.h"
#include "system_intercept.h"
#include "text_conversion.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;
using test::windowRect;


using test::newPlainContainer;

std::shared_ptr<Control> newChild(int64_t width, int64_t height) {
    auto child = newControl();
    child->width(width);
    child->height(height);
    return child;
}

// A frame whose padding is given, on a plain control window.
class FixedFrame : public Frame {
public:
    explicit FixedFrame(Spacing padding) : fFixedPadding(padding) {}
    Spacing getPadding() override { return fFixedPadding; }
    Spacing fFixedPadding;
};

// make_shared bypasses the factory functions, so attaching the peer and calling init fall to this
// helper, in that order.
std::shared_ptr<FixedFrame> newFixedFrame(Spacing padding) {
    auto frame = std::make_shared<FixedFrame>(padding);
    pAttachSelfDrawnPeer(*frame);
    frame->init();
    return frame;
}

// Collects the index stored in each child, not its position in the list, so a stale or skipped
// number shows up.
std::vector<int64_t> indexesOf(const std::vector<std::shared_ptr<Control>>& children) {
    std::vector<int64_t> indexes;
    for (const auto& child : children) indexes.push_back(child->fIndex);
    return indexes;
}

using ContainerTest = test::NativeWindowTest;

TEST_F(ContainerTest, ANewContainerHasThreeNestedWindowsCarryingIt) {
    // The two arrays run in parallel: parents[i] is the expected parent of windows[i], from the
    // outer window through the scroll window to the inner one. Until the container is added
    // somewhere, its outer window hangs under pDefaultParentWindow.
    auto container = newPlainContainer();
    const HWND windows[] = {test::handleOf(container), test::windowsOf(container).fScrollWndHandle, test::windowsOf(container).fInnerHandle};
    const HWND parents[] = {pDefaultParentWindow, test::handleOf(container), test::windowsOf(container).fScrollWndHandle};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        wchar_t className[8]{};
        GetClassNameW(windows[i], className, 8);
        EXPECT_STREQ(className, L"2");
        EXPECT_EQ(GetParent(windows[i]), parents[i]);
        EXPECT_TRUE(GetWindowLongW(windows[i], GWL_STYLE) & WS_CHILD);
        // The outer window is hidden until a layout places it; the two
        // inside it are always shown.
        EXPECT_EQ((GetWindowLongW(windows[i], GWL_STYLE) & WS_VISIBLE) != 0, i > 0);
        // Without this style on each level, the system's Tab navigation would not descend through
        // the nested windows to the children.
        EXPECT_EQ(GetWindowLongW(windows[i], GWL_EXSTYLE) & WS_EX_CONTROLPARENT, WS_EX_CONTROLPARENT);
        EXPECT_EQ(&test::attachedPeerOf(windows[i])->control(), container.get());
    }
    EXPECT_EQ(container->widthMode(), WidthMode_Auto);
    EXPECT_EQ(container->heightMode(), HeightMode_Auto);
    EXPECT_TRUE(container->childControls().empty());
}

TEST_F(ContainerTest, AddingAndRemovingKeepTheIndexesInOrder) {
    auto container = newPlainContainer();
    auto first = newChild(10, 10);
    auto second = newChild(10, 10);
    auto third = newChild(10, 10);
    for (const auto& child : {first, second, third}) container->add(child);
    EXPECT_EQ(indexesOf(container->childControls()), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(first->parentControl(), container);
    // The children join the container's windows as they are made.
    HWND inner = test::windowsOf(container).fInnerHandle;
    EXPECT_EQ(GetParent(test::handleOf(second)), inner);

    // Taking out the middle child moves the third from index 2 to 1, while the removed one keeps
    // its 1. So fIndex means something only together with a parentControl that is not null.
    container->remove(second);
    auto children = container->childControls();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], first);
    EXPECT_EQ(children[1], third);
    EXPECT_EQ(first->fIndex, 0);
    EXPECT_EQ(third->fIndex, 1);
    EXPECT_EQ(second->parentControl(), nullptr);
    EXPECT_EQ(second->fIndex, 1);  // the old index stays
    // Without a container its window returns to the default parent rather than being destroyed,
    // which lets it be added elsewhere below.
    EXPECT_EQ(GetParent(test::handleOf(second)), pDefaultParentWindow);

    // The list handed out is a copy.
    children.clear();
    EXPECT_EQ(container->childControls().size(), 2u);

    auto other = newPlainContainer();
    HWND otherInner = test::windowsOf(other).fInnerHandle;
    other->add(second);
    EXPECT_EQ(second->parentControl(), other);
    EXPECT_EQ(second->fIndex, 0);
    EXPECT_EQ(GetParent(test::handleOf(second)), otherInner);
}

TEST_F(ContainerTest, MembershipErrorsLeaveBothContainersUnchanged) {
    auto first = newPlainContainer();
    auto second = newPlainContainer();
    auto child = newChild(10, 10);
    auto stranger = newChild(10, 10);
    first->add(child);
    // Gives the second container a child of its own, so that a wrongly accepted add or remove
    // would change its count from 1.
    second->add(newChild(10, 10));

    // Membership is exclusive even for the container that already holds the child: adding it again
    // is refused with the same message, so a control cannot appear twice in one list.
    EXPECT_EQ(errorOf([&] { second->add(child); }), "Control can be added only to one container.");
    EXPECT_EQ(errorOf([&] { first->add(child); }), "Control can be added only to one container.");
    const std::string notMember = "control can not be removed because it is not member of the container";
    EXPECT_EQ(errorOf([&] { second->remove(child); }), notMember);
    EXPECT_EQ(errorOf([&] { second->remove(stranger); }), notMember);
    EXPECT_EQ(errorOf([&] { second->add(nullptr); }), "No control to add.");
    EXPECT_EQ(errorOf([&] { second->remove(nullptr); }), notMember);

    EXPECT_EQ(first->childControls(), (std::vector<std::shared_ptr<Control>>{child}));
    EXPECT_EQ(second->childControls().size(), 1u);
    EXPECT_EQ(child->parentControl(), first);
    EXPECT_EQ(child->fIndex, 0);
    HWND inner = test::windowsOf(first).fInnerHandle;
    EXPECT_EQ(GetParent(test::handleOf(child)), inner);
    EXPECT_EQ(stranger->parentControl(), nullptr);
    EXPECT_EQ(GetParent(test::handleOf(stranger)), pDefaultParentWindow);
}

TEST_F(ContainerTest, AContainerCannotHoldItselfOrAnAncestor) {
    auto outer = newPlainContainer();
    auto inner = newPlainContainer();
    outer->add(inner);
    const std::string expected = "A container cannot be added to itself or to a container inside it.";
    EXPECT_EQ(errorOf([&] { outer->add(outer); }), expected);
    // The outer container already holds the inner one, so this would close a ring in which each is
    // the other's parent, and a walk up the parents would not end.
    EXPECT_EQ(errorOf([&] { inner->add(outer); }), expected);
    EXPECT_TRUE(inner->childControls().empty());
    EXPECT_EQ(outer->parentControl(), nullptr);
}

TEST_F(ContainerTest, AFrameBelongsToOneContainer) {
    auto first = newPlainContainer();
    auto second = newPlainContainer();
    auto frame = newFrame("Title");
    first->tag = "the first container";
    first->frame(frame);
    EXPECT_EQ(first->frame(), frame);
    EXPECT_EQ(frame->parentControl(), first);
    EXPECT_EQ(first->tag, "the first container") << "a frame leaves the container's tag alone";
    EXPECT_EQ(frame->tag, "Title");
    EXPECT_TRUE(first->childControls().empty());  // a frame is not a child

    const std::string expected = "Frame can be assigned only to one container.";
    // Given again to its own container, it stays, and nothing is raised.
    EXPECT_EQ(errorOf([&] { first->frame(frame); }), "no error");
    EXPECT_EQ(frame->parentControl(), first);
    EXPECT_EQ(errorOf([&] { second->frame(frame); }), expected);
    EXPECT_EQ(second->frame(), nullptr);
    EXPECT_EQ(first->frame(), frame);
    EXPECT_EQ(GetParent(test::handleOf(frame)), test::handleOf(first));

    // A frame taken off is free again, and its window leaves the container.
    first->frame(nullptr);
    EXPECT_EQ(first->frame(), nullptr);
    EXPECT_EQ(frame->parentControl(), nullptr);
    EXPECT_EQ(GetParent(test::handleOf(frame)), pDefaultParentWindow);
    second->frame(frame);
    EXPECT_EQ(second->frame(), frame);
    EXPECT_EQ(GetParent(test::handleOf(frame)), test::handleOf(second));
}

TEST_F(ContainerTest, ThePlainContainerSizesItselfAfterItsVisibleChildren) {
    auto container = newPlainContainer();
    // Large enough for no scroll bar, and sized by nothing while Auto.
    container->width(500);
    container->height(500);
    container->widthMode(WidthMode_Auto);
    container->heightMode(HeightMode_Auto);
    auto left = newChild(40, 20);
    auto right = newChild(30, 20);
    auto hidden = newChild(90, 90);
    // Its right edge would reach 200 + 90 = 290 and its bottom 90, so counting it would show in
    // the sizes below.
    hidden->hide();
    for (const auto& child : {left, right, hidden}) container->add(child);
    right->x(50);
    hidden->x(200);
    // The farthest right edge of a visible child: max(0 + 40, 50 + 30) = 80. The height is
    // likewise 20, as both children sit at y 0.
    EXPECT_EQ(container->naturalWidth(), 80);
    EXPECT_EQ(container->naturalHeight(), 20);

    right->minWidth(35);
    // The same reach, with the child's minimum in place of its width: 50 + 35 = 85. The explicit
    // minimum of 100 set next is larger and is what the getter then returns.
    EXPECT_EQ(container->minWidth(), 50 + 35);
    container->minWidth(100);
    EXPECT_EQ(container->minWidth(), 100);

    right->widthMode(WidthMode_Expand);
    // -1 tells that there is no natural width while a visible child is set to expand. The height
    // does not depend on that child's width mode and stays 20.
    EXPECT_EQ(container->naturalWidth(), -1);
    EXPECT_EQ(container->naturalHeight(), 20);

    container->width(66);
    EXPECT_EQ(container->naturalWidth(), 66);
}

TEST_F(ContainerTest, MovingAChildPlacesItAndTheNaturalSizeFollows) {
    auto window = makeWindow();
    auto container = newPlainContainer();
    window->add(container);
    auto child = newChild(30, 20);
    container->add(child);
    window->show();
    ASSERT_EQ(container->width(), 30);  // an Auto content control takes its natural width

    child->x(70);
    child->y(12);
    EXPECT_EQ(child->x(), 70);
    EXPECT_EQ(child->y(), 12);
    RECT native = windowRect(test::handleOf(child));
    EXPECT_EQ(native.left, 70);
    EXPECT_EQ(native.top, 12);
    // The child's far edges are 70 + 30 = 100 across and 12 + 20 = 32 down.
    EXPECT_EQ(container->naturalWidth(), 100);
    // The relayout the move triggered sized the container after its content.
    EXPECT_EQ(container->width(), 100);
    EXPECT_EQ(container->height(), 32);
}

TEST_F(ContainerTest, TheInnerAreaIsAtLeastTheClientAreaInsideTheFrame) {
    auto container = newPlainContainer();
    container->width(200);
    container->height(100);
    container->frame(newFixedFrame(Spacing{4, 4, 24, 4}));
    // The request of 100 by 50 is smaller than the room inside the frame, 200 - 4 - 4 = 192 wide
    // and 100 - 24 - 4 = 72 high (the third value of Spacing is the top), so the room wins. The
    // later call asks for 300, more than 192, and gets it.
    container->updateInnerSize(100, 50);
    EXPECT_EQ(container->scrollableWidth(), 192);
    EXPECT_EQ(container->scrollableHeight(), 72);
    RECT inner = windowRect(test::windowsOf(container).fInnerHandle);
    EXPECT_EQ(inner.right - inner.left, 192);
    EXPECT_EQ(inner.bottom - inner.top, 72);
    container->updateInnerSize(300, 50);
    EXPECT_EQ(container->scrollableWidth(), 300);
}

TEST_F(ContainerTest, AFramePushesTheScrollWindowInsideItsPadding) {
    auto window = makeWindow();
    auto container = newLayoutContainer(Layout_Vertical);
    container->width(200);
    container->height(120);
    window->add(container);
    window->show();
    RECT scroll = windowRect(test::windowsOf(container).fScrollWndHandle);
    EXPECT_EQ(scroll.left, 0);
    EXPECT_EQ(scroll.top, 0);
    EXPECT_EQ(scroll.right, 200);
    EXPECT_EQ(scroll.bottom, 120);

    auto frame = newFrame("Settings");
    container->frame(frame);
    // The title's height, measured here in the frame's own font.
    HDC dc = GetDC(test::handleOf(frame));
    // A device context from GetDC starts with a default font, so the frame's own has to be
    // selected before measuring, or the expected height would be another font's.
    SelectObject(dc, test::peerOf(frame).fFont.get());
    SIZE letter{};
    GetTextExtentPoint32W(dc, L"a", 1, &letter);
    ReleaseDC(test::handleOf(frame), dc);
    const int64_t margin = scaleToDpi(int64_t{4});
    // With a letter 16 high the top padding is 18; the other sides get 4 pixels scaled to the
    // display.
    const int64_t top = letter.cy + 2;
    EXPECT_EQ(container->getPadding(), (Spacing{margin, margin, top, margin}));

    // Each edge of the scroll window moves in by the padding of its side: with a margin of 4 the
    // right edge goes from 200 to 196 and the bottom from 120 to 116. The frame's own window still
    // covers the full 200 by 120.
    scroll = windowRect(test::windowsOf(container).fScrollWndHandle);
    EXPECT_EQ(scroll.left, margin);
    EXPECT_EQ(scroll.top, top);
    EXPECT_EQ(scroll.right, 200 - margin);
    EXPECT_EQ(scroll.bottom, 120 - margin);
    RECT frameRect = windowRect(test::handleOf(frame));
    EXPECT_EQ(GetParent(test::handleOf(frame)), test::handleOf(container));
    EXPECT_EQ(frameRect.left, 0);
    EXPECT_EQ(frameRect.top, 0);
    EXPECT_EQ(frameRect.right, 200);
    EXPECT_EQ(frameRect.bottom, 120);
    // The low four bits of a button's style hold its type, so they are compared as one value, not
    // tested bit by bit.
    EXPECT_EQ(GetWindowLongW(test::handleOf(frame), GWL_STYLE) & 0xF, BS_GROUPBOX);
    wchar_t title[16]{};
    GetWindowTextW(test::handleOf(frame), title, 16);
    EXPECT_STREQ(title, L"Settings");

    // The frame follows the container's size; the scroll window lies above it.
    container->setSize(260, 150);
    frameRect = windowRect(test::handleOf(frame));
    EXPECT_EQ(frameRect.right, 260);
    EXPECT_EQ(frameRect.bottom, 150);
    EXPECT_EQ(windowRect(test::windowsOf(container).fScrollWndHandle).right, 260 - margin);
    // GW_HWNDNEXT gives the sibling just below in the stacking order. The two windows overlap, so
    // a frame on top would lie over the content.
    EXPECT_EQ(GetWindow(test::windowsOf(container).fScrollWndHandle, GW_HWNDNEXT), test::handleOf(frame));

    // A hidden frame takes no room.
    frame->hide();
    EXPECT_EQ(container->getPadding(), Spacing{});
    EXPECT_EQ(errorOf([&] { frame->onDraw([](DrawEvent&) {}); }), "Frame does not allow onDraw.");
}

// Disposing a container's frame leaves the container's children as they
// were (it used to take the first child out, and to be undefined for an
// empty container): the container goes on without a frame, laid out again,
// resizes, and takes another frame. Removing the frame as a child raises.
TEST_F(ContainerTest, DisposingAFrameLeavesTheContainerWithoutOne) {
    for (int childCount : {2, 0}) {
        SCOPED_TRACE(childCount);
        auto window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        std::vector<std::shared_ptr<Control>> children;
        for (int i = 0; i < childCount; ++i) {
            children.push_back(newChild(60, 30));
            column->add(children.back());
        }
        auto frame = newFrame("Settings");
        column->frame(frame);
        window->add(column);
        window->show();
        // The frame is not in the child list, so removing it as a child fails, and the equality
        // below shows that no child went in its place.
        EXPECT_FALSE(errorOf([&] { column->remove(frame); }).empty());
        EXPECT_EQ(column->childControls(), children);

        frame->dispose();
        EXPECT_EQ(column->childControls(), children);
        EXPECT_EQ(column->frame(), nullptr);
        EXPECT_EQ(column->getPadding(), Spacing{});
        EXPECT_EQ(windowRect(test::windowsOf(column).fScrollWndHandle).top, 0) << "the content takes the frame's room";
        // Resizes with the frame gone, so that a leftover reference to the disposed frame would be
        // met here.
        window->width(window->width() + 40);
        column->frame(newFrame("Another"));
        EXPECT_GT(column->getPadding().top, 0);
    }
}

// A frame's font sets the height of its title, and so the room the
// container keeps free above its content: a new font lays the content out
// again below the title, natively too.
TEST_F(ContainerTest, AFrameFontChangeLaysTheContentOutBelowTheTitle) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    auto frame = newFrame("Settings");
    column->frame(frame);
    auto child = newChild(60, 30);
    column->add(child);
    window->add(column);
    window->show();
    // First 40 and then 12, so that the title grows and then shrinks and the layout has to follow
    // both ways.
    for (double size : {40.0, 12.0}) {
        SCOPED_TRACE(size);
        const int64_t topBefore = column->getPadding().top;
        frame->fontSize(size);
        // Lets the pending layout pass run, so the native rectangle read below is the new one.
        app.processEvents();
        const int64_t top = column->getPadding().top;
        EXPECT_NE(top, topBefore) << "the title's height follows the font";
        EXPECT_EQ(windowRect(test::windowsOf(column).fScrollWndHandle).top, top) << "the content begins below the title";
        EXPECT_EQ(column->height(), column->naturalHeight()) << "the column grew or shrank with its frame";
    }
}

TEST_F(ContainerTest, AFrameTitleIsItsTagAndNeedsNoRelayout) {
    auto container = newLayoutContainer(Layout_Vertical);
    auto frame = newFrame("One");
    EXPECT_EQ(frame->tag, "One");
    container->frame(frame);
    frame->width(10);  // not laid out by the container
    // Setting the text replaces the tag too, so something else stored in a frame's tag is lost
    // with a new title.
    frame->text("A much longer title");
    EXPECT_EQ(frame->text(), "A much longer title");
    EXPECT_EQ(frame->tag, "A much longer title");
    EXPECT_EQ(frame->naturalWidth(), frame->getTextLineWidth("A much longer title") + 10);
    // The container's natural width makes room for the title.
    EXPECT_GE(container->naturalWidth(), frame->naturalWidth());
}

// A shown window whose content is a container too small for its child.
class ScrolledContainer : public ContainerTest {
protected:
    void SetUp() override {
        window = makeWindow();
        container = newLayoutContainer(Layout_Vertical);
        // Without padding the child sits at the container's origin, which keeps the tests' numbers
        // plain. Its 300 of content in a height of 100 turns vertical scrolling on.
        container->padding(0);
        child = newChild(60, 300);
        container->add(child);
        container->width(120);
        container->height(100);
        window->add(container);
        window->show();
        // IsWindowVisible is true only once the window and its ancestors are shown, so the tests
        // start with the whole chain on the screen.
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::windowsOf(container).fInnerHandle) != FALSE; }));
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> container;
    std::shared_ptr<Control> child;
};

TEST_F(ScrolledContainer, ScrollingMovesTheInnerWindowNotTheChildren) {
    ASSERT_TRUE(container->fYScrollEnabled);
    // One line is 15 pixels: the inner window moves up to -15, while the child keeps its place
    // inside it both in the model and natively. Scrolling therefore leaves the children's
    // coordinates alone.
    SendMessageW(test::windowsOf(container).fScrollWndHandle, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(container->yScrollPos(), 15);
    RECT inner = windowRect(test::windowsOf(container).fInnerHandle);
    EXPECT_EQ(inner.top, -15);
    EXPECT_EQ(inner.left, 0);
    EXPECT_EQ(child->y(), 0);
    EXPECT_EQ(windowRect(test::handleOf(child)).top, 0);
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    // Asks for the position alone, to check that the scroll bar agrees with the container's own
    // yScrollPos.
    info.fMask = SIF_POS;
    GetScrollInfo(test::windowsOf(container).fScrollWndHandle, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 15);

    SendMessageW(test::windowsOf(container).fScrollWndHandle, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(windowRect(test::windowsOf(container).fInnerHandle).top, 0);
}

// Sends a real left click at a point of a window's client area.
void clickAt(HWND window, POINT point) {
    ClientToScreen(window, &point);
    // The button events below carry no coordinates, so the click lands wherever the pointer is; it
    // has to be moved first.
    SetCursorPos(point.x, point.y);
    INPUT inputs[2]{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // SendInput queues the events and returns, so the caller has to pump messages before looking
    // at results.
    SendInput(2, inputs, sizeof(INPUT));
}

TEST_F(ScrolledContainer, AClickOnTheEmptyAreaIsTheContainersInContentCoordinates) {
    // One list for the three handlers, so the order down, up, click is checked as well as the
    // coordinates.
    std::vector<std::string> events;
    container->onMouseButtonDown([&](MouseEvent& event) {
        events.push_back("down " + std::to_string(event.x) + "," + std::to_string(event.y));
    });
    container->onMouseButtonUp([&](MouseEvent& event) {
        events.push_back("up " + std::to_string(event.x) + "," + std::to_string(event.y));
    });
    container->onClick([&](ClickEvent& event) {
        EXPECT_EQ(event.control, container);
        events.push_back("click");
    });
    container->yScrollPos(40);
    ASSERT_EQ(windowRect(test::windowsOf(container).fInnerHandle).top, -40);

    // 90,80 of the visible area, right of the child, is 90,120 of the content:
    // further down than the container is high.
    clickAt(test::handleOf(container), POINT{90, 80});
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"down 90,120", "up 90,120", "click"}));
}

TEST_F(ScrolledContainer, ARemovedChildLeavesTheScreenAndShowsInItsNewContainer) {
    ASSERT_TRUE(IsWindowVisible(test::handleOf(child)));
    container->remove(child);
    EXPECT_FALSE(IsWindowVisible(test::handleOf(child)));
    // visible() is the control's own setting and stays true; the native window is hidden because
    // the child has no container to show it in. That difference lets it appear by itself once it
    // has a place again.
    EXPECT_TRUE(child->visible());

    auto other = newLayoutContainer(Layout_Horizontal);
    auto column = newLayoutContainer(Layout_Vertical);
    column->add(other);
    other->add(child);
    // Replaces the window's content, which takes the old container off the screen; the child shows
    // up two levels down without a call to show().
    window->control(column);
    column->width(200);
    EXPECT_TRUE(IsWindowVisible(test::handleOf(child)));
    EXPECT_FALSE(IsWindowVisible(test::handleOf(container)));
}

// The wheel scrolls what is under the pointer: the innermost scrollable
// container that can still move that way, then its ancestors.
class MouseWheel : public ContainerTest {
protected:
    void SetUp() override {
        window = makeWindow();
        outer = newLayoutContainer(Layout_Vertical);
        outer->padding(0);
        inner = newLayoutContainer(Layout_Vertical);
        inner->padding(0);
        // 300 by 400 inside 200 by 100 makes the inner container scroll both ways. The outer one
        // holds at least 100 + 600 = 700 in a height of 300, so it scrolls vertically too.
        inner->add(newChild(300, 400));
        inner->width(200);
        inner->height(100);
        outer->add(inner);
        outer->add(newChild(60, 600));
        outer->width(320);
        outer->height(300);
        window->add(outer);
        window->show();
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::windowsOf(inner).fInnerHandle) != FALSE; }));
        ASSERT_TRUE(inner->fXScrollEnabled && inner->fYScrollEnabled && outer->fYScrollEnabled);
        // The lines per notch are a user setting, so the expected step is computed from it: 3
        // lines of 15 pixels make 45.
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        step = static_cast<int64_t>(lines) * 15;
    }

    // Turns the wheel by notches (positive: away from the user) with the
    // pointer over the middle of what the control shows; the message goes
    // to the window with the focus, here the top-level window.
    void turn(Container& over, int notches, WORD keys = 0, UINT message = WM_MOUSEWHEEL) {
        RECT shown{};
        GetWindowRect(test::windowsOf(over).fScrollWndHandle, &shown);
        LPARAM point = MAKELPARAM((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
        // A wheel message carries the keys in the low word and a signed distance in the high word.
        // The cast keeps the sign bits: one notch towards the user is -120, or 0xFF88. The point
        // is in screen coordinates, as GetWindowRect gives them.
        SendMessageW(test::handleOf(window), message, MAKEWPARAM(keys, static_cast<WORD>(notches * WHEEL_DELTA)), point);
    }

    // The last scroll position: the content less the part that shows. The horizontal scroll bar
    // takes room from that part, so its thickness is added. With a bar of 17 and content of 400
    // that is 400 + 17 - 100 = 317.
    int64_t innerEnd() { return inner->scrollableHeight() + fScrollbarSize - inner->height(); }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> outer;
    std::shared_ptr<LayoutContainer> inner;
    UINT lines = 3;
    int64_t step = 45;
};

TEST_F(MouseWheel, ScrollsTheContainerUnderThePointerThenItsParentAtItsEnd) {
    turn(*inner, -1);
    EXPECT_EQ(inner->yScrollPos(), step);
    EXPECT_EQ(outer->yScrollPos(), 0);
    EXPECT_EQ(windowRect(test::windowsOf(inner).fInnerHandle).top, -step) << "the content moved";

    // The limit of 50 keeps the test from hanging if a notch moves nothing. With steps of 45 and
    // an end at 317, seven notches reach 315 and the eighth is cut short, so the equality below
    // also checks that the last step stops exactly at the end.
    for (int notch = 0; notch < 50 && inner->yScrollPos() < innerEnd(); ++notch) turn(*inner, -1);
    ASSERT_EQ(inner->yScrollPos(), innerEnd());
    EXPECT_EQ(outer->yScrollPos(), 0);
    // Nothing is left to move in the inner container, so this notch goes whole to the outer one.
    turn(*inner, -1);
    EXPECT_EQ(inner->yScrollPos(), innerEnd());
    EXPECT_EQ(outer->yScrollPos(), step) << "the inner container is at its end";

    // Back up: the innermost that can move goes first.
    turn(*inner, 1);
    EXPECT_EQ(inner->yScrollPos(), innerEnd() - step);
    EXPECT_EQ(outer->yScrollPos(), step);
}

TEST_F(MouseWheel, OverTheParentsOwnAreaTheParentScrolls) {
    turn(*outer, -1);  // the middle of the outer column is below the inner one
    EXPECT_EQ(outer->yScrollPos(), step);
    EXPECT_EQ(inner->yScrollPos(), 0);
}

TEST_F(MouseWheel, AtTheStartTurningItAwayMovesNothing) {
    turn(*inner, 1);
    EXPECT_EQ(inner->yScrollPos(), 0);
    EXPECT_EQ(outer->yScrollPos(), 0);
}

TEST_F(MouseWheel, ShiftOrTiltingScrollsSideways) {
    // The signs differ: with Shift, a turn towards the user scrolls right, while for the tilt
    // message a positive distance is right. Two steps of 45 fit into the 300 - 200 = 100 or more
    // by which the content overhangs.
    turn(*inner, -1, MK_SHIFT);
    EXPECT_EQ(inner->xScrollPos(), step);
    EXPECT_EQ(inner->yScrollPos(), 0);
    turn(*inner, 1, 0, WM_MOUSEHWHEEL);  // tilted right
    EXPECT_EQ(inner->xScrollPos(), 2 * step);
    turn(*inner, -1, 0, WM_MOUSEHWHEEL);
    EXPECT_EQ(inner->xScrollPos(), step);
    EXPECT_EQ(inner->yScrollPos(), 0);
}

TEST_F(MouseWheel, ATextAreaUnderThePointerScrollsItself) {
    std::string text;
    for (int line = 0; line < 100; ++line) text += "line " + std::to_string(line) + "\r\n";
    auto area = newTextArea(text);
    area->width(150);
    area->height(80);
    // Swaps the tall child for the text area followed by another tall child, so the inner
    // container could still scroll. Its position staying 0 then shows that the text area took the
    // wheel.
    inner->remove(inner->childControls()[0]);
    inner->add(area);
    inner->add(newChild(300, 400));
    app.processEvents();
    ASSERT_TRUE(inner->fYScrollEnabled);
    RECT shown{};
    GetWindowRect(test::handleOf(area), &shown);
    LPARAM point = MAKELPARAM((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    // Sent to the top-level window as turn does; turn itself takes a container, which a text area
    // is not.
    SendMessageW(test::handleOf(window), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), point);
    EXPECT_GT(SendMessageW(test::handleOf(area), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(inner->yScrollPos(), 0);
    EXPECT_EQ(outer->yScrollPos(), 0);
}

TEST_F(ContainerTest, TheBackgroundColourFillsTheWholeContainer) {
    auto window = makeWindow();
    auto container = newLayoutContainer(Layout_Vertical);
    container->width(120);
    container->height(90);
    container->frame(newFrame("F"));
    container->backgroundColor(rgb(10, 200, 30));
    window->add(container);
    window->show();
    const COLORREF expected = RGB(10, 200, 30);
    // Inside the inner window, and in the padding outside the frame's border.
    auto pixelAt = [&](int x, int y) {
        POINT point{x, y};
        ClientToScreen(test::handleOf(container), &point);
        HDC screen = GetDC(nullptr);
        COLORREF colour = GetPixel(screen, point.x, point.y);
        ReleaseDC(nullptr, screen);
        return colour;
    };
    // Painting happens in later messages, so the check is repeated while messages are pumped.
    EXPECT_TRUE(pumpUntil([&] { return pixelAt(60, 50) == expected && pixelAt(1, 1) == expected; }))
        << std::hex << pixelAt(60, 50) << " " << pixelAt(1, 1);

    container->backgroundColor(rgb(200, 20, 90));
    EXPECT_TRUE(pumpUntil([&] { return pixelAt(60, 50) == RGB(200, 20, 90); })) << std::hex << pixelAt(60, 50);
}

TEST_F(ContainerTest, DisposingAContainerTakesItsChildrensWindowsAlong) {
    auto container = newLayoutContainer(Layout_Vertical);
    auto child = newChild(20, 20);
    container->add(child);
    // Both handles are taken now, because afterwards the objects no longer give them out.
    HWND inner = test::windowsOf(container).fInnerHandle;
    HWND childWindow = test::handleOf(child);
    ASSERT_EQ(GetParent(childWindow), inner);
    container->dispose();
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_FALSE(IsWindow(inner));
    // The child knows its window is gone, so nothing uses or destroys it again.
    EXPECT_EQ(test::handleOf(child), nullptr);
}

TEST_F(ContainerTest, AContainerDroppedWithoutDisposeTakesItsWindowsAlong) {
    HWND outer = nullptr;
    HWND inner = nullptr;
    HWND frameWindow = nullptr;
    auto child = newChild(20, 20);
    {
        // This block holds the references to the container and its frame, so leaving it ends both
        // without a dispose; the child is also held outside and lives on.
        auto container = newLayoutContainer(Layout_Vertical);
        auto frame = newFrame("F");
        container->frame(frame);
        container->add(child);
        outer = test::handleOf(container);
        inner = test::windowsOf(container).fInnerHandle;
        frameWindow = test::handleOf(frame);
    }
    EXPECT_FALSE(IsWindow(outer));
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_FALSE(IsWindow(frameWindow));
    // The child outlived its container; its window went with the container's.
    EXPECT_EQ(test::handleOf(child), nullptr);
}

// A control whose window went with its container is refused by the next
// one, which stays as it was.
TEST_F(ContainerTest, AControlWhoseWindowWentWithItsContainerIsRefusedCleanly) {
    auto child = newChild(20, 20);
    {
        auto dropped = newLayoutContainer(Layout_Vertical);
        dropped->add(child);
        // Its windows made, as once placed: the child's is inside them.
        test::handleOf(dropped);
    }
    auto next = newLayoutContainer(Layout_Vertical);
    EXPECT_EQ(errorOf([&] { next->add(child); }), "The control has no native window: it was disposed, or went with the container it was in.");
    // The refused child is in neither the list nor under a parent, so nothing half-added is left
    // behind.
    EXPECT_TRUE(next->childControls().empty());
    EXPECT_EQ(child->parentControl(), nullptr);
}

// A control changed, then its window gone with its container's before the
// layout pass that change asked for: the pass leaves it out, and the
// program, which made no call that raised, finds nothing raised later.
TEST_F(ContainerTest, ALayoutPassLeavesOutAControlWhoseWindowWentWithItsContainer) {
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<Control>()> make;
    };
    const Kind kinds[] = {
        {"spin box", [] { return newSpinBox(); }},
        {"tab view",
         [] {
             auto tabs = newTabView();
             tabs->addPage("Page", newLabel("On the page"));
             return tabs;
         }},
        {"text box", [] { return newTextBox("Text"); }},
        {"list box",
         [] {
             auto list = newListBox();
             list->addItems({"One", "Two"});
             return list;
         }},
        {"label", [] { return newLabel("Label"); }},
    };
    // How the container goes: dropped by the program, or disposed with the
    // control then taken out of it.
    const bool disposedThenRemoved[] = {false, true};
    for (const Kind& kind : kinds) {
        for (bool removed : disposedThenRemoved) {
            SCOPED_TRACE(std::string(kind.name) + (removed ? ", removed from the disposed container" : ", dropped"));
            auto window = makeWindow();
            auto column = newLayoutContainer(Layout_Vertical);
            window->add(column);
            auto container = newLayoutContainer(Layout_Vertical);
            column->add(container);
            auto control = kind.make();
            container->add(control);
            window->show();
            app.processEvents();
            HWND controlWindow = test::handleOf(control);
            ASSERT_TRUE(IsWindow(controlWindow));

            // Asks for a pass, which waits for the message loop.
            control->fontSize(control->fontSize() + 6);
            if (removed) {
                container->dispose();
                container->remove(control);
            } else {
                column->remove(container);
                container.reset();
            }
            EXPECT_FALSE(IsWindow(controlWindow));
            EXPECT_EQ(control->parentControl(), nullptr);
            EXPECT_EQ(errorOf([&] { app.processEvents(); }), "no error");

            // The window goes on laying out what it holds.
            auto added = newLabel("Added after");
            column->add(added);
            EXPECT_EQ(errorOf([&] { app.processEvents(); }), "no error");
            EXPECT_EQ(GetParent(test::handleOf(added)), test::windowsOf(column).fInnerHandle);
            EXPECT_TRUE(IsWindowVisible(test::handleOf(added)));
            window->dispose();
        }
    }
}

TEST_F(ContainerTest, ADisposedChildLeavesItsContainerWhichGoesOnWorking) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    auto kept = newChild(20, 20);
    auto disposed = newChild(20, 20);
    // The control to be disposed goes first, so that the other one has to move from index 1 to 0.
    column->add(disposed);
    column->add(kept);
    window->show();
    disposed->dispose();
    EXPECT_EQ(column->childControls(), (std::vector<std::shared_ptr<Control>>{kept}));
    EXPECT_EQ(kept->fIndex, 0);
    EXPECT_EQ(disposed->parentControl(), nullptr);
    auto added = newChild(20, 20);
    EXPECT_EQ(errorOf([&] { column->add(added); }), "no error");
    EXPECT_EQ(GetParent(test::handleOf(added)), test::windowsOf(column).fInnerHandle);
    EXPECT_EQ(errorOf([&] { column->remove(disposed); }),
              "control can not be removed because it is not member of the container");
}

// A control that fails when a layout places it.
class UnplaceableControl : public Control {
public:
    void setPosition(int64_t x, int64_t y) override {
        if (fFail) raiseError("cannot place");
        Control::setPosition(x, y);
    }
    // False at first so that the control can be made and set up; the test turns it on afterwards.
    bool fFail = false;
};

int failingSetParentCalls = 0;

// Has SetParent's signature, so it can be put into sys::SetParent. It sets the last error before
// returning null because the raised message is expected to end with that code: ERROR_ACCESS_DENIED
// is 5.
HWND WINAPI failingSetParent(HWND, HWND) {
    ++failingSetParentCalls;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

// The same for window creation; ERROR_NOT_ENOUGH_MEMORY is 8, the code the test looks for.
HWND WINAPI failingCreateWindowExW(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                                   LPVOID) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

TEST_F(ContainerTest, AFailedAddLeavesTheContainerAsItWas) {
    auto column = newLayoutContainer(Layout_Vertical);
    // Its windows made, as once placed: a child added joins them at once.
    test::handleOf(column);
    auto first = newChild(20, 20);
    column->add(first);
    auto unplaceable = std::make_shared<UnplaceableControl>();
    pAttachSelfDrawnPeer(*unplaceable);
    unplaceable->init();
    unplaceable->fFail = true;
    // The layout runs in the next pass: its failure is the pass's, raised
    // where the pass runs (here, reading a place), and the add stands.
    EXPECT_EQ(errorOf([&] { column->add(unplaceable); }), "no error");
    EXPECT_EQ(errorOf([&] { column->height(); }), "cannot place") << "the layout failed";
    // The child stays a member although it could not be placed: a failed layout does not undo the
    // add.
    EXPECT_EQ(column->childControls(), (std::vector<std::shared_ptr<Control>>{first, unplaceable}));
    // Has to go before the next steps, or later layout passes would fail on it again.
    column->remove(unplaceable);
    EXPECT_EQ(GetParent(test::handleOf(unplaceable)), pDefaultParentWindow);

    auto refused = newChild(20, 20);
    auto realSetParent = sys::SetParent;
    sys::SetParent = failingSetParent;
    std::string error = errorOf([&] { column->add(refused); });
    // Put back at once, before the checks: errorOf hands back the message instead of letting the
    // error out, so this line is reached, and the later calls need the real function.
    sys::SetParent = realSetParent;
    // Exactly one call: the failing function was reached, and the refusal did not try to move the
    // window a second time.
    EXPECT_EQ(failingSetParentCalls, 1);
    EXPECT_TRUE(error.ends_with("(OS Error Code: 5)")) << error;
    EXPECT_EQ(column->childControls(), (std::vector<std::shared_ptr<Control>>{first}));
    EXPECT_EQ(refused->parentControl(), nullptr);
    EXPECT_EQ(errorOf([&] { column->add(refused); }), "no error") << "and can be added later";

    // A label's window is made as it joins: the system refusing to make it
    // refuses the add, and the label waits to be made as before.
    auto label = newLabel("Made later");
    auto realCreateWindowExW = sys::CreateWindowExW;
    sys::CreateWindowExW = failingCreateWindowExW;
    error = errorOf([&] { column->add(label); });
    sys::CreateWindowExW = realCreateWindowExW;
    EXPECT_TRUE(error.ends_with("(OS Error Code: 8)")) << error;
    EXPECT_EQ(column->childControls(), (std::vector<std::shared_ptr<Control>>{first, refused}));
    // The failed attempt used nothing up: the label's window is made now, with the text it was
    // given at the start.
    EXPECT_EQ(errorOf([&] { column->add(label); }), "no error");
    EXPECT_EQ(GetParent(test::handleOf(label)), test::windowsOf(column).fInnerHandle);
    EXPECT_EQ(test::windowText(test::handleOf(label)), L"Made later");
}

TEST_F(ContainerTest, AWindowsContentControlIsRefusedByAContainer) {
    auto window = makeWindow();
    auto content = newLayoutContainer(Layout_Vertical);
    window->add(content);
    auto container = newLayoutContainer(Layout_Vertical);
    // A window's content counts as taken, just as a container's child does, but has a message of
    // its own. Afterwards it still belongs to the window, both in the model and natively.
    EXPECT_EQ(errorOf([&] { container->add(content); }), "A window's content control cannot be added to a container.");
    EXPECT_TRUE(container->childControls().empty());
    EXPECT_EQ(window->control(), content);
    EXPECT_EQ(GetParent(test::handleOf(content)), test::handleOf(window));
}

// A window refuses, as content, a control that is somewhere else: inside a
// container (a frame included), or another window's content or bar; each
// stays where it was. Its own content given again changes nothing.
TEST_F(ContainerTest, AWindowRefusesAControlThatIsElsewhere) {
    auto window = makeWindow();
    auto other = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    auto child = newChild(10, 10);
    auto frame = newFrame("Title");
    auto otherContent = newLayoutContainer(Layout_Vertical);
    auto bar = newStatusBar();
    column->add(child);
    column->frame(frame);
    other->add(otherContent);
    other->statusBar(bar);
    const struct {
        const char* name;
        std::shared_ptr<Control> control;
        const char* error;
        HWND nativeParent;
    } cases[] = {
        {"a container's child", child, "A control inside a container cannot be a window's content.",
         test::windowsOf(column).fInnerHandle},
        {"a container's frame", frame, "A control inside a container cannot be a window's content.",
         test::handleOf(column)},
        {"another window's content", otherContent, "The control is already another window's content or bar.",
         test::handleOf(other)},
        {"another window's bar", bar, "The control is already another window's content or bar.",
         test::handleOf(other)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorOf([&] { window->add(row.control); }), row.error);
        EXPECT_EQ(errorOf([&] { window->control(row.control); }), row.error);
        EXPECT_EQ(window->control(), nullptr);
        EXPECT_EQ(GetParent(test::handleOf(row.control)), row.nativeParent);
    }
    EXPECT_EQ(column->childControls(), (std::vector<std::shared_ptr<Control>>{child}));
    EXPECT_EQ(child->parentControl(), column);
    EXPECT_EQ(column->frame(), frame);
    EXPECT_EQ(other->control(), otherContent);
    EXPECT_EQ(other->statusBar(), bar);

    auto content = newLayoutContainer(Layout_Vertical);
    window->add(content);
    EXPECT_EQ(errorOf([&] { window->control(content); }), "no error");
    EXPECT_EQ(window->control(), content);
    EXPECT_EQ(GetParent(test::handleOf(content)), test::handleOf(window));
}

// An erase of part of a container's inside leaves out the children over
// that part only: the exclusions the system is handed are those children,
// not every child of a long column.
TEST_F(ContainerTest, AnEraseLeavesOutOnlyTheChildrenOverTheErasedArea) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    std::vector<std::shared_ptr<Control>> rows;
    for (int row = 0; row < 400; ++row) {
        rows.push_back(newChild(100, 20));
        column->add(rows.back());
    }
    window->add(column);
    window->show();
    HWND inner = test::windowsOf(column).fInnerHandle;
    ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(test::handleOf(rows.back())); }));
    // The part of the inside that shows, in its own coordinates: the inside
    // is as tall as the column, the scroll window shows a part of it.
    RECT shown{};
    GetClientRect(test::windowsOf(column).fScrollWndHandle, &shown);
    MapWindowPoints(test::windowsOf(column).fScrollWndHandle, inner, reinterpret_cast<POINT*>(&shown), 2);
    const struct {
        const char* name;
        RECT area;
    } cases[] = {
        {"a strip at the top", {0, 0, 50, 30}},
        {"a strip further down", {10, 200, 60, 260}},
        {"the part that shows", shown},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(pumpUntil([] { return !(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT); }));
        int over = 0;
        for (const auto& child : rows) {
            RECT place = test::windowRect(test::handleOf(child));
            RECT common{};
            if (IntersectRect(&common, &place, &row.area)) ++over;
        }
        test::Intercept<sys::ExcludeClipRect> exclusions;
        RedrawWindow(inner, &row.area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
        EXPECT_EQ(exclusions.calls(), over);
        EXPECT_LT(over, static_cast<int>(rows.size()));
    }
    RedrawWindow(inner, nullptr, nullptr, RDW_VALIDATE);
}

// A negative minimum is none: the container's own minimum counts it as 0.
TEST_F(ContainerTest, ANegativeMinimumOfAChildCountsAsNone) {
    auto column = newLayoutContainer(Layout_Vertical);
    column->padding(3);
    column->spacing(0);
    auto child = newChild(20, 20);
    // Left in the sum, -1 would give 3 - 1 + 3 = 5; counted as 0 it gives 3 + 0 + 3 = 6.
    child->minWidth(-1);
    child->minHeight(-1);
    column->add(child);
    EXPECT_EQ(column->minWidth(), 6);
    EXPECT_EQ(column->minHeight(), 6);
}

}  // namespace
}  // namespace orvo

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "button.h"
#include "canvas_impl.h"
#include "native_container.h"
#include "native_peer.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "system_functions.h"
#include "text_conversion.h"
#include "native_window_test.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;
using test::windowRect;


// A plain control with a given natural size, counting its relayouts.
class SizedControl : public Control {
public:
    int64_t naturalWidth() override { return fNaturalWidth; }
    int64_t naturalHeight() override { return fNaturalHeight; }
    // Counts and then hands on to the base class, so the control is still sized like any other and
    // a test can check the count as well as the resulting size.
    void relayout(int64_t availableWidth, int64_t availableHeight) override {
        ++fRelayouts;
        Control::relayout(availableWidth, availableHeight);
    }

    // -1 stands for a natural size that is not known; under an Auto mode the control then takes
    // what it is offered, as the AutoUnknownTakesTheOffer row checks.
    int64_t fNaturalWidth = -1;
    int64_t fNaturalHeight = -1;
    // StyleChange sets this back to 0 once the first layout has settled, so that what it reads
    // later stems from the style change alone.
    int fRelayouts = 0;
};

// newControl() yields a plain Control, so this subclass gets its self-drawn peer by hand. The peer
// is attached before init() runs, so init() finds it in place.
std::shared_ptr<SizedControl> newSizedControl() {
    auto control = std::make_shared<SizedControl>();
    pAttachSelfDrawnPeer(*control);
    control->init();
    return control;
}

std::shared_ptr<Control> newPlainControl() { return newControl(); }

using ControlBackend = test::NativeWindowTest;

TEST_F(ControlBackend, NewControlIsAHiddenChildOfTheHiddenWindowWithAFont) {
    auto control = newPlainControl();
    ASSERT_NE(test::handleOf(control), nullptr);
    // Room for seven characters and the terminator. GetClassNameW cuts a longer name to fit, and
    // the cut name would still differ from the one-character name expected.
    wchar_t className[8]{};
    GetClassNameW(test::handleOf(control), className, 8);
    EXPECT_STREQ(className, L"3");
    EXPECT_EQ(GetParent(test::handleOf(control)), pDefaultParentWindow);
    // GetParent also answers with the owner of a popup window, so the style is checked too, to
    // prove a real child.
    EXPECT_TRUE(GetWindowLongW(test::handleOf(control), GWL_STYLE) & WS_CHILD);
    // Shown, at its place and size, once a layout places it: not before,
    // where it would overlap the controls already placed.
    EXPECT_FALSE(GetWindowLongW(test::handleOf(control), GWL_STYLE) & WS_VISIBLE);
    // The model counts as visible while its native window is still hidden: the two differ until a
    // layout places the control.
    EXPECT_TRUE(control->visible());
    EXPECT_EQ(&test::attachedPeerOf(test::handleOf(control))->control(), control.get());
    EXPECT_EQ(control->width(), scaleToDpi(int64_t{50}));
    ASSERT_NE(test::peerOf(control).fFont, nullptr);
    // GetObjectType gives 0 for a handle that is no GDI object, so this shows a live font and not
    // just a non-null handle.
    EXPECT_EQ(GetObjectType(test::peerOf(control).fFont.get()), static_cast<DWORD>(OBJ_FONT));
}

TEST_F(ControlBackend, SizePositionAndVisibilityAreMirroredOnTheNativeWindow) {
    auto window = makeWindow();
    auto control = newPlainControl();
    window->add(control);
    control->setSize(120, 70);
    control->setPosition(5, 9);
    RECT native = windowRect(test::handleOf(control));
    EXPECT_EQ(native.left, 5);
    EXPECT_EQ(native.top, 9);
    EXPECT_EQ(native.right - native.left, 120);
    EXPECT_EQ(native.bottom - native.top, 70);
    control->hide();
    // Reads the control's own style bit, because IsWindowVisible also depends on whether the
    // parent windows are shown.
    EXPECT_FALSE(GetWindowLongW(test::handleOf(control), GWL_STYLE) & WS_VISIBLE);
    control->show();
    EXPECT_TRUE(GetWindowLongW(test::handleOf(control), GWL_STYLE) & WS_VISIBLE);
    // 2,147,483,648, one more than a 32-bit native size can hold. The refused call must leave the
    // native window at the width of 120 set before.
    int64_t tooLarge = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    EXPECT_THROW(control->setSize(tooLarge, 10), Exception);
    native = windowRect(test::handleOf(control));
    EXPECT_EQ(native.right - native.left, 120);
}

// A control's window is shown once the layout has placed it in its
// container, and not before; it leaves its container hidden.
TEST_F(ControlBackend, AControlIsShownWhereTheLayoutPlacesIt) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    window->show();
    app.processEvents();
    auto first = newButton("First");
    auto second = newButton("Second");
    // Hidden before it joins the container, so that the layout places two buttons and has a reason
    // to show just one of them.
    second->hide();
    column->add(first);
    column->add(second);
    app.processEvents();
    // Children live in the container's inner window. This is asserted first, since the native
    // places compared below are relative to the parent.
    ASSERT_EQ(GetParent(test::handleOf(first)), test::windowsOf(column).fInnerHandle);
    EXPECT_TRUE(IsWindowVisible(test::handleOf(first)));
    EXPECT_EQ(test::nativePlace(test::handleOf(first)), test::modelPlace(*first));
    EXPECT_FALSE(GetWindowLongW(test::handleOf(second), GWL_STYLE) & WS_VISIBLE) << "hidden before it was added";
    second->show();
    app.processEvents();
    EXPECT_TRUE(IsWindowVisible(test::handleOf(second)));
    // The Tab order is the order of adding.
    EXPECT_EQ(GetWindow(test::handleOf(first), GW_HWNDNEXT), test::handleOf(second));

    column->remove(first);
    // No events are processed in between: remove() itself has to move the window back under the
    // hidden parent and hide it.
    EXPECT_EQ(GetParent(test::handleOf(first)), pDefaultParentWindow);
    EXPECT_FALSE(GetWindowLongW(test::handleOf(first), GWL_STYLE) & WS_VISIBLE);
    column->add(first);
    app.processEvents();
    EXPECT_TRUE(IsWindowVisible(test::handleOf(first)));
    EXPECT_EQ(GetWindow(test::handleOf(second), GW_HWNDNEXT), test::handleOf(first)) << "added again, last";
    EXPECT_EQ(test::nativePlace(test::handleOf(first)), test::modelPlace(*first));
}

// The content control of a window is laid out to the client area by its own
// size modes.
struct RelayoutCase {
    // Becomes the suffix of the generated test name, so it has to be unique within the table and
    // made of characters GoogleTest allows there: letters, digits and underscores.
    const char* name;
    WidthMode widthMode;
    HeightMode heightMode;
    int64_t naturalWidth;
    int64_t naturalHeight;
    int64_t expectedWidth;  // -1: the client width
    int64_t expectedHeight;  // -1: the client height
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the row as raw bytes.
void PrintTo(const RelayoutCase& row, std::ostream* out) { *out << row.name; }

class ContentRelayout : public ControlBackend, public ::testing::WithParamInterface<RelayoutCase> {};

TEST_P(ContentRelayout, TheNativeWindowTakesTheSizeTheModesGive) {
    const RelayoutCase& row = GetParam();
    auto window = makeWindow();
    auto control = newSizedControl();
    control->fNaturalWidth = row.naturalWidth;
    control->fNaturalHeight = row.naturalHeight;
    // The size the Static rows must keep. It differs from each row's natural size, so a mode that
    // picks the wrong source is noticed.
    control->setSize(30, 20);
    control->widthMode(row.widthMode);
    control->heightMode(row.heightMode);
    window->add(control);
    // Resizes the outer window from the system's side, as a user would. The client area comes out
    // smaller than 400 x 300, which is why the rows say -1 instead of a number. The size message
    // is sent, not posted, so the checks can follow at once.
    SetWindowPos(test::handleOf(window), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    int64_t width = row.expectedWidth == -1 ? window->clientWidth() : row.expectedWidth;
    int64_t height = row.expectedHeight == -1 ? window->clientHeight() : row.expectedHeight;
    EXPECT_EQ(control->width(), width);
    EXPECT_EQ(control->height(), height);
    RECT native = windowRect(test::handleOf(control));
    EXPECT_EQ(native.right - native.left, width);
    EXPECT_EQ(native.bottom - native.top, height);
}

// Each axis follows its own mode. In MixedAxes the width is Fill and becomes the client width, the
// height is Static and stays at the 20 from setSize(), and the natural 90 x 40 plays no part. A
// natural 5000 x 4000 exceeds the offer on both axes, so Auto is held to the client area.
INSTANTIATE_TEST_SUITE_P(
    Modes, ContentRelayout,
    ::testing::Values(RelayoutCase{"StaticKeepsItsSize", WidthMode_Static, HeightMode_Static, 90, 40, 30, 20},
                      RelayoutCase{"AutoTakesTheNaturalSize", WidthMode_Auto, HeightMode_Auto, 90, 40, 90, 40},
                      RelayoutCase{"AutoLargerThanOfferedTakesTheOffer", WidthMode_Auto, HeightMode_Auto, 5000,
                                   4000, -1, -1},
                      RelayoutCase{"AutoUnknownTakesTheOffer", WidthMode_Auto, HeightMode_Auto, -1, -1, -1, -1},
                      RelayoutCase{"FillTakesTheOffer", WidthMode_Fill, HeightMode_Fill, 90, 40, -1, -1},
                      RelayoutCase{"ExpandTakesTheOffer", WidthMode_Expand, HeightMode_Expand, 90, 40, -1, -1},
                      RelayoutCase{"MixedAxes", WidthMode_Fill, HeightMode_Static, 90, 40, -1, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Which style changes relay the window's content out.
struct StyleChangeCase {
    const char* name;
    // Switches just the width to Auto; one axis that follows the natural size is enough to make a
    // font change matter.
    bool autoMode;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(Control&);
    bool relaysOut;
};

void PrintTo(const StyleChangeCase& row, std::ostream* out) { *out << row.name; }

class StyleChange : public ControlBackend, public ::testing::WithParamInterface<StyleChangeCase> {};

TEST_P(StyleChange, RelaysOutOnlyWhenTheNaturalSizeCanChange) {
    const StyleChangeCase& row = GetParam();
    auto window = makeWindow();
    auto control = newSizedControl();
    control->fNaturalWidth = 40;
    control->fNaturalHeight = 30;
    if (row.autoMode) control->widthMode(WidthMode_Auto);
    window->add(control);
    // Adding the control may itself cause a layout; it is finished here, before the counter is
    // reset, or it would be taken for an effect of the change.
    app.processEvents();
    control->fRelayouts = 0;
    row.change(*control);
    // Gives a deferred layout the chance to run. Without it the rows that expect no relayout would
    // pass even if one were waiting.
    app.processEvents();
    if (row.relaysOut)
        EXPECT_GT(control->fRelayouts, 0);
    else
        EXPECT_EQ(control->fRelayouts, 0);
}

// The colour rows use Auto, the mode in which a needless relayout is most likely to show. The font
// size appears in both modes because it matters just where the size follows the text. MinWidth
// relays out without Auto too, since a lower bound can change a fixed size.
INSTANTIATE_TEST_SUITE_P(
    Changes, StyleChange,
    ::testing::Values(
        StyleChangeCase{"TextColor", true, [](Control& c) { c.textColor(rgb(1, 2, 3)); }, false},
        StyleChangeCase{"BackgroundColor", true, [](Control& c) { c.backgroundColor(rgb(1, 2, 3)); }, false},
        StyleChangeCase{"FontSizeAuto", true, [](Control& c) { c.fontSize(30); }, true},
        StyleChangeCase{"FontSizeStatic", false, [](Control& c) { c.fontSize(30); }, false},
        StyleChangeCase{"FontBoldAuto", true, [](Control& c) { c.fontBold(true); }, true},
        StyleChangeCase{"FontFamilyStatic", false, [](Control& c) { c.fontFamily("Consolas"); }, false},
        StyleChangeCase{"MinWidth", false, [](Control& c) { c.minWidth(10); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The fonts handed to native windows, seen through the function table.
struct SetFontRecord {
    HWND window;
    HFONT font;
    LPARAM redraw;
};
// At namespace scope because the recorder below is an ordinary function and has no captures to
// reach a test's locals.
std::vector<SetFontRecord> fontsSent;
// Must hold the real function before the recorder goes into the table; the recorder calls through
// it for each message and would otherwise call a null pointer.
decltype(sys::SendMessageA) realSendMessageA = nullptr;

// Signature and calling convention have to match the table entry it replaces. Messages are passed
// on after recording, so the window still receives its font.
LRESULT WINAPI recordingSendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFONT) fontsSent.push_back({window, reinterpret_cast<HFONT>(wParam), lParam});
    return realSendMessageA(window, message, wParam, lParam);
}

TEST_F(ControlBackend, EachFontChangeRebuildsTheFontAndReleasesThePreviousOne) {
    auto control = newPlainControl();
    HFONT regular = test::peerOf(control).fFont.get();
    realSendMessageA = sys::SendMessageA;
    // Installed after the control has been created, so that a font sent during creation is not
    // counted and exactly one record can be expected.
    sys::SendMessageA = recordingSendMessageA;
    control->fontBold(true);
    // Put back before the assertions: a failing ASSERT leaves the test at once, and the recorder
    // would stay in the table for the tests that follow.
    sys::SendMessageA = realSendMessageA;
    HFONT bold = test::peerOf(control).fFont.get();
    EXPECT_EQ(GetObjectType(regular), 0u) << "the previous font is deleted";
    ASSERT_EQ(fontsSent.size(), 1u);
    EXPECT_EQ(fontsSent[0].window, test::handleOf(control));
    EXPECT_EQ(fontsSent[0].font, bold);
    EXPECT_EQ(fontsSent[0].redraw, TRUE);
    LOGFONTW description{};
    ASSERT_NE(GetObjectW(bold, sizeof(description), &description), 0);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    // A positive lfHeight asks for the height of the character cell; a negative one would ask for
    // the height of the characters themselves and give a larger font.
    EXPECT_EQ(description.lfHeight, std::lround(app.defaultFontSize()));
    EXPECT_STREQ(description.lfFaceName, L"Arial");

    control->fontSize(31.6);  // whole pixels, the nearest
    control->fontFamily("Consolas");
    ASSERT_NE(GetObjectW(test::peerOf(control).fFont.get(), sizeof(description), &description), 0);
    // 31.6 goes to 32, where cutting off the fraction would give 31.
    EXPECT_EQ(description.lfHeight, 32);
    // Bold was set two rebuilds earlier. It is still there because a rebuild has to carry over the
    // properties that did not change.
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_STREQ(description.lfFaceName, L"Consolas");
}

TEST_F(ControlBackend, TextIsMeasuredAsOneLineInTheControlsFont) {
    auto control = newPlainControl();
    control->fontSize(32);
    HDC deviceContext = GetDC(test::handleOf(control));
    // The expected extents come from GDI with the very font the control uses. The earlier font is
    // kept so that it can be selected again: a font should not be deleted while a device context
    // still holds it.
    HGDIOBJ previous = SelectObject(deviceContext, test::peerOf(control).fFont.get());
    auto extent = [&](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(deviceContext, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    };
    // GDI reports the height of the font and not of the glyphs, so any one character, even a low
    // one like "a", gives the line height.
    EXPECT_EQ(control->getTextLineHeight(), extent(L"a").cy);
    EXPECT_EQ(control->getTextLineWidth("Hello"), extent(L"Hello").cx);
    EXPECT_GT(control->getTextLineWidth("Hello"), 5 * 7) << "not the model's 7 pixels per byte";
    // A line break is measured like any other character.
    EXPECT_EQ(control->getTextLineWidth("ab\ncd"), extent(L"ab\ncd").cx);
    // Unlike getTextLineWidth(), this splits at line breaks and answers with the widest line: of
    // "ab" and "abcd" the second one counts.
    EXPECT_EQ(control->getTextWidth("ab\nabcd"), extent(L"abcd").cx);
    SelectObject(deviceContext, previous);
    ReleaseDC(test::handleOf(control), deviceContext);
}

// Reads range, page and positions of one bar. GetScrollInfo needs cbSize to be set; if the call
// fails, for instance on a window without that bar, the fields stay 0.
SCROLLINFO scrollInfo(HWND handle, int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(handle, bar, &info);
    return info;
}

// True as soon as one bit of the style is set, so a style made of several bits would not be tested
// in full.
bool hasStyle(HWND handle, LONG style) { return GetWindowLongW(handle, GWL_STYLE) & style; }

TEST_F(ControlBackend, AControlThatDoesNotScrollNeverTouchesItsScrollBars) {
    auto control = newPlainControl();
    control->setSize(200, 100);
    // Written straight into the field, past the setter and its clamping. The 7 survives only if an
    // axis without scrollable content is left alone, rather than reset to 0.
    control->fXScrollPos = 7;
    control->scrollableHeight(-1);
    EXPECT_FALSE(hasStyle(test::handleOf(control), WS_HSCROLL));
    EXPECT_FALSE(hasStyle(test::handleOf(control), WS_VSCROLL));
    EXPECT_EQ(control->xScrollPos(), 7);
}

struct ScrollBarCase {
    const char* name;
    // -1 on either axis means that there is no content to scroll that way.
    int64_t scrollableWidth;
    int64_t scrollableHeight;
    bool horizontal;
    bool vertical;
};

void PrintTo(const ScrollBarCase& row, std::ostream* out) { *out << row.name; }

class ScrollBars : public ControlBackend, public ::testing::WithParamInterface<ScrollBarCase> {};

TEST_P(ScrollBars, ShowForContentLargerThanTheControl) {
    const ScrollBarCase& row = GetParam();
    auto control = newPlainControl();
    control->setSize(200, 100);
    control->scrollableWidth(row.scrollableWidth);
    control->scrollableHeight(row.scrollableHeight);
    // The model's flag and the native style are checked separately, since scrolling would break if
    // the two disagreed.
    EXPECT_EQ(control->fXScrollEnabled, row.horizontal);
    EXPECT_EQ(control->fYScrollEnabled, row.vertical);
    EXPECT_EQ(hasStyle(test::handleOf(control), WS_HSCROLL), row.horizontal);
    EXPECT_EQ(hasStyle(test::handleOf(control), WS_VSCROLL), row.vertical);
}

// Content of exactly 200 x 100 fits and needs no bar. In the last two rows one axis overflows and
// the other fits with 10 pixels to spare: 90 of 100, or 190 of 200. The first bar is thicker than
// those 10 pixels, so the second bar has to follow.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScrollBars,
    ::testing::Values(ScrollBarCase{"WiderOnly", 300, -1, true, false},
                      ScrollBarCase{"HigherOnly", -1, 150, false, true},
                      ScrollBarCase{"Both", 300, 150, true, true},
                      ScrollBarCase{"Neither", 200, 100, false, false},
                      // The horizontal bar takes the room the content needed.
                      ScrollBarCase{"HorizontalBarCallsForTheVertical", 300, 90, true, true},
                      ScrollBarCase{"VerticalBarCallsForTheHorizontal", 190, 150, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlBackend, ScrollRangeIsTheContentAndPositionsAreClampedToIt) {
    auto control = newPlainControl();
    control->setSize(200, 100);
    control->scrollableWidth(300);
    SCROLLINFO info = scrollInfo(test::handleOf(control), SB_HORZ);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 300);
    EXPECT_EQ(info.nPage, 200u);
    control->xScrollPos(500);
    // The farthest position is the content less the part in view, 300 - 200 = 100. The native
    // range with nMax 300 and nPage 200 would allow 101, so the limit comes from the setter.
    EXPECT_EQ(control->xScrollPos(), 100);
    control->xScrollPos(-5);
    EXPECT_EQ(control->xScrollPos(), 0);
    control->xScrollPos(40);
    EXPECT_EQ(control->xScrollPos(), 40);
    // The setter also has to move the native thumb, not just the model's position.
    EXPECT_EQ(scrollInfo(test::handleOf(control), SB_HORZ).nPos, 40);
    // With the vertical bar shown too, the range grows by the bar's width.
    control->scrollableHeight(150);
    EXPECT_EQ(scrollInfo(test::handleOf(control), SB_HORZ).nMax, 300 + fScrollbarSize);
    // A control grown to its content shows no bar and scrolls back to 0.
    control->setSize(400, 200);
    EXPECT_FALSE(control->fXScrollEnabled);
    EXPECT_EQ(control->xScrollPos(), 0);
}

struct ScrollRequestCase {
    const char* name;
    UINT message;
    WPARAM request;
    int64_t expected;  // from position 100 on a 200 x 100 control
};

// The end of the range, which the size of the other bar decides.
constexpr int64_t atTheEnd = -1;

void PrintTo(const ScrollRequestCase& row, std::ostream* out) { *out << row.name; }

class ScrollRequests : public ControlBackend, public ::testing::WithParamInterface<ScrollRequestCase> {};

TEST_P(ScrollRequests, MoveThePositionThroughTheSetter) {
    const ScrollRequestCase& row = GetParam();
    auto control = newPlainControl();
    control->setSize(200, 100);
    control->scrollableWidth(1000);
    control->scrollableHeight(1000);
    control->xScrollPos(100);
    control->yScrollPos(100);
    SendMessageW(test::handleOf(control), row.message, row.request, 0);
    // With both bars shown the range is the content plus one bar, and the control's 100 pixels of
    // height come off that: a bar of 17 pixels would give 917. The formula subtracts the height,
    // so atTheEnd suits rows for the vertical axis.
    int64_t expected = row.expected == atTheEnd ? 1000 + fScrollbarSize - 100 : row.expected;
    EXPECT_EQ(row.message == WM_HSCROLL ? control->xScrollPos() : control->yScrollPos(), expected);
}

// From 100, a line moves 15 either way, giving 85 and 115. A page is the control's size on that
// axis: 100 + 200 = 300 sideways and 100 + 100 = 200 downwards. PageLeft would reach -100 and is
// held at 0.
INSTANTIATE_TEST_SUITE_P(
    Requests, ScrollRequests,
    ::testing::Values(ScrollRequestCase{"LineLeft", WM_HSCROLL, SB_LINELEFT, 85},
                      ScrollRequestCase{"LineRight", WM_HSCROLL, SB_LINERIGHT, 115},
                      ScrollRequestCase{"PageLeft", WM_HSCROLL, SB_PAGELEFT, 0},
                      ScrollRequestCase{"PageRight", WM_HSCROLL, SB_PAGERIGHT, 300},
                      ScrollRequestCase{"LineUp", WM_VSCROLL, SB_LINEUP, 85},
                      ScrollRequestCase{"LineDown", WM_VSCROLL, SB_LINEDOWN, 115},
                      ScrollRequestCase{"PageDown", WM_VSCROLL, SB_PAGEDOWN, 200},
                      ScrollRequestCase{"EndScrollIgnored", WM_HSCROLL, SB_ENDSCROLL, 100},
                      // "Top" and "Bottom" (sideways "Left Edge" and "Right Edge") in
                      // the bar's own context menu.
                      ScrollRequestCase{"Top", WM_VSCROLL, SB_TOP, 0},
                      ScrollRequestCase{"Bottom", WM_VSCROLL, SB_BOTTOM, atTheEnd},
                      ScrollRequestCase{"LeftEdge", WM_HSCROLL, SB_LEFT, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// While the thumb is dragged, the bar holds the 32-bit tracking position;
// the message's 16 bits overflow past 32,767 (a column of 1,000 buttons is
// taller than that).
TEST_F(ControlBackend, ThumbMessagesTakeTheBarsTrackingPositionPast16Bits) {
    // Each axis gets a large and a small position. Cut to 16 bits, 70,000 would arrive as 4,464,
    // so taking the position from the message would be noticed.
    const struct {
        UINT message;
        int bar;
        WORD request;
        int position;
    } cases[] = {{WM_VSCROLL, SB_VERT, SB_THUMBTRACK, 40000},
                 {WM_VSCROLL, SB_VERT, SB_THUMBPOSITION, 321},
                 {WM_HSCROLL, SB_HORZ, SB_THUMBPOSITION, 70000},
                 {WM_HSCROLL, SB_HORZ, SB_THUMBTRACK, 77}};
    auto control = newPlainControl();
    control->setSize(200, 100);
    // Content far larger than the positions in the table, so that clamping cannot alter them.
    control->scrollableWidth(100000);
    control->scrollableHeight(100000);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.position);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        info.nPos = row.position;
        // Moves the native thumb without telling the model, so the new position can reach the
        // model only through the message sent next. No drag is under way here; the test relies on
        // the bar then reporting its set position as the tracking one.
        SetScrollInfo(test::handleOf(control), row.bar, &info, FALSE);
        SendMessageW(test::handleOf(control), row.message, MAKEWPARAM(row.request, LOWORD(row.position)), 0);
        EXPECT_EQ(row.message == WM_HSCROLL ? control->xScrollPos() : control->yScrollPos(), row.position);
    }
}

// Mouse events of plain controls, recorded in order.
class MouseEvents : public ControlBackend {
protected:
    void SetUp() override {
        window = makeWindow();
        first = newPlainControl();
        second = newPlainControl();
        for (auto& control : {first, second}) {
            control->setSize(100, 60);
            // Changes the native parent alone. Going through window->add() would put the control
            // under the window's layout, which could change its 100 x 60 size.
            SetParent(test::handleOf(control), test::handleOf(window));
            control->onMouseButtonDown([this, control](MouseEvent& event) { record("down", control, event); });
            control->onMouseButtonUp([this, control](MouseEvent& event) { record("up", control, event); });
            control->onClick([this, control](ClickEvent& event) {
                EXPECT_EQ(event.control, control);
                events.push_back(std::string("click ") + name(control));
            });
        }
    }

    std::string name(const std::shared_ptr<Control>& control) { return control == first ? "first" : "second"; }

    // Yields lines such as "down first MouseButton_Left 10,30". The namespace has to be spelled
    // out for the button's name, because the member function name() hides the free one.
    void record(const char* what, const std::shared_ptr<Control>& control, MouseEvent& event) {
        EXPECT_EQ(event.control, control);
        events.push_back(std::string(what) + " " + name(control) + " " + std::string(orvo::name(event.button)) + " " +
                         std::to_string(event.x) + "," + std::to_string(event.y));
    }

    // Coordinates are relative to the control and travel as 16-bit halves: -1 is sent as 0xFFFF
    // and has to be read back as signed. The message is handled before the call returns, so the
    // events can be checked right away.
    static void send(const std::shared_ptr<Control>& control, UINT message, int x, int y) {
        SendMessageW(test::handleOf(control), message, 0, MAKELPARAM(x, y));
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Control> first;
    std::shared_ptr<Control> second;
    std::vector<std::string> events;
};

struct ClickCase {
    const char* name;
    int releaseX;
    int releaseY;
    std::vector<std::string> expected;
};

void PrintTo(const ClickCase& row, std::ostream* out) { *out << row.name; }

class ClickDistance : public MouseEvents, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickDistance, ALeftPressAndReleaseNearByMakeAClick) {
    const ClickCase& row = GetParam();
    send(first, WM_LBUTTONDOWN, 10, 30);
    send(first, WM_LBUTTONUP, row.releaseX, row.releaseY);
    EXPECT_EQ(events, row.expected);
}

// From the press at 10,30 a move of 20 still clicks and one of 21 does not; Up21 ends at 30 - 21 =
// 9. OutsideLeft moves just 11 pixels, within that limit, so it shows that the release must also
// lie inside the control. On a control 100 wide, x = 100 is the first column outside.
INSTANTIATE_TEST_SUITE_P(
    Moves, ClickDistance,
    ::testing::Values(
        ClickCase{"Still", 10, 30, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 10,30", "click first"}},
        ClickCase{"Right20", 30, 30, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 30,30", "click first"}},
        ClickCase{"Right21", 31, 30, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 31,30"}},
        ClickCase{"Down20", 10, 50, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 10,50", "click first"}},
        ClickCase{"Up21", 10, 9, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 10,9"}},
        // Outside the control: the press held the mouse, so the mouse-up
        // comes, where the pointer is; no click.
        ClickCase{"OutsideRight", 100, 30, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 100,30"}},
        ClickCase{"OutsideAbove", 10, -1, {"down first MouseButton_Left 10,30", "up first MouseButton_Left 10,-1"}},
        ClickCase{"OutsideLeft", -1, 30, {"down first MouseButton_Left 10,30", "up first MouseButton_Left -1,30"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseEvents, OtherButtonsRaiseDownAndUpButNoClick) {
    send(first, WM_RBUTTONDOWN, 5, 5);
    send(first, WM_RBUTTONUP, 5, 5);
    send(first, WM_MBUTTONDOWN, 6, 6);
    send(first, WM_MBUTTONUP, 6, 6);
    EXPECT_EQ(events, (std::vector<std::string>{"down first MouseButton_Right 5,5", "up first MouseButton_Right 5,5",
                                                "down first MouseButton_Middle 6,6", "up first MouseButton_Middle 6,6"}));
}

TEST_F(MouseEvents, PressOnOneControlAndReleaseOnAnotherClicksNeither) {
    send(first, WM_LBUTTONDOWN, 5, 5);
    // The same 5,5 in the other control's own coordinates: if a press were remembered by position
    // alone, this release would pass for a click.
    send(second, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"down first MouseButton_Left 5,5", "up second MouseButton_Left 5,5"}));
}

TEST_F(MouseEvents, ALeftReleaseAfterARightPressIsAClick) {
    // The remembered press stems from any button; only the release must be left.
    send(first, WM_RBUTTONDOWN, 5, 5);
    send(first, WM_LBUTTONUP, 5, 5);
    // The click comes last, after the events for the press and the release.
    EXPECT_EQ(events.back(), "click first");
}

TEST_F(MouseEvents, AnErrorInAClickHandlerSurfacesFromTheLoop) {
    first->onClick([](ClickEvent&) { raiseError("click failed"); });
    // Posted and not sent, so that the handler runs from within the event loop, which is where the
    // error has to come out.
    PostMessageW(test::handleOf(first), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    PostMessageW(test::handleOf(first), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The condition never holds, so the pump runs until the error leaves it or two seconds have
    // passed; a lost error fails the test instead of hanging it.
    EXPECT_EQ(errorOf([&] { pumpUntil([] { return false; }, std::chrono::seconds(2)); }), "click failed");
}

TEST_F(ControlBackend, FocusIsRememberedByTheWindowAndReturnsToTheControl) {
    auto window = makeWindow();
    auto control = newPlainControl();
    window->add(control);
    window->show();
    control->focus();
    EXPECT_EQ(GetFocus(), test::handleOf(control));
    EXPECT_EQ(window->focusedControl(), control);
    // A press gives the focus to the window, which hands it on.
    SetFocus(nullptr);
    // The focus was cleared just before, so finding it on the control again is the work of this
    // press and not a leftover.
    SendMessageW(test::handleOf(control), WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(GetFocus(), test::handleOf(control));
    // Once that control is gone, the window keeps the focus itself.
    auto replacement = newPlainControl();
    window->control(replacement);
    control->dispose();
    SetFocus(nullptr);
    // Cleared first and then given to the window, because setting the focus to the window that
    // already has it sends no focus message.
    SetFocus(test::handleOf(window));
    EXPECT_EQ(GetFocus(), test::handleOf(window));
}

TEST_F(ControlBackend, TheWheelReachesTheControlOnceAndScrollsItWithoutAWord) {
    auto window = makeWindow();
    auto control = newPlainControl();
    window->add(control);
    control->setSize(100, 100);
    control->scrollableHeight(500);
    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    std::vector<int64_t> deltas;
    control->onMouseWheel([&](MouseWheelEvent& event) { deltas.push_back(event.delta); });
    // Wheel messages carry screen coordinates, unlike button messages, so the point has to be
    // converted first.
    POINT over{10, 10};
    ClientToScreen(test::handleOf(control), &over);
    LPARAM pointer = MAKELPARAM(over.x, over.y);
    ::testing::internal::CaptureStdout();
    // Away from the user at the top: nothing to scroll.
    SendMessageW(test::handleOf(control), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), pointer);
    // Kept for later instead of checked here: while standard output is captured, the text of a
    // failed expectation would land in the capture.
    int64_t atTop = control->yScrollPos();
    // The delta travels as a signed number in the high word. The cast cuts -240 to 16 bits without
    // changing what is read back.
    SendMessageW(test::handleOf(control), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), pointer);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the library writes nothing";
    EXPECT_EQ(deltas, (std::vector<int64_t>{WHEEL_DELTA, -2 * WHEEL_DELTA})) << "each message once";
    EXPECT_EQ(atTop, 0);
    // Two notches, each of the user's number of lines, at 15 pixels a line: with 3 lines that is 2
    // * 3 * 15 = 90, well within the farthest position of 500 - 100 = 400.
    EXPECT_EQ(control->yScrollPos(), 2 * static_cast<int64_t>(lines) * 15);
}

// Painting a self-drawn control in a shown window.
class ControlPainting : public ControlBackend {
protected:
    void SetUp() override {
        window = makeWindow();
        control = newPlainControl();
        window->add(control);
        control->setSize(100, 80);
        window->show();
    }

    // Invalidates the control and has the system paint it at once.
    void paint() {
        // Needed before UpdateWindow(), which sends a paint message only if some part of the
        // window is invalid.
        InvalidateRect(test::handleOf(control), nullptr, TRUE);
        UpdateWindow(test::handleOf(control));
    }

    // True while part of the control still waits to be painted. A paint that left it so would make
    // the system ask for another one again and again.
    bool needsPaint() { return GetUpdateRect(test::handleOf(control), nullptr, FALSE); }

    std::shared_ptr<Window> window;
    std::shared_ptr<Control> control;
};

TEST_F(ControlPainting, APaintWithoutDrawHandlerCreatesTheCanvasOnceAndValidates) {
    paint();
    // The cast gives null for a missing canvas and for one of another type, so the one assertion
    // below covers both.
    auto canvas = std::dynamic_pointer_cast<CanvasImpl>(control->canvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(needsPaint());
    EXPECT_EQ(canvas->width(), 100);
    EXPECT_EQ(canvas->height(), 80);
    EXPECT_EQ(canvas->fontFamily(), control->fontFamily());
    // The canvas outlives the paint, but the device context and the graphics object belong to that
    // one paint and must be gone after it.
    EXPECT_EQ(canvas->fDC, nullptr);
    EXPECT_FALSE(canvas->fGraphics);
    paint();
    EXPECT_EQ(control->canvas(), canvas);
    control->setSize(60, 30);
    // Read without another paint, so the canvas has to follow setSize() itself.
    EXPECT_EQ(canvas->width(), 60);
    EXPECT_EQ(canvas->height(), 30);
}

TEST_F(ControlPainting, TheDrawHandlerDrawsOnThePaintsDeviceContext) {
    int draws = 0;
    COLORREF pixel = CLR_INVALID;
    Color lineColorSeen;
    control->onDraw([&](DrawEvent& event) {
        EXPECT_EQ(event.control, control);
        auto canvas = std::static_pointer_cast<CanvasImpl>(event.control->canvas());
        // Inside a lambda a failed ASSERT leaves only the lambda. The draw is then not counted
        // either, and the failure is still reported.
        ASSERT_NE(canvas->fDC, nullptr);
        EXPECT_EQ(GetBkMode(canvas->fDC), TRANSPARENT);
        // A pixel on a window is drawn opaque, whatever its alpha.
        canvas->setPixel(5, 6, rgb(255, 0, 0, 128));
        // Read back inside the handler, as the device context is no longer the canvas's once the
        // paint has ended.
        pixel = GetPixel(canvas->fDC, 5, 6);
        // Taken before the colour is changed: the first draw sees the black default, the second
        // the blue left behind by the first.
        lineColorSeen = canvas->lineColor();
        canvas->lineColor(rgb(0, 0, 255));  // kept for the next draw event
        ++draws;
    });
    paint();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(pixel, RGB(255, 0, 0));
    EXPECT_EQ(lineColorSeen, rgb(0, 0, 0));
    paint();
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(lineColorSeen, rgb(0, 0, 255));
}

// Made at its initial size and left there by every layout, a self-drawn
// control in a container shows at that size and is asked to draw.
TEST_F(ControlBackend, ASelfDrawnControlAtItsInitialSizeShowsAndDraws) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    auto control = newPlainControl();
    int draws = 0;
    control->onDraw([&](DrawEvent&) { ++draws; });
    column->add(control);
    window->show();
    int64_t size = scaleToDpi(int64_t{50});
    EXPECT_EQ(test::nativePlace(test::handleOf(control)).width, size);
    EXPECT_EQ(test::nativePlace(test::handleOf(control)).height, size);
    // Paint messages are made by the system when the queue holds nothing else, so the loop is
    // pumped until the draw arrives.
    EXPECT_TRUE(pumpUntil([&] { return draws > 0; }));
}

// GDI+ requires its graphics object deleted before the device context it
// draws on is released: the paint ends in that order.
std::vector<std::string> paintEnding;

TEST_F(ControlPainting, TheCanvasLetsGoOfThePaintBeforeThePaintEnds) {
    // Draws something so that the canvas has a graphics object to delete during this paint.
    control->onDraw([](DrawEvent& event) { event.control->canvas()->drawLine(0, 0, 10, 10); });
    // Static, because the replacements below must convert to plain function pointers: they cannot
    // capture, but they can use static locals. Both must be filled before the table is changed, or
    // the replacements would call themselves.
    static decltype(sys::GdipDeleteGraphics) deleteGraphics = sys::GdipDeleteGraphics;
    static decltype(sys::EndPaint) endPaint = sys::EndPaint;
    sys::GdipDeleteGraphics = [](Gdiplus::GpGraphics* graphics) {
        paintEnding.push_back("delete the graphics");
        return deleteGraphics(graphics);
    };
    sys::EndPaint = [](HWND window, const PAINTSTRUCT* paint) {
        paintEnding.push_back("end the paint");
        return endPaint(window, paint);
    };
    paint();
    sys::GdipDeleteGraphics = deleteGraphics;
    sys::EndPaint = endPaint;
    EXPECT_EQ(paintEnding, (std::vector<std::string>{"delete the graphics", "end the paint"}));
}

TEST_F(ControlPainting, OutsideTheDrawHandlerTheCanvasCannotDrawButMeasuresAsInIt) {
    TextExtent inPaint;
    control->onDraw([&](DrawEvent& event) { inPaint = event.control->canvas()->measureText("Pages\nread"); });
    paint();
    auto canvas = control->canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(errorOf([&] { canvas->drawLine(0, 0, 10, 10); }), "Canvas is not in drawing state.");
    EXPECT_GT(inPaint.height, 0);
    EXPECT_EQ(canvas->measureText("Pages\nread"), inPaint);
}

TEST_F(ControlPainting, AnErrorInTheDrawHandlerSurfacesAndThePaintIsStillEnded) {
    control->onDraw([](DrawEvent&) { raiseError("draw failed"); });
    // Only invalidates, without paint(): UpdateWindow() would run the handler before the loop
    // starts, whereas the error is expected to come out of the loop.
    InvalidateRect(test::handleOf(control), nullptr, TRUE);
    EXPECT_EQ(errorOf([&] { pumpUntil([] { return false; }, std::chrono::seconds(2)); }), "draw failed");
    EXPECT_FALSE(needsPaint());
    EXPECT_EQ(std::static_pointer_cast<CanvasImpl>(control->canvas())->fDC, nullptr);
}

TEST_F(ControlBackend, ApplicationDefaultsReachTheControlsOfEveryWindow) {
    auto first = makeWindow();
    auto second = makeWindow();
    auto following = newPlainControl();
    auto ownColours = newPlainControl();
    first->add(following);
    second->add(ownColours);
    ownColours->backgroundColor(rgb(9, 9, 9));
    for (auto* window : {first.get(), second.get()}) {
        window->show();
        UpdateWindow(test::handleOf(window));
    }
    following->setSize(40, 40);
    // Empties the update region after the resize, so that the one found later can stem only from
    // the new default colour.
    ValidateRect(test::handleOf(following), nullptr);

    app.defaultBackgroundColor(rgb(10, 200, 30));
    EXPECT_EQ(following->backgroundColor(), rgb(10, 200, 30));
    EXPECT_TRUE(GetUpdateRect(test::handleOf(following), nullptr, FALSE)) << "redrawn in the new colour";
    EXPECT_EQ(ownColours->backgroundColor(), rgb(9, 9, 9));

    app.defaultFontFamily("Consolas");
    LOGFONTW description{};
    ASSERT_NE(GetObjectW(test::peerOf(following).fFont.get(), sizeof(description), &description), 0);
    EXPECT_STREQ(description.lfFaceName, L"Consolas");
    ASSERT_NE(GetObjectW(test::peerOf(ownColours).fFont.get(), sizeof(description), &description), 0);
    EXPECT_STREQ(description.lfFaceName, L"Consolas") << "its font still follows the default";
}

// A new default family reaches frames, and Auto controls are laid out in
// the new face, not the one they had.
TEST_F(ControlBackend, ANewDefaultFamilyReachesFramesAndLaysOutInTheNewFace) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    column->frame(newFrame("Framed"));
    auto label = newLabel("A caption long enough to tell faces apart");
    column->add(label);
    window->add(column);
    window->show();
    app.defaultFontFamily("Consolas");
    auto frame = column->frame();
    LOGFONTW description{};
    ASSERT_NE(GetObjectW(test::peerOf(frame).fFont.get(), sizeof(description), &description), 0);
    EXPECT_STREQ(description.lfFaceName, L"Consolas");
    // The natural width is asked for now, in the new font. The two would differ if the label had
    // been laid out before its font was rebuilt.
    EXPECT_EQ(label->width(), label->naturalWidth()) << "laid out in the new face";
    // Puts back the face that the font test above expects as the default.
    app.defaultFontFamily("Arial");
}

TEST_F(ControlBackend, DisposeDestroysTheWindowAndReleasesTheFont) {
    auto control = newPlainControl();
    // Window and font handles are noted beforehand, as they are needed to ask the system about
    // them after dispose().
    HWND handle = test::handleOf(control);
    HFONT font = test::peerOf(control).fFont.get();
    control->dispose();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_TRUE(control->fDisposed);
}

TEST_F(ControlBackend, AControlDroppedWithoutDisposeTakesItsWindowAlong) {
    HWND handle = nullptr;
    {
        // The inner scope holds the one reference this test has. Once it ends, the control's
        // destruction must also destroy the window, with no explicit call.
        auto control = newPlainControl();
        handle = test::handleOf(control);
    }
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
}  // namespace orvo

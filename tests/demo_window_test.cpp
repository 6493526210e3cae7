// The demo window built in the test's own process: its tree, and where the
// layout puts every control for a range of client sizes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "native_container.h"
#include "native_window_test.h"
#include "tarnwick.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::modelPlace;
using test::nativePlace;
using test::Place;
using test::pumpUntil;
using test::windowText;

// Takes the base pointer, so the tests can pass a label, button or column and the derived pointer
// converts on the call.
HWND handleOf(const std::shared_ptr<Control>& control) { return test::handleOf(control); }

// The left and top of a client rectangle are zero, so right and bottom are already its width and
// height. If the call fails, the zeroed rectangle gives 0 x 0.
SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

class DemoWindowTest : public test::NativeWindowTest {
protected:
    // Hides the base class's static function of the same name, so the base has to be called here,
    // before the application functions are bound. The two parameterized fixtures below inherit it,
    // and it runs once for each test suite, so binding must bear being repeated in one process.
    static void SetUpTestSuite() {
        NativeWindowTest::SetUpTestSuite();
        tarnwick::bindApplicationFunctions();
    }

    void SetUp() override {
        demo = tarnwick::buildDemoWindow();
        windows.push_back(demo.mainWindow);
    }

    // Sizes the window so that its client area is width x height, shows it
    // and waits until the main column has followed.
    void showWithClientSize(int64_t width, int64_t height) {
        // The outer size changes by the difference between the wanted and the present client area,
        // since borders and title bar take the same room at either size. With a client width of
        // 780 and 800 wanted, the window grows by 20.
        SIZE client = clientSize(demo.handle);
        demo.mainWindow->width(demo.mainWindow->width() + width - client.cx);
        demo.mainWindow->height(demo.mainWindow->height() + height - client.cy);
        showAndWait(width, height);
    }

    void showAndWait(int64_t width, int64_t height) {
        demo.mainWindow->show();
        // Both sides are polled: the native client area, and the column's size in the model, which
        // may follow only after messages are handled. A failed assertion leaves just this helper,
        // and the calling test goes on to its own checks.
        ASSERT_TRUE(pumpUntil([&] {
            SIZE now = clientSize(demo.handle);
            return now.cx == width && now.cy == height && demo.mainColumn->width() == width &&
                   demo.mainColumn->height() == height;
        })) << "client area " << clientSize(demo.handle).cx << " x " << clientSize(demo.handle).cy;
    }

    // The control's place in the model and on screen agree with the expected one.
    static void expectPlace(const char* role, const std::shared_ptr<Control>& control, Place expected) {
        // Places are relative to the parent, not to the window: the first button is at 2, 2 in its
        // row wherever the row lies.
        EXPECT_EQ(modelPlace(*control), expected) << role << " (model)";
        EXPECT_EQ(nativePlace(handleOf(control)), expected) << role << " (native window)";
    }

    tarnwick::DemoWindow demo;
};

TEST_F(DemoWindowTest, BuildsTheTreeWithItsProperties) {
    EXPECT_EQ(windowText(demo.handle), L"Hello World!!!");
    EXPECT_EQ(demo.mainWindow->control(), demo.mainColumn);

    EXPECT_EQ(demo.mainColumn->layout(), Layout_Vertical);
    EXPECT_EQ(demo.mainColumn->widthMode(), WidthMode_Fill);
    EXPECT_EQ(demo.mainColumn->heightMode(), HeightMode_Fill);
    EXPECT_EQ(demo.mainColumn->padding(), 8);
    EXPECT_EQ(demo.mainColumn->spacing(), 8);
    // Vectors of pointers compare element by element, so this fixes the identity of the children
    // and also their order from top to bottom.
    std::vector<std::shared_ptr<Control>> mainChildren{demo.heading, demo.buttonRow, demo.framedColumn,
                                                       demo.bottomLabel};
    EXPECT_EQ(demo.mainColumn->childControls(), mainChildren);

    EXPECT_EQ(demo.heading->text(), "Orvoアプリケーションのテスト");
    EXPECT_EQ(demo.heading->fontSize(), 32);
    EXPECT_EQ(demo.heading->fontFamily(), "Consolas");
    EXPECT_EQ(demo.heading->textColor(), rgb(0, 0, 255));
    EXPECT_EQ(demo.heading->backgroundColor(), rgb(255, 255, 0));

    EXPECT_EQ(demo.buttonRow->layout(), Layout_Horizontal);
    EXPECT_EQ(demo.buttonRow->widthMode(), WidthMode_Fill);
    std::vector<std::shared_ptr<Control>> buttons{demo.firstButton, demo.secondButton};
    EXPECT_EQ(demo.buttonRow->childControls(), buttons);
    EXPECT_EQ(demo.firstButton->text(), "ボタン①");
    EXPECT_EQ(demo.secondButton->text(), "ボタン②");
    for (auto& button : buttons) {
        EXPECT_EQ(button->fontSize(), 20);
        EXPECT_EQ(button->widthMode(), WidthMode_Static);
        EXPECT_EQ(button->width(), 80);
    }

    EXPECT_EQ(demo.framedColumn->layout(), Layout_Vertical);
    EXPECT_EQ(demo.framedColumn->widthMode(), WidthMode_Fill);
    EXPECT_EQ(demo.framedColumn->heightMode(), HeightMode_Fill);
    // Asserted, not just expected, because the next line dereferences the frame.
    ASSERT_NE(demo.framedColumn->frame(), nullptr);
    EXPECT_EQ(demo.framedColumn->frame()->text(), "フレームのテスト");
    EXPECT_EQ(demo.framedColumn->childControls(), std::vector<std::shared_ptr<Control>>{demo.textArea});

    // The line breaks reach the system control unchanged.
    EXPECT_EQ(demo.textArea->text(), "これは\r\nテキストエリア\r\nです！！！！");
    EXPECT_EQ(windowText(handleOf(demo.textArea)), L"これは\r\nテキストエリア\r\nです！！！！");
    // Two line breaks make three lines. An edit control that wraps would count wrapped lines too.
    EXPECT_EQ(SendMessageW(handleOf(demo.textArea), EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(demo.textArea->widthMode(), WidthMode_Fill);
    EXPECT_EQ(demo.textArea->heightMode(), HeightMode_Fill);

    EXPECT_EQ(demo.bottomLabel->text(), "下固定のコントロール");
    EXPECT_EQ(demo.bottomLabel->backgroundColor(), rgb(128, 128, 128));
    EXPECT_EQ(demo.bottomLabel->widthMode(), WidthMode_Fill);
    // Everything not set keeps the application's defaults.
    EXPECT_EQ(demo.bottomLabel->fontFamily(), app.defaultFontFamily());
    EXPECT_EQ(demo.bottomLabel->textColor(), app.defaultTextColor());
}

// A test program has no icon 100 of its own: the window keeps the default
// icon, and building goes on.
TEST_F(DemoWindowTest, AMissingIconLeavesTheDefaultOne) {
    EXPECT_EQ(demo.module, GetModuleHandleW(nullptr));
    // The icon is looked for in the test program's own module, so none is found and the handle
    // stays null.
    EXPECT_EQ(demo.icon, nullptr);
    // WM_GETICON reports an icon given to the window with WM_SETICON, not that of its class, so
    // zero means none was set.
    EXPECT_EQ(SendMessageW(demo.handle, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(SendMessageW(demo.handle, WM_GETICON, ICON_SMALL, 0), 0);
}

// No size: the window's own default.
struct ClientSize {
    // A width of -1 alone selects the default window. The height is then not looked at.
    int64_t width = -1;
    int64_t height = -1;
};

void PrintTo(const ClientSize& size, std::ostream* out) { *out << size.width << " x " << size.height; }

class DemoLayoutTest : public DemoWindowTest, public ::testing::WithParamInterface<ClientSize> {};

TEST_P(DemoLayoutTest, EveryControlHasItsPlace) {
    // The parameter is copied, so the default case can overwrite width and height with the
    // measured client area.
    auto [width, height] = GetParam();
    if (width == -1) {
        SIZE client = clientSize(demo.handle);
        width = client.cx;
        height = client.cy;
        showAndWait(width, height);
    } else {
        showWithClientSize(width, height);
    }

    // Natural sizes depend on the fonts, so the expected places are computed from them and only
    // paddings, gaps and fixed widths are written as numbers.
    int64_t headWidth = demo.heading->naturalWidth();
    int64_t headHeight = demo.heading->naturalHeight();
    int64_t buttonHeight = demo.firstButton->naturalHeight();
    // The row adds 2 above and 2 below its buttons.
    int64_t rowHeight = buttonHeight + 4;
    int64_t bottomHeight = demo.bottomLabel->naturalHeight();
    EXPECT_EQ(buttonHeight, demo.firstButton->getTextLineHeight() + 12);

    expectPlace("main column", demo.mainColumn, {0, 0, width, height});
    expectPlace("heading", demo.heading, {8, 8, headWidth, headHeight});
    expectPlace("button row", demo.buttonRow, {8, 8 + headHeight + 8, width - 16, rowHeight});
    expectPlace("first button", demo.firstButton, {2, 2, 80, buttonHeight});
    // 86 is the row's padding of 2, the first button's 80 and a gap of 4.
    expectPlace("second button", demo.secondButton, {86, 2, 80, buttonHeight});
    // The framed column takes the height left over. The 40 is five times 8: the padding at top and
    // bottom and the three gaps between four children. At height 600 with heading 40, row 40 and
    // label 20 it gets 460, from 104 to 564, and the label starts 8 lower at 572, just as 600 - 20
    // - 8 gives.
    int64_t framedHeight = height - headHeight - rowHeight - bottomHeight - 40;
    expectPlace("framed column", demo.framedColumn,
                {8, 8 + headHeight + 8 + rowHeight + 8, width - 16, framedHeight});
    expectPlace("bottom label", demo.bottomLabel, {8, height - bottomHeight - 8, width - 16, bottomHeight});

    // The text area lies in the frame's padding, at the column's own padding.
    auto framed = std::static_pointer_cast<Container>(demo.framedColumn);
    Spacing p = framed->getPadding();
    int64_t innerWidth = width - 16 - p.left - p.right;
    int64_t innerHeight = framedHeight - p.top - p.bottom;
    // The text area's place is relative to the content plane, so the frame's padding shows only in
    // its size and in the scroll window's position checked next.
    expectPlace("text area", demo.textArea, {2, 2, innerWidth - 4, innerHeight - 4});
    EXPECT_EQ(nativePlace(test::windowsOf(framed).fScrollWndHandle), (Place{p.left, p.top, innerWidth, innerHeight}));
    // Nothing scrolls, so the content plane is exactly the visible area and
    // shows the whole text area.
    EXPECT_EQ(nativePlace(test::windowsOf(framed).fInnerHandle), (Place{0, 0, innerWidth, innerHeight}));
    for (auto& container : {demo.mainColumn, demo.buttonRow, demo.framedColumn}) {
        auto native = std::static_pointer_cast<Container>(container);
        // The styles of the container's window and of its scroll window are combined, so a bar on
        // either one fails the check.
        LONG style = GetWindowLongW(test::handleOf(native), GWL_STYLE) | GetWindowLongW(test::windowsOf(native).fScrollWndHandle, GWL_STYLE);
        EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0) << "a scroll bar shows";
    }
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, DemoLayoutTest,
                         ::testing::Values(ClientSize{}, ClientSize{460, 240}, ClientSize{800, 600},
                                           ClientSize{1200, 900}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign of -1 cannot appear in one.
                             if (info.param.width == -1) return std::string("DefaultWindow");
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Kept apart from the layout fixture because its parameters must be too narrow for the heading and
// always give an explicit size.
class NarrowDemoTest : public DemoWindowTest, public ::testing::WithParamInterface<ClientSize> {};

// Too narrow for the heading: the main column scrolls instead of squeezing
// its children.
TEST_P(NarrowDemoTest, ButtonsKeepTheirWidthAndTheMainColumnScrolls) {
    auto [width, height] = GetParam();
    showWithClientSize(width, height);

    for (auto& button : {demo.firstButton, demo.secondButton}) {
        EXPECT_EQ(button->width(), 80);
        EXPECT_EQ(nativePlace(handleOf(button)).width, 80);
    }
    EXPECT_EQ(nativePlace(handleOf(demo.secondButton)).x, 86);
    int64_t headWidth = demo.heading->naturalWidth();
    // The precondition of the whole test: the heading with 8 on each side must exceed the client
    // width, so at 300 it has to be wider than 284. Otherwise nothing would need to scroll.
    ASSERT_GT(headWidth + 16, width);
    expectPlace("heading", demo.heading, {8, 8, headWidth, demo.heading->naturalHeight()});

    auto mainColumn = std::static_pointer_cast<Container>(demo.mainColumn);
    EXPECT_TRUE(mainColumn->fXScrollEnabled);
    EXPECT_NE(GetWindowLongW(test::windowsOf(mainColumn).fScrollWndHandle, GWL_STYLE) & WS_HSCROLL, 0);
    // The heading is the widest child and sets the width of the content plane, while the column
    // itself stays as wide as the client area. A heading of 400 gives a plane of 416, which leaves
    // 116 to scroll at a width of 300.
    EXPECT_EQ(mainColumn->scrollableWidth(), headWidth + 16);
    EXPECT_EQ(nativePlace(test::windowsOf(mainColumn).fInnerHandle).width, headWidth + 16);
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, NarrowDemoTest, ::testing::Values(ClientSize{300, 200}, ClientSize{200, 600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace orvo

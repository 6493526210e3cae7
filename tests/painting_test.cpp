// What the screen shows after the layout changes: every window's pixels are
// what a full redraw of the window would paint, with no forced redraw.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app.h"
#include "checkbox.h"
#include "container_impl.h"
#include "form_scene.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::pumpUntil;
using test::ScreenPixels;
using test::windowRect;

RECT clientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

bool paintPending() { return HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT; }

// Where two pictures of the same area differ, as the test reports it.
std::string differences(const ScreenPixels& actual, const ScreenPixels& expected, HWND window) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.at(x, y) == expected.at(x, y)) continue;
            if (count++ < 5) {
                POINT point{x, y};
                HWND under = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE);
                HWND deepest = under;
                while (deepest) {
                    POINT local = point;
                    MapWindowPoints(window, deepest, &local, 1);
                    HWND next = ChildWindowFromPointEx(deepest, local, CWP_SKIPINVISIBLE);
                    if (!next || next == deepest) break;
                    deepest = next;
                }
                std::wstring name = deepest ? test::className(deepest) : L"?";
                first << " (" << x << ", " << y << ") shows " << std::hex << actual.at(x, y) << " for "
                      << expected.at(x, y) << std::dec << " in a window of class "
                      << std::string(name.begin(), name.end()) << ";";
            }
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ:" + first.str();
}

bool samePicture(const ScreenPixels& a, const ScreenPixels& b) { return differences(a, b, nullptr).empty(); }

class Painting : public test::NativeWindowTest {
protected:
    // The client area once every paint has run and the screen has caught up.
    ScreenPixels settledPicture(HWND window) {
        ScreenPixels picture(clientOnScreen(window));
        bool settled = pumpUntil([&] {
            if (paintPending()) return false;
            ScreenPixels next(clientOnScreen(window));
            bool same = samePicture(next, picture);
            picture = next;
            return same;
        });
        EXPECT_TRUE(settled) << "the window kept changing";
        return picture;
    }

    // The client area as a full redraw of every window in it paints it.
    ScreenPixels redrawnPicture(HWND window) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return settledPicture(window);
    }

    void expectAsRedrawn(HWND window) {
        ScreenPixels shown = settledPicture(window);
        ScreenPixels redrawn = redrawnPicture(window);
        EXPECT_EQ(differences(shown, redrawn, window), "");
    }
};

// The form, with its list of names scrolling inside it.
class FormPainting : public Painting {
protected:
    void SetUp() override {
        window = makeWindow();
        window->width(600);
        window->height(440);
        form = test::buildFormScene(*window, 60, 200);
        window->show();
        settledPicture(window->fHandle);
    }

public:
    std::shared_ptr<WindowImpl> window;
    test::FormScene form;
};

struct LayoutChange {
    const char* name;
    std::function<void(FormPainting&)> apply;
};

const LayoutChange layoutChanges[] = {
    {"a label grows a line", [](FormPainting& form) { form.form.firstLabel->text("Full\nname"); }},
    {"the window narrows", [](FormPainting& form) { form.window->width(520); }},
    {"the window widens", [](FormPainting& form) { form.window->width(680); }},
    {"the window grows taller", [](FormPainting& form) { form.window->height(500); }},
    {"the window grows shorter", [](FormPainting& form) { form.window->height(400); }},
    {"the frame's title grows a line", [](FormPainting& form) { form.form.details->frame()->text("Contact\ndetails"); }},
};

TEST_F(FormPainting, EveryLayoutChangeLeavesEveryControlAndFrameEdgeDrawn) {
    for (const auto& change : layoutChanges) {
        SCOPED_TRACE(change.name);
        change.apply(*this);
        expectAsRedrawn(window->fHandle);
    }
}

// The bar of a framed container lies inside the frame's border, so the
// border's etched lines show on both sides.
TEST_F(FormPainting, AFramedContainersScrollBarLiesInsideTheFrame) {
    auto names = std::static_pointer_cast<ContainerImpl>(form.names);
    ASSERT_TRUE(names->fYScrollEnabled);
    ScreenPixels shown = settledPicture(window->fHandle);
    RECT frame = windowRect(names->frame()->fHandle);
    MapWindowPoints(GetParent(names->frame()->fHandle), window->fHandle, reinterpret_cast<POINT*>(&frame), 2);
    int middle = (frame.top + frame.bottom) / 2;
    EXPECT_EQ(shown.at(frame.right - 2, middle), shown.at(frame.left, middle));
    EXPECT_EQ(shown.at(frame.right - 1, middle), shown.at(frame.left + 1, middle));
    EXPECT_NE(shown.at(frame.left, middle), shown.at(frame.left + 1, middle));
}

// Scrolled past the first screenful, the container's background still fills
// what shows of its content area around the children.
TEST_F(Painting, AScrolledContainerFillsWhatScrollingShows) {
    auto window = makeWindow();
    auto column = std::static_pointer_cast<ContainerImpl>(newLayoutContainer(Layout_Vertical));
    column->backgroundColor(rgb(10, 200, 30));
    column->width(160);
    column->height(120);
    auto tall = newControl();
    tall->width(20);
    tall->height(600);
    column->add(tall);
    window->add(column);
    window->show();
    settledPicture(window->fHandle);
    column->yScrollPos(480);
    ScreenPixels shown = settledPicture(window->fHandle);
    RECT inside = windowRect(column->fScrollWndHandle);
    EXPECT_EQ(shown.at(inside.left + 80, inside.top + 60), RGB(10, 200, 30));
    EXPECT_EQ(differences(shown, redrawnPicture(window->fHandle), window->fHandle), "");
}

}  // namespace
}  // namespace orvo

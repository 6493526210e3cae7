#include <gtest/gtest.h>

#include <vector>

#include "app.h"
#include "app_impl.h"
#include "control_impl.h"
#include "native_objects.h"
#include "native_window.h"
#include "system_functions.h"
#include "toolkit_session.h"
#include "window_impl.h"

namespace orvo {
namespace {

using test::liveGdiObjects;
using test::liveWindows;

// A control backed by the system's static text control, which asks its
// native parent for colours every time it paints.
class StaticText : public ControlImpl {
public:
    void init() {
        fHandle = pCreateWindowExWithUserdata("STATIC", WS_CHILD, 0, pDefaultParentWindow, this);
        SetWindowTextW(fHandle, L"Soak");
        ControlImpl::init();
    }
};

int colourRequests = 0;
decltype(sys::SetBkColor) realSetBkColor = nullptr;

COLORREF WINAPI countingSetBkColor(HDC deviceContext, COLORREF color) {
    ++colourRequests;
    return realSetBkColor(deviceContext, color);
}

class ResourceSoak : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::startToolkit();
        quitOnLastWindowClose = false;
    }
};

TEST_F(ResourceSoak, TheObjectCounterSeesObjectsComeAndGo) {
    size_t before = liveGdiObjects();
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 10; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    EXPECT_EQ(liveGdiObjects(), before + 10);
    for (HBRUSH brush : brushes) DeleteObject(brush);
    EXPECT_EQ(liveGdiObjects(), before);
}

TEST_F(ResourceSoak, ResizingAndRepaintingAWindowOfColouredControlsLeaksNothing) {
    auto window = std::static_pointer_cast<WindowImpl>(newWindow());
    auto content = std::static_pointer_cast<ControlImpl>(newControl());
    content->widthMode(WidthMode_Fill);
    content->heightMode(HeightMode_Fill);
    window->add(content);
    std::vector<std::shared_ptr<StaticText>> labels;
    for (int i = 0; i < 8; ++i) {
        auto label = std::make_shared<StaticText>();
        label->init();
        SetParent(label->fHandle, content->fHandle);
        label->setPosition(10, 10 + 25 * i);
        label->setSize(120, 20);
        labels.push_back(label);
    }
    window->show();

    // Resizes the window, changes colours and fonts now and then, and
    // repaints everything, which makes every label ask for its colours.
    auto soak = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            SetWindowPos(window->fHandle, nullptr, 0, 0, 400 + round % 50, 300 + round % 37, SWP_NOMOVE | SWP_NOZORDER);
            if (round % 10 == 0) {
                for (auto& label : labels) {
                    label->backgroundColor(rgb(static_cast<uint8_t>(round), 128, static_cast<uint8_t>(255 - round)));
                    label->fontSize(12 + round % 7);
                }
            }
            RedrawWindow(window->fHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            app.processEvents();
        }
    };
    soak(20);  // the system's own caches fill up first
    size_t gdiObjects = liveGdiObjects();
    size_t windows = liveWindows();

    realSetBkColor = sys::SetBkColor;
    sys::SetBkColor = countingSetBkColor;
    soak(300);
    sys::SetBkColor = realSetBkColor;

    EXPECT_GE(colourRequests, 300 * 8) << "every repaint asked for the labels' colours";
    EXPECT_EQ(content->width(), window->clientWidth());
    // A leak per round, per colour change or per font change would add at
    // least 30 objects; Wine itself now and then creates one or two objects
    // of its own while other programs' windows come and go on the display.
    EXPECT_LE(liveGdiObjects(), gdiObjects + 2);
    EXPECT_EQ(liveWindows(), windows);

    // Disposing releases the labels' brushes and fonts, and all the windows.
    std::vector<HGDIOBJ> objects = {content->fFont.get()};
    for (auto& label : labels) {
        objects.push_back(label->fFont.get());
        objects.push_back(label->pBackgroundBrush());
    }
    for (auto& label : labels) label->dispose();
    window->dispose();
    for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
    EXPECT_EQ(liveWindows(), windows - labels.size() - 2);
}

}  // namespace
}  // namespace orvo

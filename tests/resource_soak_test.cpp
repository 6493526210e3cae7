#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "native_peer.h"
#include "label.h"
#include "native_window_test.h"
#include "native_objects.h"
#include "native_subclass.h"
#include "native_window.h"
#include "system_functions.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::liveGdiObjects;
using test::liveWindows;

// A control backed by the system's static text control, which asks its
// native parent for colours every time it paints.
class StaticText : public Control {
public:
    void init() {
        auto peer = std::make_shared<NativePeer>(*this, &pCallSystemProcedure);
        SetWindowTextW(peer->makeWindow("STATIC", WS_CHILD, 0), L"Soak");
        fPeer = peer;
        Control::init();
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
    auto window = newWindow();
    auto content = newControl();
    content->widthMode(WidthMode_Fill);
    content->heightMode(HeightMode_Fill);
    window->add(content);
    std::vector<std::shared_ptr<StaticText>> labels;
    for (int i = 0; i < 8; ++i) {
        auto label = std::make_shared<StaticText>();
        label->init();
        // Parented by hand, so shown by hand: the toolkit shows a control's
        // window once its layout places it in a container.
        SetParent(test::handleOf(label), test::handleOf(content));
        ShowWindow(test::handleOf(label), SW_SHOW);
        label->setPosition(10, 10 + 25 * i);
        label->setSize(120, 20);
        labels.push_back(label);
    }
    window->show();

    // Resizes the window, changes colours and fonts now and then, and
    // repaints everything, which makes every label ask for its colours.
    auto soak = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            SetWindowPos(test::handleOf(window), nullptr, 0, 0, 400 + round % 50, 300 + round % 37, SWP_NOMOVE | SWP_NOZORDER);
            if (round % 10 == 0) {
                for (auto& label : labels) {
                    label->backgroundColor(rgb(static_cast<uint8_t>(round), 128, static_cast<uint8_t>(255 - round)));
                    label->fontSize(12 + round % 7);
                }
            }
            RedrawWindow(test::handleOf(window), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            app.processEvents();
        }
    };
    soak(20);  // the system's own caches fill up first
    test::fillDeviceContextCache(test::handleOf(window));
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
    std::vector<HGDIOBJ> objects = {test::peerOf(content).fFont.get()};
    for (auto& label : labels) {
        objects.push_back(test::peerOf(label).fFont.get());
        objects.push_back(test::peerOf(label).backgroundBrush());
    }
    for (auto& label : labels) label->dispose();
    window->dispose();
    for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
    EXPECT_EQ(liveWindows(), windows - labels.size() - 2);
}

// Controls of one font and one background colour share one font object
// and one brush, each deleted with its last user.
class SharedGdiObjects : public test::NativeWindowTest {};

TEST_F(SharedGdiObjects, ManyControlsOfOneFontAndColourHoldOneFontAndOneBrush) {
    size_t before = liveGdiObjects();
    std::vector<std::shared_ptr<Label>> labels;
    for (int i = 0; i < 200; ++i) labels.push_back(newLabel("Label " + std::to_string(i)));
    for (auto& label : labels) {
        EXPECT_EQ(test::peerOf(label).fFont.get(), test::peerOf(labels[0]).fFont.get());
        EXPECT_EQ(test::peerOf(label).backgroundBrush(), test::peerOf(labels[0]).backgroundBrush());
    }
    // One font and one brush; a few more would be Wine's own.
    EXPECT_LE(liveGdiObjects(), before + 6);

    auto bold = newLabel("Bold");
    bold->fontBold(true);
    EXPECT_NE(test::peerOf(bold).fFont.get(), test::peerOf(labels[0]).fFont.get());
    auto larger = newLabel("Larger");
    larger->fontSize(labels[0]->fontSize() + 1);
    EXPECT_NE(test::peerOf(larger).fFont.get(), test::peerOf(labels[0]).fFont.get());
    larger->fontSize(labels[0]->fontSize());
    EXPECT_EQ(test::peerOf(larger).fFont.get(), test::peerOf(labels[0]).fFont.get()) << "the same font again";
}

TEST_F(SharedGdiObjects, AFontStillInUseByAnotherControlIsNotDeleted) {
    auto first = newLabel("First");
    auto second = newLabel("Second");
    HFONT shared = test::peerOf(first).fFont.get();
    ASSERT_EQ(test::peerOf(second).fFont.get(), shared);

    first->fontSize(first->fontSize() + 7);
    EXPECT_NE(test::peerOf(first).fFont.get(), shared);
    EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_FONT)) << "the second label still uses it";
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(test::handleOf(second), WM_GETFONT, 0, 0)), shared);

    first->dispose();
    ASSERT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_FONT));
    HDC deviceContext = GetDC(test::handleOf(second));
    HGDIOBJ previous = SelectObject(deviceContext, shared);
    SIZE size{};
    GetTextExtentPoint32W(deviceContext, L"Second", 6, &size);
    SelectObject(deviceContext, previous);
    ReleaseDC(test::handleOf(second), deviceContext);
    EXPECT_EQ(second->getTextLineWidth("Second"), size.cx);

    second->dispose();
    EXPECT_EQ(GetObjectType(shared), 0u) << "deleted with its last user";
}

TEST_F(SharedGdiObjects, ABrushStillInUseByAnotherControlIsNotDeleted) {
    auto first = newLabel("First");
    auto second = newLabel("Second");
    first->backgroundColor(rgb(10, 20, 30));
    second->backgroundColor(rgb(10, 20, 30));
    HBRUSH shared = test::peerOf(first).backgroundBrush();
    ASSERT_EQ(test::peerOf(second).backgroundBrush(), shared);

    first->backgroundColor(rgb(200, 20, 30));
    EXPECT_NE(test::peerOf(first).backgroundBrush(), shared);
    EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_BRUSH)) << "the second label still uses it";
    LOGBRUSH description{};
    ASSERT_NE(GetObjectW(shared, sizeof(description), &description), 0);
    EXPECT_EQ(description.lbColor, RGB(10, 20, 30));

    first->dispose();
    EXPECT_EQ(test::peerOf(second).backgroundBrush(), shared);
    EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_BRUSH));
    second->dispose();
    EXPECT_EQ(GetObjectType(shared), 0u) << "deleted with its last user";
}

}  // namespace
}  // namespace orvo

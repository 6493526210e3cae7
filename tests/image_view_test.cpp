// An image view shows its image on the screen: at its own size, or as
// large as fits, whole and centred; its natural size is the image's.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app.h"
#include "canvas.h"
#include "layout_container.h"
#include "button.h"
#include "image_view.h"
#include "native_window_test.h"
#include "screen_pixels.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

using test::errorOf;
using test::pumpUntil;
using test::ScreenPixels;

// An image of one colour.
std::shared_ptr<Image> imageOf(int64_t width, int64_t height, Color color) {
    auto image = newImage();
    image->resize(width, height);
    image->canvas()->areaColor(color);
    image->canvas()->fill();
    return image;
}

// Scaled, an image's edge pixels are blended with what lies beyond it (GDI+
// interpolates): red over white there is pink, which still counts.
bool isRed(COLORREF pixel) { return GetRValue(pixel) - std::max(GetGValue(pixel), GetBValue(pixel)) > 80; }
bool isBlue(COLORREF pixel) { return GetBValue(pixel) - std::max(GetRValue(pixel), GetGValue(pixel)) > 80; }

// Where the view shows pixels of a colour: the rectangle around them, in
// the view's coordinates, once two copies of the screen agree.
RECT inkOf(HWND view, bool (*colour)(COLORREF)) {
    auto find = [&] {
        RECT area{};
        GetWindowRect(view, &area);
        ScreenPixels pixels(area);
        RECT found{pixels.width(), pixels.height(), -1, -1};
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (colour(pixels.at(x, y))) {
                    found.left = std::min<LONG>(found.left, x);
                    found.top = std::min<LONG>(found.top, y);
                    found.right = std::max<LONG>(found.right, x + 1);
                    found.bottom = std::max<LONG>(found.bottom, y + 1);
                }
        return found;
    };
    RECT shown{}, previous{-2, -2, -2, -2};
    pumpUntil([&] {
        previous = std::exchange(shown, find());
        return shown.right > 0 && EqualRect(&shown, &previous);
    });
    return shown;
}

class ImageViews : public test::NativeWindowTest {
protected:
    void SetUp() override {
        window = makeWindow();
        view = newImageView();
        view->backgroundColor(rgb(255, 255, 255));
        window->add(view);
        window->show();
        SetWindowPos(test::handleOf(window), HWND_TOPMOST, 20, 20, 400, 300, 0);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ImageView> view;
};

TEST_F(ImageViews, ScreenAtItsSizeOrScaledToFitWholeAndCentred) {
    view->image(imageOf(40, 30, rgb(255, 0, 0)));
    EXPECT_EQ(view->naturalWidth(), 40);
    EXPECT_EQ(view->naturalHeight(), 30);
    ASSERT_TRUE(pumpUntil([&] { return view->width() == 40 && view->height() == 30; }));

    view->widthMode(WidthMode_Static);
    view->heightMode(HeightMode_Static);
    view->width(200);
    view->height(100);
    view->scale(ImageScale_Actual);
    RECT ink = inkOf(test::handleOf(view), isRed);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.top, 0);
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 30);

    // 4:3 in 200 x 100: 133 x 100, centred. GDI+ blends a scaled image's
    // last row and column half with what lies beyond: a pixel either way.
    view->scale(ImageScale_Fit);
    ink = inkOf(test::handleOf(view), isRed);
    EXPECT_NEAR(ink.left, 33, 1);
    EXPECT_EQ(ink.top, 0);
    EXPECT_NEAR(ink.right, 166, 1);
    EXPECT_NEAR(ink.bottom, 100, 1);
}

// Drawing into the image and saying so shows the new pixels and size.
TEST_F(ImageViews, ScreenAChangedImageIsDrawnAgain) {
    auto image = imageOf(30, 20, rgb(255, 0, 0));
    view->image(image);
    view->scale(ImageScale_Actual);
    ASSERT_EQ(inkOf(test::handleOf(view), isRed).right, 30);
    image->resize(50, 25);
    image->canvas()->areaColor(rgb(0, 0, 255));
    image->canvas()->fill();
    view->imageChanged();
    EXPECT_EQ(view->naturalWidth(), 50);
    ASSERT_TRUE(pumpUntil([&] { return view->width() == 50; }));
    RECT ink = inkOf(test::handleOf(view), isBlue);
    EXPECT_EQ(ink.right, 50);
    EXPECT_EQ(ink.bottom, 25);

    view->image(nullptr);
    EXPECT_EQ(view->naturalWidth(), 0);
    EXPECT_EQ(errorOf([&] { view->scale(static_cast<ImageScale>(5)); }),
              "An image view's scale must be ImageScale_Fit or ImageScale_Actual.");
    EXPECT_EQ(view->scale(), ImageScale_Actual);
}

// A button shows its image whole, at its size, before its caption, and is
// as large as both; the image taken away, the caption alone.
TEST_F(ImageViews, ScreenAButtonShowsItsImageBeforeItsCaption) {
    auto button = newButton("Open");
    int64_t captionOnly = button->naturalWidth();
    auto image = imageOf(20, 20, rgb(255, 0, 0));
    button->image(image);
    EXPECT_EQ(button->image(), image);
    EXPECT_EQ(button->naturalWidth(), captionOnly + 20 + scaleToDpi(int64_t{4}));
    EXPECT_GE(button->naturalHeight(), 20);
    auto row = newLayoutContainer(Layout_Horizontal);
    row->add(button);
    window->control(row);
    RECT ink = inkOf(test::handleOf(button), isRed);
    EXPECT_EQ(ink.right - ink.left, 20);
    EXPECT_EQ(ink.bottom - ink.top, 20);
    // The caption's dark letters lie after the image.
    auto darkAfter = [&](LONG from) {
        RECT area{};
        GetWindowRect(test::handleOf(button), &area);
        ScreenPixels pixels(area);
        int dark = 0;
        for (int y = 4; y < pixels.height() - 4; ++y)
            for (int x = from; x < pixels.width() - 4; ++x) {
                COLORREF pixel = pixels.at(x, y);
                dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200;
            }
        return dark;
    };
    EXPECT_GT(darkAfter(ink.right), 10);
    EXPECT_NE(SendMessageW(test::handleOf(button), BM_GETIMAGE, IMAGE_ICON, 0), 0);
    button->image(nullptr);
    EXPECT_EQ(button->naturalWidth(), captionOnly);
    EXPECT_EQ(SendMessageW(test::handleOf(button), BM_GETIMAGE, IMAGE_ICON, 0), 0);
    auto redPixels = [&] {
        RECT area{};
        GetWindowRect(test::handleOf(button), &area);
        ScreenPixels pixels(area);
        int red = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) red += isRed(pixels.at(x, y));
        return red;
    };
    EXPECT_TRUE(pumpUntil([&] { return redPixels() == 0; }));
}

}  // namespace
}  // namespace orvo

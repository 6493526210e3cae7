/*
 * Paints an image over the control's background, at its own size or scaled to fit. The image's
 * size is also the natural size, so a new image, or a call of imageChanged, both redraws and
 * reports the wanted size. A new scale just redraws.
 */
#include "image_view.h"

#include <algorithm>
#include <utility>

#include "app.h"

namespace orvo {

void ImageView::init() {
    Control::init();
    fWidthMode = WidthMode_Auto;
    fHeightMode = HeightMode_Auto;
}

std::shared_ptr<Image> ImageView::image() { return fImage; }

void ImageView::image(std::shared_ptr<Image> image) {
    peer().requireNative();
    fImage = std::move(image);
    imageChanged();
}

ImageScale ImageView::scale() { return fScale; }

void ImageView::scale(ImageScale value) {
    peer().requireNative();
    if (value != ImageScale_Fit && value != ImageScale_Actual)
        raiseError("An image view's scale must be ImageScale_Fit or ImageScale_Actual.");
    fScale = value;
    forceRedraw();
}

void ImageView::imageChanged() {
    peer().requireNative();
    forceRedraw();
    wantedSizeChanged();
}

int64_t ImageView::naturalWidth() { return fImage ? fImage->width() : 0; }

int64_t ImageView::naturalHeight() { return fImage ? fImage->height() : 0; }

void ImageView::handleDrawEvent(DrawEvent& event) {
    auto surface = canvas();
    surface->areaColor(backgroundColor());
    surface->fill();
    int64_t imageWidth = naturalWidth();
    int64_t imageHeight = naturalHeight();
    if (imageWidth > 0 && imageHeight > 0) {
        if (fScale == ImageScale_Actual) {
            surface->drawImage(fImage, 0, 0, imageWidth, imageHeight);
        } else {
            // The smaller of the two scales fits both sides.
            int64_t shownWidth = width();
            // Multiplying before dividing keeps the precision. A 400 x 200 image in a 100 x 100
            // view gets height 50; a 200 x 400 one gets 200, too tall, so it is shown 100 high and
            // 50 wide.
            int64_t shownHeight = imageHeight * width() / imageWidth;
            if (shownHeight > height()) {
                shownHeight = height();
                shownWidth = imageWidth * height() / imageHeight;
            }
            // A 1000 x 5 image in a view 100 wide comes to height 0 and is not drawn.
            if (shownWidth > 0 && shownHeight > 0)
                surface->drawImage(fImage, (width() - shownWidth) / 2, (height() - shownHeight) / 2, shownWidth,
                                   shownHeight);
        }
    }
    Control::handleDrawEvent(event);
}

}  // namespace orvo

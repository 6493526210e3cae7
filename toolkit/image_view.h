// A control that shows an image: at its own size from the top left corner,
// or scaled to fit the control, whole and centred, keeping its proportions.
// The program may draw over it in onDraw.
#pragma once

#include <cstdint>
#include <memory>

#include "canvas.h"
#include "control.h"

namespace orvo {

enum ImageScale {
    ImageScale_Fit,     // as large as fits, whole, centred; the proportions kept
    ImageScale_Actual,  // at its own size from the top left corner, cut at the edges
};

class ImageView : public Control {
public:
    // Auto-sized in both directions, no image, scaled to fit.
    void init();

    // Null shows none. The image is shared, not copied: after drawing into
    // it, or loading another file into it, the program calls imageChanged.
    virtual std::shared_ptr<Image> image();
    virtual void image(std::shared_ptr<Image> image);
    virtual ImageScale scale();
    virtual void scale(ImageScale value);
    // The image's pixels or size changed: it is drawn again, and its size
    // is the natural size again.
    virtual void imageChanged();

    // The image's size; 0 x 0 without one.
    int64_t naturalWidth() override;
    int64_t naturalHeight() override;
    // The background, the image, then the program's onDraw.
    void handleDrawEvent(DrawEvent& event) override;

    std::shared_ptr<Image> fImage;
    ImageScale fScale = ImageScale_Fit;
};

std::shared_ptr<ImageView> newImageView();

}  // namespace orvo

// A drawing pad: a self-drawn control that shows a picture kept in an image,
// lines drawn into it with the mouse, and the picture opened from and saved
// to files with the system's file dialogs.
//
// The toolkit reports a mouse button going down and coming up, but not the
// pointer moving in between, so a stroke is the straight line from the press
// to the release (a click leaves a dot). A release outside the pad reports
// nothing, so a stroke dragged out of it is dropped.
#include <orvo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace orvo;

constexpr int64_t kPictureWidth = 640;
constexpr int64_t kPictureHeight = 400;
constexpr int64_t kStrokeWidth = 3;
const Color kPaper = rgb(255, 255, 255);
const Color kLeftInk = rgb(20, 40, 160);
const Color kRightInk = rgb(200, 30, 30);

struct Point {
    int64_t x = 0;
    int64_t y = 0;
};

// What the pad's handlers share; it holds no control, so the controls'
// handlers can hold it without keeping the window alive.
struct Pad {
    std::shared_ptr<Image> picture = newImage();
    std::optional<Point> pressed;
    bool blank = true;  // nothing drawn or opened yet: the pad shows a hint

    void clear() {
        picture->resize(kPictureWidth, kPictureHeight);  // a new bitmap's pixels are not cleared
        auto canvas = picture->canvas();
        canvas->areaColor(kPaper);
        canvas->fill();
        blank = true;
    }

    void stroke(Point from, Point to, MouseButton button) {
        auto canvas = picture->canvas();
        Color ink = button == MouseButton_Left ? kLeftInk : kRightInk;
        canvas->lineColor(ink);
        canvas->lineWidth(kStrokeWidth);
        canvas->drawLine(from.x, from.y, to.x, to.y);
        // The ends are round, so that lines meeting at a point join up.
        canvas->areaColor(ink);
        for (Point end : {from, to})
            canvas->drawEllipseArea(end.x - kStrokeWidth / 2, end.y - kStrokeWidth / 2, kStrokeWidth, kStrokeWidth);
        blank = false;
    }

    // Shrunk to fit where it is larger than the pad, never enlarged.
    void paste(const std::shared_ptr<Image>& image) {
        clear();
        double scale = std::min({1.0, double(kPictureWidth) / double(image->width()),
                                 double(kPictureHeight) / double(image->height())});
        picture->canvas()->drawImage(image, 0, 0, std::max<int64_t>(1, int64_t(double(image->width()) * scale)),
                                     std::max<int64_t>(1, int64_t(double(image->height()) * scale)));
        blank = false;
    }
};

std::shared_ptr<Control> newPadControl(const std::shared_ptr<Pad>& pad) {
    auto control = newControl();
    control->width(kPictureWidth);
    control->height(kPictureHeight);
    control->onDraw([pad](DrawEvent& event) {
        auto canvas = event.control->canvas();
        canvas->drawImage(pad->picture, 0, 0);
        if (pad->blank) {
            canvas->textColor(rgb(150, 150, 150));
            canvas->drawTextCentered("Press a mouse button, drag and release to draw a line", 0, 0);
        }
    });
    control->onMouseButtonDown([pad](MouseEvent& event) { pad->pressed = Point{event.x, event.y}; });
    control->onMouseButtonUp([pad](MouseEvent& event) {
        if (!pad->pressed) return;
        pad->stroke(*pad->pressed, {event.x, event.y}, event.button);
        pad->pressed.reset();
        event.control->forceRedraw();
    });
    return control;
}

// A file that cannot be read or written is the user's everyday mishap, not
// the program's: it is shown, and the pad goes on.
template <typename Action>
void reportingFailure(const std::shared_ptr<Window>& window, const std::string& title, Action action) {
    try {
        action();
    } catch (const Exception& error) {
        alert(window, error.what(), title);
    }
}

void buildPad() {
    auto window = newWindow("Drawing pad example");
    // The picture keeps its pixels at any DPI; the buttons, the hint and the
    // room around them grow with it.
    window->width(kPictureWidth + scaleToDpi(int64_t{60}));
    window->height(kPictureHeight + scaleToDpi(int64_t{120}));

    auto pad = std::make_shared<Pad>();
    pad->clear();

    auto column = newLayoutContainer(Layout_Vertical);
    column->widthMode(WidthMode_Fill);
    column->heightMode(HeightMode_Fill);
    column->padding(scaleToDpi(int64_t{8}));
    column->spacing(scaleToDpi(int64_t{8}));

    auto toolbar = newLayoutContainer(Layout_Horizontal);
    toolbar->spacing(scaleToDpi(int64_t{8}));
    auto open = newButton("Open...");
    auto save = newButton("Save...");
    auto clear = newButton("Clear");
    toolbar->add(open);
    toolbar->add(save);
    toolbar->add(clear);
    column->add(toolbar);

    auto control = newPadControl(pad);
    column->add(control);
    column->add(newLabel("Left button: blue ink. Right button: red ink."));

    std::weak_ptr<Control> controlRef = control;
    open->onClick([pad, controlRef](ClickEvent& event) {
        OpenFileDialog dialog;
        dialog.title = "Open a picture";
        dialog.owner = event.control->parentWindow();
        run(dialog);
        if (dialog.files.empty()) return;
        reportingFailure(event.control->parentWindow(), "Open", [&] {
            auto image = newImage();
            image->loadFromFile(dialog.files.front());
            pad->paste(image);
        });
        if (auto control = controlRef.lock()) control->forceRedraw();
    });
    save->onClick([pad](ClickEvent& event) {
        SaveFileDialog dialog;
        dialog.title = "Save the picture";
        dialog.defaultExtension = "png";
        dialog.defaultName = "drawing";
        dialog.owner = event.control->parentWindow();
        run(dialog);
        if (dialog.file.empty()) return;
        reportingFailure(event.control->parentWindow(), "Save",
                         [&] { pad->picture->saveToPngFile(dialog.file); });
    });
    clear->onClick([pad, controlRef](ClickEvent&) {
        pad->clear();
        if (auto control = controlRef.lock()) control->forceRedraw();
    });

    window->add(column);
    window->show();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildPad);
}

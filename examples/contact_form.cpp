// A contact form as a new user would write it: a frame of labelled text
// boxes, a check box, a text area, buttons and a drawn chart, with a framed
// list of 300 names beside it that scrolls inside the form. Its own sizes are
// given at 96 DPI and scaled to the screen's, as the toolkit's defaults are.
#include <orvo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

using namespace orvo;

// A label and a text box in one row.
std::shared_ptr<LayoutContainer> labelledBox(const std::string& caption, std::shared_ptr<TextBox>& box) {
    auto row = newLayoutContainer(Layout_Horizontal);
    row->widthMode(WidthMode_Fill);
    auto label = newLabel(caption);
    label->width(scaleToDpi(int64_t{90}));
    row->add(label);
    box = newTextBox("");
    row->add(box);
    return row;
}

using Boxes = std::array<std::shared_ptr<TextBox>, 3>;

// Bars of the letters typed so far in each box.
std::shared_ptr<Control> newChart(const Boxes& boxes) {
    auto chart = newControl();
    chart->widthMode(WidthMode_Fill);
    chart->height(scaleToDpi(int64_t{90}));
    chart->onDraw([boxes](DrawEvent& event) {
        auto canvas = event.control->canvas();
        canvas->areaColor(rgb(255, 255, 255));
        canvas->fill();
        canvas->areaColor(rgb(70, 130, 180));
        int64_t margin = scaleToDpi(int64_t{10});
        for (int64_t i = 0; i < 3; ++i) {
            int64_t length = static_cast<int64_t>(boxes[i]->text().size());
            int64_t barWidth = std::min<int64_t>(length * scaleToDpi(int64_t{8}), event.control->width() - 2 * margin);
            canvas->drawRectArea(margin, margin + i * scaleToDpi(int64_t{25}), barWidth, scaleToDpi(int64_t{18}));
        }
    });
    return chart;
}

void buildForm() {
    auto window = newWindow("Contact form");
    window->width(scaleToDpi(int64_t{760}));
    window->height(scaleToDpi(int64_t{560}));

    auto form = newLayoutContainer(Layout_Horizontal);
    form->widthMode(WidthMode_Fill);
    form->heightMode(HeightMode_Fill);
    form->padding(scaleToDpi(int64_t{8}));
    form->spacing(scaleToDpi(int64_t{8}));

    auto left = newLayoutContainer(Layout_Vertical);
    left->widthMode(WidthMode_Fill);
    left->heightMode(HeightMode_Fill);
    left->spacing(scaleToDpi(int64_t{6}));

    Boxes boxes;
    auto details = newLayoutContainer(Layout_Vertical);
    details->widthMode(WidthMode_Fill);
    details->frame(newFrame("Contact"));
    details->add(labelledBox("Name", boxes[0]));
    details->add(labelledBox("E-mail", boxes[1]));
    details->add(labelledBox("Phone", boxes[2]));
    auto newsletter = newCheckbox("Send me the newsletter");
    details->add(newsletter);
    left->add(details);

    auto message = newTextArea("");
    message->widthMode(WidthMode_Fill);
    message->heightMode(HeightMode_Fill);
    left->add(message);

    auto chart = newChart(boxes);
    left->add(chart);
    // Weak: the chart's own handler holds the boxes.
    std::weak_ptr<Control> chartRef = chart;
    for (auto& box : boxes)
        box->onTextChange([chartRef](TextChangeEvent&) {
            if (auto chart = chartRef.lock()) chart->forceRedraw();
        });

    auto buttons = newLayoutContainer(Layout_Horizontal);
    auto send = newButton("Send");
    auto clear = newButton("Clear");
    buttons->add(send);
    buttons->add(clear);
    left->add(buttons);
    // The handlers hold what they use weakly: the window holds them.
    std::weak_ptr<TextArea> messageRef = message;
    clear->onClick([boxes, messageRef](ClickEvent&) {
        for (auto& box : boxes) box->text("");
        if (auto message = messageRef.lock()) message->text("");
    });
    std::weak_ptr<Window> windowRef = window;
    std::weak_ptr<Checkbox> newsletterRef = newsletter;
    std::weak_ptr<TextBox> nameRef = boxes[0];
    send->onClick([windowRef, newsletterRef, nameRef](ClickEvent&) {
        auto newsletter = newsletterRef.lock();
        auto name = nameRef.lock();
        if (!newsletter || !name) return;
        std::string thanks = "Thank you, " + name->text() + ".";
        if (newsletter->checked()) thanks += " The newsletter is on its way.";
        alert(windowRef.lock(), thanks, "Sent");
    });

    // The list takes the height the form gives it and scrolls its names.
    auto names = newLayoutContainer(Layout_Vertical);
    names->frame(newFrame("Everyone"));
    for (int i = 1; i <= 300; ++i) names->add(newLabel("Person " + std::to_string(i)));
    names->scrollViewport(true);
    names->width(scaleToDpi(int64_t{200}));
    names->height(scaleToDpi(int64_t{260}));

    form->add(left);
    form->add(names);
    window->add(form);
    window->show();
}

}  // namespace

int main() {
    // Returns when the window is closed.
    return orvo::runApplication(buildForm);
}

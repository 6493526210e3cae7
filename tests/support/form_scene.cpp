/*
 * Builds the form from nested layout containers: a horizontal one holds a column that fills and,
 * after it, the framed list. Each container is filled before it is added to its parent, and the
 * finished tree is added to the window last. The scene returned shares ownership of the few
 * controls tests need to reach; the others are held only by the tree.
 */
#include "form_scene.h"

#include <string>

#include "button.h"
#include "frame.h"
#include "text_area.h"
#include "text_box.h"

namespace orvo::test {

FormScene buildFormScene(Window& window, int nameCount, int64_t listHeight) {
    FormScene scene;
    auto form = newLayoutContainer(Layout_Horizontal);
    form->widthMode(WidthMode_Fill);
    form->heightMode(HeightMode_Fill);
    form->padding(8);
    form->spacing(8);

    auto left = newLayoutContainer(Layout_Vertical);
    left->widthMode(WidthMode_Fill);
    left->heightMode(HeightMode_Fill);
    left->spacing(6);
    scene.details = newLayoutContainer(Layout_Vertical);
    scene.details->widthMode(WidthMode_Fill);
    scene.details->frame(newFrame("Contact"));
    for (const char* caption : {"Name", "E-mail", "Phone"}) {
        auto row = newLayoutContainer(Layout_Horizontal);
        row->widthMode(WidthMode_Fill);
        auto label = newLabel(caption);
        // The same width for all three captions, so that the text boxes beside them start at the
        // same place.
        label->width(90);
        // True only in the first round, so the scene keeps the label of "Name".
        if (!scene.firstLabel) scene.firstLabel = label;
        row->add(label);
        auto box = newTextBox("text");
        box->widthMode(WidthMode_Fill);
        row->add(box);
        scene.details->add(row);
    }
    scene.details->add(newLabel("Above the check box"));
    scene.newsletter = newCheckbox("Send me the newsletter");
    scene.details->add(scene.newsletter);
    left->add(scene.details);
    auto message = newTextArea("");
    message->widthMode(WidthMode_Fill);
    message->heightMode(HeightMode_Fill);
    left->add(message);
    auto chart = newControl();
    chart->widthMode(WidthMode_Fill);
    chart->height(60);
    left->add(chart);
    auto buttons = newLayoutContainer(Layout_Horizontal);
    buttons->add(newButton("Send"));
    buttons->add(newButton("Clear"));
    left->add(buttons);
    form->add(left);

    scene.names = newLayoutContainer(Layout_Vertical);
    scene.names->frame(newFrame("Everyone"));
    // Numbered from 1; a count of 0 leaves an empty framed list.
    for (int i = 1; i <= nameCount; ++i) scene.names->add(newLabel("Person " + std::to_string(i)));
    scene.names->scrollViewport(true);
    scene.names->width(200);
    scene.names->height(listHeight);
    form->add(scene.names);
    window.add(form);
    return scene;
}

}  // namespace orvo::test

// A layout settles in the pass that makes it: laid out again, the same
// state gives the same geometry, on the first pass after show as after any
// later change, and no child is sized around a scroll bar that the same
// pass then takes away.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app.h"
#include "button.h"
#include "native_container.h"
#include "form_scene.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "layout_geometry.h"
#include "native_window_test.h"
#include "tarnwick.h"
#include "text_box.h"
#include "toolkit_session.h"

namespace orvo {
namespace {

// A row of a label and a text box, as forms have them.
std::shared_ptr<LayoutContainer> labelledBox(const std::string& caption) {
    auto row = newLayoutContainer(Layout_Horizontal);
    row->widthMode(WidthMode_Fill);
    row->add(newLabel(caption));
    auto box = newTextBox("");
    box->widthMode(WidthMode_Fill);
    row->add(box);
    return row;
}

struct Scene {
    const char* name;
    // A hidden window, filled.
    std::function<std::shared_ptr<Window>()> build;
};

std::shared_ptr<Window> windowOf(const std::shared_ptr<Control>& content) {
    auto window = newWindow("Settling");
    window->add(content);
    return window;
}

std::shared_ptr<Window> formWindow(int64_t width, int64_t height) {
    auto window = newWindow("Contact form");
    window->width(width);
    window->height(height);
    test::buildFormScene(*window, 300, 260);
    return window;
}

const Scene scenes[] = {
    {"the contact form", [] { return formWindow(760, 560); }},
    {"the contact form in a small window", [] { return formWindow(300, 200); }},
    {"framed rows of a label and a text box",
     [] {
         auto column = newLayoutContainer(Layout_Vertical);
         column->widthMode(WidthMode_Fill);
         column->frame(newFrame("Details"));
         for (const char* caption : {"Name", "E-mail", "Phone"}) column->add(labelledBox(caption));
         return windowOf(column);
     }},
    {"a Fill column of rows beside a fixed one",
     [] {
         auto row = newLayoutContainer(Layout_Horizontal);
         row->widthMode(WidthMode_Fill);
         row->heightMode(HeightMode_Fill);
         auto column = newLayoutContainer(Layout_Vertical);
         column->widthMode(WidthMode_Fill);
         for (const char* caption : {"One", "Two"}) column->add(labelledBox(caption));
         row->add(column);
         auto fixed = newButton("Fixed");
         fixed->width(120);
         row->add(fixed);
         return windowOf(row);
     }},
    {"a column taller than the window",
     [] {
         auto column = newLayoutContainer(Layout_Vertical);
         column->widthMode(WidthMode_Fill);
         column->heightMode(HeightMode_Fill);
         for (int i = 0; i < 20; ++i) column->add(labelledBox("Row " + std::to_string(i)));
         auto window = windowOf(column);
         window->height(150);
         return window;
     }},
    {"Expand children in a row",
     [] {
         auto row = newLayoutContainer(Layout_Horizontal);
         row->widthMode(WidthMode_Fill);
         for (const char* caption : {"Left", "Middle", "Right"}) {
             auto button = newButton(caption);
             button->widthMode(WidthMode_Expand);
             row->add(button);
         }
         return windowOf(row);
     }},
    {"nested scroll viewports",
     [] {
         auto outer = newLayoutContainer(Layout_Vertical);
         outer->scrollViewport(true);
         outer->widthMode(WidthMode_Fill);
         outer->heightMode(HeightMode_Fill);
         for (int part = 0; part < 3; ++part) {
             auto inner = newLayoutContainer(Layout_Vertical);
             inner->scrollViewport(true);
             inner->frame(newFrame("Part " + std::to_string(part)));
             inner->height(120);
             for (int i = 0; i < 30; ++i) inner->add(newLabel("Line " + std::to_string(i)));
             outer->add(inner);
         }
         return windowOf(outer);
     }},
    {"the demo window",
     [] {
         tarnwick::bindApplicationFunctions();
         return tarnwick::buildDemoWindow().mainWindow;
     }},
};

// The parameter is a scene's place in the table.
class LayoutSettling : public test::NativeWindowTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LayoutSettling, LayingTheSameStateOutAgainMovesNothing) {
    const Scene& scene = scenes[GetParam()];
    auto window = scene.build();
    windows.push_back(window);
    window->show();
    app.processEvents();
    auto first = test::geometryOf(*window);
    triggerRelayout(*window);
    app.processEvents();
    EXPECT_EQ(test::geometryOf(*window), first) << "after show";

    // Again after a change that every layout sees: the window's size.
    window->width(window->width() + 37);
    app.processEvents();
    auto changed = test::geometryOf(*window);
    triggerRelayout(*window);
    app.processEvents();
    EXPECT_EQ(test::geometryOf(*window), changed) << "after a resize";
}

// The list beside the form keeps the height it was given and scrolls its
// 300 names, instead of stretching the form to hold them all.
TEST_F(LayoutSettling, TheFormsFramedListScrollsInsideTheForm) {
    auto window = formWindow(760, 560);
    windows.push_back(window);
    window->show();
    app.processEvents();
    auto form = std::static_pointer_cast<Container>(window->control());
    auto names = std::static_pointer_cast<Container>(form->childControls().back());
    EXPECT_EQ(names->height(), 260);
    EXPECT_EQ(test::nativePlace(test::handleOf(names)).height, 260);
    EXPECT_TRUE(names->fYScrollEnabled);
    EXPECT_GT(names->scrollableHeight(), 300 * names->childControls().front()->height());
    EXPECT_EQ(window->height(), 560);
    EXPECT_FALSE(form->fYScrollEnabled);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LayoutSettling, ::testing::Range(size_t{0}, std::size(scenes)), [](const auto& info) {
    std::string name;
    for (char c : std::string(scenes[info.param].name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

}  // namespace
}  // namespace orvo

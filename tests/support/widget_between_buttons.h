// A widget between two buttons in a column of a shown window: where the
// tests of one widget's keys, focus and events start. Tab comes to the
// widget from the button before it and leaves it for the button after.
#pragma once

#include <memory>
#include <utility>

#include "button.h"
#include "key_input.h"
#include "layout_container.h"
#include "native_window_test.h"

namespace orvo::test {

template <class Widget>
class WidgetBetweenButtons : public NativeWindowTest {
protected:
    explicit WidgetBetweenButtons(std::shared_ptr<Widget> made) : widget(std::move(made)) {}

    void SetUp() override {
        window = makeWindow();
        window->add(column);
        column->add(before);
        column->add(widget);
        column->add(after);
        window->show();
    }

    void TearDown() override {
        releaseAllKeys();
        NativeWindowTest::TearDown();
    }

    // The widget's native window.
    HWND handle() { return handleOf(widget); }

    // The window above other tests' windows and in the foreground, and the
    // target with the focus: real input goes there.
    void focusForRealInput(HWND target) {
        SetWindowPos(handleOf(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(test::focusForRealInput(handleOf(window), target));
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<LayoutContainer> column = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<Button> before = newButton("Before");
    std::shared_ptr<Widget> widget;
    std::shared_ptr<Button> after = newButton("After");
};

}  // namespace orvo::test

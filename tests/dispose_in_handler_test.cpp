// A handler may dispose what its event is about: the control, the container
// it is in, or its window. Whatever it disposes, the toolkit goes on raising
// nothing: not from the call that raised the event (a size setter), not
// from the loop that dispatched it, not at the program's error path; and
// what was disposed is gone, natively too.
//
// Each event is raised as the user raises it (real clicks and keys, the
// window's close request and resize from outside) or by the program's call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "button.h"
#include "key_input.h"
#include "layout_container.h"
#include "list_box.h"
#include "mouse_input.h"
#include "native_window_test.h"
#include "text_box.h"
#include "toolkit_session.h"
#include "window.h"

namespace orvo {
namespace {

using test::handleOf;
using test::pumpUntil;

constexpr test::KeyStroke keyDownArrow{VK_DOWN, 0x50, true};

// A window holding a column of a button, a text box and a list, shown and
// laid out.
struct Scene {
    // The scene's shared pointers keep the C++ objects alive after a handler has disposed them,
    // which is what lets the test read fDisposed at the end.
    std::shared_ptr<Window> window = newWindow("Disposed by a handler");
    std::shared_ptr<LayoutContainer> column = newLayoutContainer(Layout_Vertical);
    std::shared_ptr<Button> button = newButton("Button");
    std::shared_ptr<TextBox> textBox = newTextBox("");
    std::shared_ptr<ListBox> listBox = newListBox();

    Scene() {
        // Several items, so that a Down key typed into the list has a selection to change.
        listBox->addItems({"one", "two", "three"});
        listBox->height(80);
        column->add(button);
        column->add(textBox);
        column->add(listBox);
        window->add(column);
        window->x(60);
        window->y(60);
        window->show();
        // The predicate never holds, so only the zero timeout ends this pump.
        pumpUntil([] { return false; }, std::chrono::milliseconds(0));
    }
};

POINT centreOnScreen(HWND handle) {
    RECT client{};
    GetClientRect(handle, &client);
    // In client coordinates left and top are 0, so a 100 by 30 client area gives (50, 15).
    // ClientToScreen then adds the area's origin: at (300, 200) on the screen the result is (350,
    // 215).
    POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    ClientToScreen(handle, &centre);
    return centre;
}

// An event: the control it is about (for a window's own event, the button),
// where the focus is before (none: where it is), how the handler is
// installed, and how the user or the program raises it.
struct Event {
    const char* name;
    // Gives what the target "the control" disposes. For the window's key down that is the focused
    // text box, and for its focus change the text box that Tab moves to from the button.
    std::function<std::shared_ptr<Control>(Scene&)> about;
    // A null result makes the test skip focusOn. The Tab events start from the button, because the
    // text box comes after it in the column.
    std::function<std::shared_ptr<Control>(Scene&)> focused;
    // Wraps the action in a handler of the event's own type and drops the event argument, so one
    // action serves every row.
    std::function<void(Scene&, std::function<void()>)> install;
    // May return before the handler has run: a posted WM_CLOSE, for one, waits for the message
    // loop. The test therefore pumps after calling it.
    std::function<void(Scene&)> raise;
};

// ASSERT_TRUE needs a function returning void, hence this helper. On failure it returns from here
// only, and the failure is recorded for the running test.
void focusOn(Scene& scene, HWND target) { ASSERT_TRUE(test::focusForRealInput(handleOf(scene.window), target)); }

// Each row is run against each target, so 12 events and 3 targets make 36 scenes. The rows capture
// no scene but are handed a fresh one, and their handlers copy the action because they outlive the
// call to install.
const Event events[] = {
    {"a button's click", [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene&) -> std::shared_ptr<Control> { return nullptr; },
     [](Scene& s, std::function<void()> act) { s.button->onClick([act](ClickEvent&) { act(); }); },
     [](Scene& s) { test::clickAt(centreOnScreen(handleOf(s.button))); }},
    {"a button's mouse press", [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene&) -> std::shared_ptr<Control> { return nullptr; },
     [](Scene& s, std::function<void()> act) { s.button->onMouseButtonDown([act](MouseEvent&) { act(); }); },
     [](Scene& s) { test::clickAt(centreOnScreen(handleOf(s.button))); }},
    {"a text box's key down", [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s, std::function<void()> act) { s.textBox->onKeyDown([act](KeyboardEvent&) { act(); }); },
     [](Scene&) { test::typeKeys({test::keyA}); }},
    {"a text box's text change", [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s, std::function<void()> act) { s.textBox->onTextChange([act](TextChangeEvent&) { act(); }); },
     [](Scene&) { test::typeKeys({test::keyA}); }},
    {"a text box's focus in", [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene& s, std::function<void()> act) { s.textBox->onFocusIn([act](FocusEvent&) { act(); }); },
     [](Scene&) { test::typeKeys({test::keyTab}); }},
    {"a button's focus out", [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene& s, std::function<void()> act) { s.button->onFocusOut([act](FocusEvent&) { act(); }); },
     [](Scene&) { test::typeKeys({test::keyTab}); }},
    {"a list's selection change", [](Scene& s) -> std::shared_ptr<Control> { return s.listBox; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.listBox; },
     [](Scene& s, std::function<void()> act) {
         s.listBox->onSelectionChange([act](SelectionChangeEvent&) { act(); });
     },
     [](Scene&) { test::typeKeys({keyDownArrow}); }},
    {"the window's focus change", [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene& s, std::function<void()> act) { s.window->onFocusChange([act](FocusChangeEvent&) { act(); }); },
     [](Scene&) { test::typeKeys({test::keyTab}); }},
    {"the window's key down", [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s) -> std::shared_ptr<Control> { return s.textBox; },
     [](Scene& s, std::function<void()> act) { s.window->onKeyDown([act](KeyboardEvent&) { act(); }); },
     [](Scene&) { test::typeKeys({test::keyA}); }},
    {"the window's resize by the program", [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene&) -> std::shared_ptr<Control> { return nullptr; },
     [](Scene& s, std::function<void()> act) { s.window->onResize([act](ResizeEvent&) { act(); }); },
     [](Scene& s) { s.window->width(600); }},
    {"the window's resize by the user", [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene&) -> std::shared_ptr<Control> { return nullptr; },
     [](Scene& s, std::function<void()> act) { s.window->onResize([act](ResizeEvent&) { act(); }); },
     [](Scene& s) {
         // The flags make Windows ignore the null insert-after handle and the 0, 0 position, so
         // only the size changes. The call goes to the native window and bypasses the toolkit's
         // own width setter.
         SetWindowPos(handleOf(s.window), nullptr, 0, 0, 500, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     }},
    {"the window's close request", [](Scene& s) -> std::shared_ptr<Control> { return s.button; },
     [](Scene&) -> std::shared_ptr<Control> { return nullptr; },
     [](Scene& s, std::function<void()> act) { s.window->onCloseClick([act](CloseClickEvent&) { act(); }); },
     [](Scene& s) { PostMessageW(handleOf(s.window), WM_CLOSE, 0, 0); }},
};

// What the handler disposes, and the native window that goes with it.
struct Target {
    const char* name;
    std::function<void(Scene&, const std::shared_ptr<Control>& about)> dispose;
    // Has to be asked before the event is raised: the test keeps the handle by value and later
    // checks that it no longer names a window.
    std::function<HWND(Scene&, const std::shared_ptr<Control>& about)> native;
    std::function<bool(Scene&, const std::shared_ptr<Control>& about)> disposed;
};

// Only the first target uses the control the event is about; the other two dispose the scene's
// column or window, which takes that control along as a descendant.
const Target targets[] = {
    {"the control", [](Scene&, const std::shared_ptr<Control>& about) { about->dispose(); },
     [](Scene&, const std::shared_ptr<Control>& about) { return handleOf(about); },
     [](Scene&, const std::shared_ptr<Control>& about) { return about->fDisposed; }},
    {"its container", [](Scene& s, const std::shared_ptr<Control>&) { s.column->dispose(); },
     [](Scene& s, const std::shared_ptr<Control>&) { return handleOf(s.column); },
     [](Scene& s, const std::shared_ptr<Control>&) { return s.column->fDisposed; }},
    {"its window", [](Scene& s, const std::shared_ptr<Control>&) { s.window->dispose(); },
     [](Scene& s, const std::shared_ptr<Control>&) { return handleOf(s.window); },
     [](Scene& s, const std::shared_ptr<Control>&) { return s.window->fDisposed; }},
};

class DisposeInHandler : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }
    void SetUp() override {
        quitOnLastWindowClose = false;
        // Captures the fixture, so TearDown has to clear it before the fixture is destroyed.
        // Rethrowing the current error is how its message is reached.
        fErrorHandler = [this] {
            try {
                std::rethrow_exception(currentError());
            } catch (const std::exception& error) {
                errors.push_back(error.what());
            }
        };
    }
    void TearDown() override {
        fErrorHandler = nullptr;
        quitOnLastWindowClose = true;
    }

    // Holds only what arrived at the error path; exceptions that reach the caller are collected by
    // raisedBy instead.
    std::vector<std::string> errors;
};

// The errors an operation raises, and those waiting for the loop after it.
std::vector<std::string> raisedBy(const std::function<void()>& operation) {
    std::vector<std::string> raised;
    // An exception ends the step, so one call to raisedBy yields at most one message. Only types
    // derived from std::exception are caught; others pass through to the caller.
    auto record = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& error) {
            raised.push_back(error.what());
        }
    };
    record(operation);
    return raised;
}

TEST_F(DisposeInHandler, RealInputNothingIsRaisedWhateverTheHandlerDisposes) {
    for (const Event& event : events) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(event.name) + ", disposing " + target.name);
            errors.clear();
            Scene scene;
            auto about = event.about(scene);
            HWND native = target.native(scene, about);
            // Without this, the closing check that the handle is dead could pass for a window that
            // never existed.
            ASSERT_TRUE(IsWindow(native));
            // Focus is set before the handler is installed; otherwise this move could itself raise
            // a focus event and use up the single disposal.
            if (auto focused = event.focused(scene)) focusOn(scene, handleOf(focused));
            bool handled = false;
            event.install(scene, [&] {
                if (handled) return;
                // Set before disposing, so that an event raised again by the disposal itself
                // returns at once instead of disposing a second time.
                handled = true;
                target.dispose(scene, about);
            });
            std::vector<std::string> raised = raisedBy([&] { event.raise(scene); });
            // Ends as soon as the handler has run, at once if that happened during raise; ten
            // seconds is the limit. A separate raisedBy call means an exception from raise does
            // not skip the pump.
            auto moreRaised = raisedBy([&] { pumpUntil([&] { return handled; }, std::chrono::seconds(10)); });
            raised.insert(raised.end(), moreRaised.begin(), moreRaised.end());
            // What follows the handler (paints, layout, the focus) runs too.
            moreRaised = raisedBy([] { pumpUntil([] { return false; }, std::chrono::milliseconds(200)); });
            raised.insert(raised.end(), moreRaised.begin(), moreRaised.end());
            EXPECT_TRUE(handled) << "the event never came";
            // Comparing whole vectors makes a failure print the messages themselves.
            EXPECT_EQ(raised, std::vector<std::string>{});
            EXPECT_EQ(errors, std::vector<std::string>{}) << "errors that reached the error path";
            EXPECT_TRUE(target.disposed(scene, about));
            EXPECT_FALSE(IsWindow(native));
            // When the target was the window, this is a second dispose of it, so the test also
            // relies on repeated disposal being accepted. For the other targets it removes the
            // window before the next scene opens at the same position.
            scene.window->dispose();
        }
    }
}

}  // namespace
}  // namespace orvo

// Errors raised in window procedures while a system call runs, and windows
// and controls torn down by handlers that fail or dispose again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app.h"
#include "button.h"
#include "checkbox.h"
#include "dialogs.h"
#include "native_peer.h"
#include "error_bridge.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "native_objects.h"
#include "native_window.h"
#include "native_window_test.h"
#include "progress_bar.h"
#include "radio_button.h"
#include "text_area.h"
#include "text_box.h"
#include "toolkit_session.h"
#include "top_level_window_peer.h"

namespace orvo {
namespace {

using test::errorOf;

// Looks for the same Window object, not for its native handle, because a disposed window no longer
// has a handle to compare.
bool isListed(const std::shared_ptr<Window>& window) {
    return std::find(windowList.begin(), windowList.end(), window) != windowList.end();
}

// Whatever the system calls of a test left kept, as the message loop sees it.
std::string errorLeftForTheLoop() {
    // Rethrowing takes the kept error, and errorOf turns it into its text, or into "no error" when
    // nothing was kept. A test that leaves an error on purpose therefore also collects it here.
    return errorOf([] { pRethrowPendingError(); });
}

// These tests first leave one error kept, then do something unrelated and check two things: that
// the second action finished its work, and that the first error is still there for the loop.
class KeptErrors : public test::NativeWindowTest {
protected:
    // A window whose resize handler fails, resized as a user's drag does:
    // by the system, with no toolkit call around it to take the error.
    std::shared_ptr<Window> keepAnErrorFromADrag(const std::string& text) {
        auto dragged = makeWindow();
        dragged->onResize([text](ResizeEvent&) { throw Exception(text); });
        // The size message is sent during this call, so the handler has failed and its error is
        // kept by the time the call returns. The handler holds its own copy of the text because it
        // outlives this function.
        SetWindowPos(test::handleOf(dragged), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return dragged;
    }

    // A window with a label filling its client area.
    std::shared_ptr<Window> windowWithContent() {
        auto window = makeWindow();
        auto label = newLabel("content");
        // Filling both ways makes the expected place exact: the whole client area, so a layout
        // that was cut short shows up as a wrong rectangle.
        label->widthMode(WidthMode_Fill);
        label->heightMode(HeightMode_Fill);
        window->add(label);
        return window;
    }
};

TEST_F(KeptErrors, AnErrorKeptDuringAnotherMessageDoesNotStopTheNextResize) {
    keepAnErrorFromADrag("from the first drag");
    auto window = windowWithContent();
    auto content = window->control();
    // This too is a bare system call, so the layout runs inside a window procedure while the first
    // error is still waiting.
    SetWindowPos(test::handleOf(window), nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    // Read after the resize, because 600 by 450 is the outer size and the frame takes its share of
    // it.
    GetClientRect(test::handleOf(window), &client);
    EXPECT_EQ(test::nativePlace(test::handleOf(content)), (test::Place{0, 0, client.right, client.bottom}))
        << "the second window laid its content out whole";
    EXPECT_EQ(errorLeftForTheLoop(), "from the first drag");
}

TEST_F(KeptErrors, ACallRaisesTheErrorOfItsOwnMessagesAndLeavesTheEarlierOne) {
    keepAnErrorFromADrag("earlier");
    auto window = makeWindow();
    window->onResize([](ResizeEvent&) { throw Exception("this resize"); });
    // The setter resizes the window, whose handler throws within the same call. That error belongs
    // to the caller and is raised here, while the earlier one must be neither raised in its place
    // nor lost.
    EXPECT_EQ(errorOf([&] { window->width(520); }), "this resize");
    EXPECT_EQ(errorLeftForTheLoop(), "earlier");
    EXPECT_EQ(errorLeftForTheLoop(), "no error") << "the loop takes each error once";
}

TEST_F(KeptErrors, DisposingAWindowFinishesWithAnUnrelatedErrorKept) {
    keepAnErrorFromADrag("unrelated");
    auto window = makeWindow();
    // Kept beforehand, since the window gives a null handle after dispose and IsWindow needs the
    // old value.
    HWND handle = test::handleOf(window);
    EXPECT_EQ(errorOf([&] { window->dispose(); }), "no error");
    EXPECT_FALSE(isListed(window));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(test::handleOf(window), nullptr);
    EXPECT_EQ(errorLeftForTheLoop(), "unrelated");
}

// The box of this thread, once it shows.
HWND openBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) {
            // #32770 is the system's class for dialogs, message boxes among them. The visibility
            // test passes over a box that has been made but does not show yet.
            if (!IsWindowVisible(window) || test::className(window) != L"#32770") return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            // FALSE ends the walk at the first match. If there is none, the result stays null and
            // the caller tries again later.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A plain system timer callback gets no data of its own, so the two timers share this through a
// global.
bool timerRaised = false;

// Answers Yes once the box is open and the program's timer has raised.
void CALLBACK answerYes(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = openBox();
    // Ticks that come too early do nothing and leave the timer running. Answering before the
    // program's timer has raised would close the box without testing anything.
    if (!box || !timerRaised) return;
    // Stopped before answering, so a later tick cannot answer a second time.
    KillTimer(nullptr, timer);
    // A message box takes this command as a press of its Yes button. It is posted, so this
    // callback returns before the box acts on it.
    PostMessageW(box, WM_COMMAND, IDYES, 0);
}

// A timer's handler raising while the user reads a box takes nothing from
// the user: the answer comes back, and the error takes the event loop's way.
TEST_F(KeptErrors, AnErrorRaisedWhileABoxIsOpenLeavesTheAnswer) {
    // The flag outlives a test run, so a repeated run would otherwise start with it already set.
    timerRaised = false;
    app.startTimer(10, [](TimerEvent& event) {
        // The timer is stopped and the flag set before the throw, because nothing after it runs.
        // Left going, the timer would raise again every 10 milliseconds.
        app.stopTimer(event.id);
        timerRaised = true;
        throw Exception("from a timer");
    });
    // Without a window the system ignores the given id and returns one of its own, which is the
    // one KillTimer needs.
    UINT_PTR answering = SetTimer(nullptr, 0, 20, answerYes);
    // A box with Yes and No cannot give Cancel, so a Yes afterwards can only have come from the
    // call.
    MessageBoxResult answer = MessageBoxResult_Cancel;
    // The call blocks in the box's own message loop, and that loop is what serves both timers.
    std::string error = errorOf([&] { answer = messageBox(nullptr, "Save?", "Editor", MessageBoxButtons_YesNo); });
    // Covers a box that closed without the callback's answer. After an answer the timer is already
    // gone and this changes nothing.
    KillTimer(nullptr, answering);
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(answer, MessageBoxResult_Yes);
    EXPECT_EQ(errorLeftForTheLoop(), "from a timer");
}

// A window class whose procedure fails on one message, as a toolkit
// procedure does: the error is kept, the system gets an answer.
UINT failingMessage = 0;

LRESULT CALLBACK failingProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // The guard catches the exception and keeps it, so it never unwinds through the system's own
    // frames. Its result is dropped and DefWindowProcW answers, so creating and destroying go on
    // natively even though the message failed.
    if (message == failingMessage) pGuard<int>(0, []() -> int { throw Exception("failed in the procedure"); });
    return DefWindowProcW(handle, message, wParam, lParam);
}

// Runs the toolkit's create and destroy wrappers against a class whose procedure can be told to
// fail. Each test sets failingMessage first, and the class is registered once for the whole suite.
class FailingWindowClass : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::startToolkit();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = failingProcedure;
        windowClass.lpszClassName = L"OrvoFailing";
        RegisterClassExW(&windowClass);
    }
};

TEST_F(FailingWindowClass, ACreationWhoseMessagesFailLeavesNoWindow) {
    // The default answer to WM_CREATE lets the creation go on, so the system does make the window.
    // The wrapper raises the kept error instead of returning a handle, so the window must be gone
    // again or nobody could ever destroy it; the count of live windows checks that.
    failingMessage = WM_CREATE;
    size_t before = test::liveWindows();
    EXPECT_EQ(errorOf([] { pCreateWindowEx(0, "OrvoFailing", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                           nullptr); }),
              "failed in the procedure");
    EXPECT_EQ(test::liveWindows(), before);
}

TEST_F(FailingWindowClass, ADestroyWhoseMessagesFailStillForgetsTheHandle) {
    failingMessage = WM_DESTROY;
    // Made by the system directly, so the wrapper under test is only the one that destroys.
    HWND window = CreateWindowExW(0, L"OrvoFailing", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    // The wrapper clears the handle it is given, so a second copy keeps the old value for
    // IsWindow.
    HWND handle = window;
    EXPECT_EQ(errorOf([&] { pDestroyWindow(handle); }), "failed in the procedure");
    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(IsWindow(window));
}

class Disposing : public test::NativeWindowTest {};

// The inner dispose comes while the outer one is still running. It has to return without raising
// the event again, or the handler would call itself without end.
TEST_F(Disposing, AWindowDisposedAgainByItsHandlerIsDisposedOnce) {
    auto window = makeWindow();
    int handled = 0;
    window->onDispose([&](WindowDisposeEvent&) {
        ++handled;
        window->dispose();
    });
    window->dispose();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(isListed(window));
    EXPECT_EQ(test::handleOf(window), nullptr);
}

// Disposing the window reaches its content, whose handler then disposes both the window and
// itself. Each is already on its way out, so each handler still counts only 1.
TEST_F(Disposing, AWindowDisposedByItsContentsHandlerIsDisposedOnce) {
    auto window = makeWindow();
    auto content = newLayoutContainer(Layout_Vertical);
    window->add(content);
    int windowHandled = 0;
    int contentHandled = 0;
    window->onDispose([&](WindowDisposeEvent&) { ++windowHandled; });
    content->onDispose([&](ControlDisposeEvent&) {
        ++contentHandled;
        window->dispose();
        content->dispose();
    });
    window->dispose();
    EXPECT_EQ(windowHandled, 1);
    EXPECT_EQ(contentHandled, 1);
    EXPECT_FALSE(isListed(window));
}

TEST_F(Disposing, AFailingHandlerLeavesNoHalfDisposedWindow) {
    auto window = makeWindow();
    auto content = newLabel("content");
    window->add(content);
    auto contentImpl = content;
    // Both handles are read while the windows exist, as the controls give null afterwards.
    HWND handle = test::handleOf(window);
    HWND contentHandle = test::handleOf(contentImpl);
    window->onDispose([](WindowDisposeEvent&) { throw Exception("window handler failed"); });
    content->onDispose([](ControlDisposeEvent&) { throw Exception("content handler failed"); });
    // Both handlers throw, the window's first and then the content's, and only the first error
    // comes out. The checks below show that the teardown still ran to its end: off the list,
    // native windows destroyed, handles cleared.
    EXPECT_EQ(errorOf([&] { window->dispose(); }), "window handler failed") << "the first failure is raised";
    EXPECT_FALSE(isListed(window));
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(IsWindow(contentHandle));
    EXPECT_EQ(test::handleOf(window), nullptr);
    EXPECT_EQ(test::handleOf(contentImpl), nullptr);
    EXPECT_EQ(errorOf([&] { window->dispose(); }), "no error") << "a second dispose does nothing";
}

// A handler may dispose its own control or window, whatever raised it: the
// event ends there, and nothing after it reaches for what is gone.
TEST_F(Disposing, AHandlerMayDisposeWhatRaisedIt) {
    struct Case {
        const char* name;
        // Sets up the handler on a shown window's content, then raises it.
        std::function<void(std::shared_ptr<Window>&, std::shared_ptr<LayoutContainer>&)> run;
        // What is expected of the window afterwards. It also tells the loop below whether the
        // window is still there to be disposed.
        bool windowGoes;
    };
    auto drawnControl = [](std::shared_ptr<LayoutContainer>& column) {
        auto control = newControl();
        column->add(control);
        // Handles the messages already waiting before the caller attaches its draw handler, so
        // that the handler runs in the redraw the case asks for.
        app.processEvents();
        return control;
    };
    const Case cases[] = {
        {"onResize disposes its window",
         [](std::shared_ptr<Window>& window, std::shared_ptr<LayoutContainer>&) {
             window->onResize([window](ResizeEvent&) { window->dispose(); });
             // The size message is sent within this call, so the window is disposed while its own
             // procedure is still running.
             SetWindowPos(test::handleOf(window), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
         },
         true},
        {"onDraw disposes its control",
         [&](std::shared_ptr<Window>&, std::shared_ptr<LayoutContainer>& column) {
             auto control = drawnControl(column);
             // The control owns its handler, so a strong reference in the handler would keep the
             // control alive through itself. The weak one leaves its lifetime alone.
             std::weak_ptr<Control> weak = control;
             control->onDraw([weak](DrawEvent&) {
                 if (auto drawn = weak.lock()) drawn->dispose();
             });
             // RDW_UPDATENOW has the paint message handled before the call returns, so the control
             // goes away in the middle of its own painting.
             RedrawWindow(test::handleOf(control), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         },
         false},
        {"onDraw disposes the window",
         [&](std::shared_ptr<Window>& window, std::shared_ptr<LayoutContainer>& column) {
             auto control = drawnControl(column);
             // Goes one step further: the control being painted is destroyed together with the
             // window that holds it.
             control->onDraw([window](DrawEvent&) { window->dispose(); });
             RedrawWindow(test::handleOf(control), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         },
         true},
        {"a radio button's onChange disposes it",
         [](std::shared_ptr<Window>&, std::shared_ptr<LayoutContainer>& column) {
             auto radio = newRadioButton("Choice");
             column->add(radio);
             app.processEvents();
             std::weak_ptr<RadioButton> weak = radio;
             radio->onChange([weak](ValueChangeEvent&) {
                 if (auto chosen = weak.lock()) chosen->dispose();
             });
             // Acts as a click, so the change is raised from inside the system's button procedure.
             // The native radio button is destroyed while that procedure has yet to return.
             SendMessageW(test::handleOf(radio), BM_CLICK, 0, 0);
         },
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto window = makeWindow();
        auto column = newLayoutContainer(Layout_Vertical);
        window->add(column);
        window->show();
        app.processEvents();
        // Pending messages are processed inside the check as well, so an error kept by a window
        // procedure or raised by a late message counts as a failure of the case.
        EXPECT_EQ(errorOf([&] {
                      row.run(window, column);
                      app.processEvents();
                  }),
                  "no error");
        EXPECT_EQ(isListed(window), !row.windowGoes);
        if (!row.windowGoes) window->dispose();
    }
}

// The system refusing a window for want of handles: the error says what
// was being made.
HWND WINAPI outOfUserHandles(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    // Leaves the error code as the real call would when it runs out of handles. The toolkit's
    // message has to carry it, which the test sees as 1158.
    SetLastError(ERROR_NO_MORE_USER_HANDLES);
    return nullptr;
}

class WindowsRefused : public test::NativeWindowTest {};

TEST_F(WindowsRefused, TheErrorSaysWhatWasBeingMade) {
    auto window = makeWindow();
    auto column = newLayoutContainer(Layout_Vertical);
    window->add(column);
    window->show();
    // Each row holds a name, the action and the words expected for the thing being made. The
    // actions are lambdas so that nothing is created until the replacement is in place.
    const std::tuple<const char*, std::function<void()>, std::string> cases[] = {
        {"a label joining", [&] { column->add(newLabel("late")); }, "a label (class STATIC)"},
        {"a text box", [&] { column->add(newTextBox("late")); }, "a text box or text area (class EDIT)"},
        {"a container", [&] { column->add(newLayoutContainer(Layout_Vertical)); }, "a container (class 2)"},
        {"a window", [] { newWindow(); }, "a window (class 1)"},
    };
    for (const auto& [name, make, made] : cases) {
        SCOPED_TRACE(name);
        // The toolkit calls the system through this pointer, so swapping it makes each creation
        // fail. errorOf hands the error back as text, so the next line is reached and puts the
        // real function back before any check runs.
        auto real = std::exchange(sys::CreateWindowExW, &outOfUserHandles);
        std::string error = errorOf(make);
        sys::CreateWindowExW = real;
        const std::string start = "The system could not make the native window of " + made + ": ";
        EXPECT_TRUE(error.starts_with(start)) << error;
        EXPECT_TRUE(error.ends_with(" (OS Error Code: 1158)")) << error;
        // The ending checked above is 22 characters long. Asking for more than 25 beyond the start
        // leaves at least 4 for the system's own description, so a message with an empty middle
        // fails.
        EXPECT_GT(error.size(), start.size() + 25) << "the system's own text is kept: " << error;
    }
}

// What a program does with a widget or a window after it is gone raises one
// error that says so, instead of empty answers and setters that do nothing.
class UseAfterDispose : public test::NativeWindowTest {
protected:
    // The shared pointers keep the C++ objects alive after their native windows are gone. That is
    // the state under test: a program still holding a widget it has disposed.
    struct Scene {
        std::shared_ptr<Window> window;
        std::shared_ptr<LayoutContainer> column;
        std::shared_ptr<Button> button;
        std::shared_ptr<Checkbox> checkbox;
        std::shared_ptr<Label> label;
        std::shared_ptr<TextBox> textBox;
        std::shared_ptr<TextArea> textArea;
        std::shared_ptr<ProgressBar> progressBar;
        std::shared_ptr<LayoutContainer> framed;
    };

    Scene makeScene() {
        // The initializers go by position and have to follow the order of the members above. The
        // second container, last in the list, serves the uses that need one: setting a frame and
        // adding a child.
        Scene s{makeWindow(), newLayoutContainer(Layout_Vertical), newButton("button"), newCheckbox("check"),
                newLabel("label"),  newTextBox("box"), newTextArea("area"), newProgressBar(),
                newLayoutContainer(Layout_Vertical)};
        s.window->add(s.column);
        for (std::shared_ptr<Control> control :
             std::initializer_list<std::shared_ptr<Control>>{s.button, s.checkbox, s.label, s.textBox, s.textArea,
                                                             s.progressBar, s.framed})
            s.column->add(control);
        return s;
    }

    // The action gets its scene as an argument, so one table can run against scenes that were
    // taken down in different ways.
    struct Use {
        const char* name;
        std::function<void(Scene&)> run;
    };

    // Shared by the test that disposes controls one by one and the test that disposes their
    // window. Getters are listed next to setters where the answer would have to come from the
    // native window, such as a text box's text or selection.
    static const std::vector<Use>& controlUses() {
        static const std::vector<Use> uses = {
            {"button text", [](Scene& s) { s.button->text("again"); }},
            {"button enabled", [](Scene& s) { s.button->enabled(false); }},
            {"checkbox check", [](Scene& s) { s.checkbox->checked(true); }},
            {"label text", [](Scene& s) { s.label->text("again"); }},
            {"text box text", [](Scene& s) { s.textBox->text(); }},
            {"text box set text", [](Scene& s) { s.textBox->text("again"); }},
            {"text box selection", [](Scene& s) { s.textBox->selectionStart(); }},
            {"text box editable", [](Scene& s) { s.textBox->editable(false); }},
            {"text area add line", [](Scene& s) { s.textArea->addLine("again"); }},
            {"text area wrap", [](Scene& s) { s.textArea->wrap(false); }},
            {"progress", [](Scene& s) { s.progressBar->value(0.5); }},
            {"show", [](Scene& s) { s.label->visible(false); }},
            {"focus", [](Scene& s) { s.textBox->focus(); }},
            {"resize", [](Scene& s) { s.button->width(120); }},
            {"font", [](Scene& s) { s.label->fontSize(30); }},
            {"frame", [](Scene& s) { s.framed->frame(newFrame("late")); }},
            {"add", [](Scene& s) { s.framed->add(newLabel("late")); }},
            {"cursor", [](Scene& s) { s.button->cursor(Cursor_Hand); }},
        };
        return uses;
    }
};

TEST_F(UseAfterDispose, AControlRaisesOneClearErrorAndKeepsItsState) {
    // Compared as a whole text, so every use has to give exactly this one error, whichever control
    // it goes through.
    const std::string gone = "The control has no native window: it was disposed, or went with the container it was in.";
    for (const Use& use : controlUses()) {
        SCOPED_TRACE(use.name);
        // A disposed control does not come back, so each use needs a new scene.
        Scene s = makeScene();
        // Only the controls go here. Their window and the column stay, so the error must come from
        // the control's own state.
        for (std::shared_ptr<Control> control :
             std::initializer_list<std::shared_ptr<Control>>{s.button, s.checkbox, s.label, s.textBox, s.textArea,
                                                             s.progressBar, s.framed})
            control->dispose();
        EXPECT_EQ(errorOf([&] { use.run(s); }), gone);
    }
    Scene s = makeScene();
    s.button->dispose();
    EXPECT_EQ(errorOf([&] { s.button->text("again"); }), gone);
    // A button's caption can still be read after dispose, while reading a text box's text raises
    // the error. The old value also shows that the setter refused before it stored anything.
    EXPECT_EQ(s.button->text(), "button") << "a refused caption is not stored";
    // The check state is the model's: it stays readable, as sizes do.
    s.checkbox->checked(true);
    // Checked while the box still works, so the true read at the end can only be the value from
    // before the refused change.
    s.checkbox->dispose();
    EXPECT_EQ(errorOf([&] { s.checkbox->checked(false); }), gone);
    EXPECT_TRUE(s.checkbox->checked());
}

TEST_F(UseAfterDispose, TheWidgetsOfADisposedWindowRaiseTheSameError) {
    for (const Use& use : controlUses()) {
        SCOPED_TRACE(use.name);
        Scene s = makeScene();
        // No control is disposed by name. They lose their native windows through the window and
        // the column that hold them, and the error has to be the same as for a direct dispose.
        s.window->dispose();
        EXPECT_EQ(errorOf([&] { use.run(s); }),
                  "The control has no native window: it was disposed, or went with the container it was in.");
    }
}

TEST_F(UseAfterDispose, AWindowRaisesOneClearError) {
    // These go through the window itself, which has an error text of its own. The default button
    // case passes a button that went with the window, and the window's error must still be the one
    // raised; the null case shows that clearing the button is refused as well.
    const std::vector<Use> uses = {
        {"title", [](Scene& s) { s.window->title("again"); }},
        {"show", [](Scene& s) { s.window->visible(true); }},
        {"move", [](Scene& s) { s.window->x(10); }},
        {"resize", [](Scene& s) { s.window->width(300); }},
        {"minimize", [](Scene& s) { s.window->minimize(); }},
        {"on top", [](Scene& s) { s.window->alwaysOnTop(true); }},
        {"centre", [](Scene& s) { s.window->centerOnScreen(); }},
        {"content", [](Scene& s) { s.window->add(newLabel("late")); }},
        {"default button", [](Scene& s) { s.window->defaultButton(s.button); }},
        {"no default button", [](Scene& s) { s.window->defaultButton(nullptr); }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.name);
        Scene s = makeScene();
        s.window->dispose();
        EXPECT_EQ(errorOf([&] { use.run(s); }), "The window has been disposed.");
    }
}

}  // namespace
}  // namespace orvo

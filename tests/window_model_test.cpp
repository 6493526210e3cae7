/*
 * Checks what a window does and asks of its peer, with a model peer in place of a native window.
 * The window's peer, the probe control and some handlers write into one log, and tests compare
 * that log whole, so both a missing or extra request and a wrong order across window and control
 * show up. Tests clear the log once their objects are ready, so that setup entries stay out. The
 * list of windows, the batching switch and the quit flag are globals, which the fixture sets
 * before each test and puts back after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "control.h"
#include "layout_batch.h"
#include "model_peer.h"
#include "platform.h"
#include "system_functions.h"
#include "window.h"

namespace orvo {
namespace {

using Log = std::vector<std::string>;

// A control that writes its relayouts and its destruction into the test's log, among the window's
// own entries, so that the order between the two can be compared.
class ProbeControl : public Control {
public:
    // The control's peer is given no log, so the entries a probe makes by itself come from the two
    // overrides below.
    explicit ProbeControl(Log& log) : fLog(log) { fPeer = std::make_shared<test::ModelPeer>(); }

    void relayout(int64_t availableWidth, int64_t availableHeight) override {
        // Written before the base class runs, so the entry stands ahead of whatever the layout
        // causes. The base call must stay: tests read the resulting width and height.
        fLog.push_back("relayout " + std::to_string(availableWidth) + " " + std::to_string(availableHeight));
        Control::relayout(availableWidth, availableHeight);
    }

protected:
    // Only logs and does not call the base class, so the entry marks the moment the control is
    // destroyed within a window's disposal.
    void destroy() override { fLog.push_back("control.destroy"); }

private:
    // A reference, so the log must outlive the control; the fixture's log member does, as long as
    // the test itself holds the controls.
    Log& fLog;
};

// Runs the action and gives back the text of the toolkit error it throws. Exceptions of other
// types pass through and fail the test.
template <class Action>
std::string errorMessage(Action action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    // An ordinary text instead of an empty one, so that a refusal that did not happen reads
    // plainly in the failed comparison.
    return "(no error)";
}

// The rules for the title and the icon, stated with the standard path type
// as an independent reading of the program's path.
std::string programStem() { return std::filesystem::path(programPath()).stem().string(); }

// The extension is replaced, not appended: a program tests.exe gives tests.png in the same folder.
std::string programIconPath() { return std::filesystem::path(programPath()).replace_extension(".png").string(); }

// Windows are disposed only on purpose here: losing the last one by accident
// would end the test program.
class WindowModelTest : public ::testing::Test {
protected:
    // programPath and fileExists reach the system through the bound table.
    static void SetUpTestSuite() { bindSystemFunctions(); }

    // Each change is laid out as it is made: the batching of changes into
    // one pass has its own tests.
    void SetUp() override {
        layoutBatchingEnabled = false;
        windowList.clear();
        // Tests about the end of the loop set this to true themselves; in the others a disposed
        // last window must leave no quit request behind.
        quitOnLastWindowClose = false;
    }

    // The list owns its windows, so clearing it lets go of those a test left undisposed while the
    // log their peers were given still exists. Batching goes back to a fixed true, the quit flag
    // to the value saved below.
    void TearDown() override {
        layoutBatchingEnabled = true;
        windowList.clear();
        quitOnLastWindowClose = savedQuitOnLastWindowClose;
    }

    // A window whose model peer logs what it is asked to show.
    std::shared_ptr<Window> newProbe() {
        auto window = test::modelWindow(&log);
        // Drops the entries of the window's own creation, such as its size and title. The log is
        // shared, so entries of windows made earlier go too: make every probe before the actions
        // to be compared.
        log.clear();
        return window;
    }

    // Unlike newProbe this leaves the log as it is, so tests that compare it clear it after adding
    // the control.
    std::shared_ptr<ProbeControl> newControl() {
        auto control = std::make_shared<ProbeControl>(log);
        control->init();
        return control;
    }

    Log log;

private:
    // Initialised when the fixture is constructed, which is before SetUp changes the flag, so it
    // holds the value from before the test.
    bool savedQuitOnLastWindowClose = quitOnLastWindowClose;
};

TEST_F(WindowModelTest, NewWindowIsHiddenUnpositioned640x480AndNamedAfterTheProgram) {
    auto window = test::modelWindow();

    EXPECT_EQ(window->width(), 640);
    EXPECT_EQ(window->height(), 480);
    // A coordinate of -1 means not positioned yet; showing or hiding the window then asks for a
    // centred place.
    EXPECT_EQ(window->x(), -1);
    EXPECT_EQ(window->y(), -1);
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(window->minimized());
    EXPECT_FALSE(window->alwaysOnTop());
    EXPECT_EQ(window->clientWidth(), 0);
    EXPECT_EQ(window->clientHeight(), 0);
    EXPECT_FALSE(programStem().empty());
    EXPECT_EQ(window->title(), programStem());
    EXPECT_EQ(window->control(), nullptr);
    EXPECT_FALSE(window->fDisposed);
    EXPECT_EQ(windowList, (std::vector<std::shared_ptr<Window>>{window}));
}

TEST_F(WindowModelTest, InitShowsTheSizeOnceAndTheTitle) {
    auto window = test::modelWindow(&log);
    // The icon file may come and go with the icon test running beside this one.
    std::erase_if(log, [](const std::string& entry) { return entry.starts_with("icon "); });
    // The width is stored first, so that the peer shows 640 x 480 at once.
    EXPECT_EQ(log, (Log{"size 640 480", "title " + programStem()}));
}

// The only test that looks at the icon file: test cases may run side by side.
TEST_F(WindowModelTest, AnIconFileNamedLikeTheProgramBecomesTheIcon) {
    const std::string icon = programIconPath();
    // An assertion that ends the test: with a file already there the window without an icon could
    // not be checked, and the cleanup below would delete a file this test did not make.
    ASSERT_FALSE(fileExists(icon));
    auto withoutIcon = test::modelWindow(&log);
    EXPECT_EQ(withoutIcon->iconPath(), "");

    // The temporary stream closes the file at the end of this statement, so it exists before the
    // second window looks for it. One byte is enough, as only paths are compared.
    std::ofstream(icon).put('x');
    ASSERT_TRUE(fileExists(icon));
    // Removes the file on every way out of the test. Left behind, it would make the assertion
    // above fail on the next run.
    struct RemoveAtEnd {
        std::string path;
        ~RemoveAtEnd() { std::remove(path.c_str()); }
    } removeAtEnd{icon};
    log.clear();
    auto withIcon = test::modelWindow(&log);
    EXPECT_EQ(withIcon->iconPath(), icon);
    // Counts only this entry, as the log also holds the size and the title from the window's
    // creation.
    EXPECT_EQ(std::count(log.begin(), log.end(), "icon " + icon), 1);
}

TEST_F(WindowModelTest, WindowsAreListedInCreationOrder) {
    auto first = newProbe();
    auto second = newProbe();
    auto third = newProbe();
    EXPECT_EQ(windowList, (std::vector<std::shared_ptr<Window>>{first, second, third}));
}

TEST_F(WindowModelTest, ShowingOrHidingAnUnpositionedWindowCentresIt) {
    struct Case {
        int64_t x;
        int64_t y;
        bool show;
        bool centres;
    };
    // One unset coordinate is enough to centre, whether showing or hiding: 100,-1 shown expects
    // "centredPosition" and then "visible 1". Zero counts as a position, so 0,0 shown expects
    // "visible 1" alone.
    for (Case c : {Case{-1, -1, true, true}, Case{-1, -1, false, true}, Case{100, -1, true, true},
                   Case{-1, 50, false, true}, Case{100, 50, true, false}, Case{100, 50, false, false},
                   Case{0, 0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.show ? " show" : " hide"));
        auto window = newProbe();
        window->x(c.x);
        window->y(c.y);
        // The coordinate setters above write position entries of their own, which are not what is
        // compared here.
        log.clear();
        if (c.show)
            window->show();
        else
            window->hide();
        EXPECT_EQ(window->visible(), c.show);
        // Centred before it is shown, so that it appears in place.
        Log expected;
        if (c.centres) expected.push_back("centredPosition");
        expected.push_back(c.show ? "visible 1" : "visible 0");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(WindowModelTest, MinimizedStateFollowsMinimizeAndShowing) {
    auto window = newProbe();
    window->minimized(true);
    EXPECT_EQ(log, (Log{"minimize"}));
    EXPECT_TRUE(window->minimized());
    EXPECT_FALSE(window->visible());

    window->hide();
    EXPECT_TRUE(window->minimized()) << "hiding keeps the minimised state";

    log.clear();
    // More than undoing the minimising: the window was hidden, and this makes it visible. Hiding
    // it had already asked for a centred place, but with this peer the coordinates stay unset, so
    // showing asks again.
    window->minimized(false);
    EXPECT_EQ(log, (Log{"centredPosition", "visible 1"})) << "setting false shows the window";
    EXPECT_TRUE(window->visible());
    EXPECT_FALSE(window->minimized());
}

TEST_F(WindowModelTest, ShowModalShowsTheWindow) {
    auto parent = newProbe();
    auto dialog = newProbe();
    dialog->showModal(parent);
    // The owner is blocked only once the dialog is shown. Centred on its
    // owner first; this peer knows no screen, so on the screen then.
    EXPECT_EQ(log, (Log{"ownBy", "centredOn", "centredPosition", "visible 1", "blockOwner"}));
    EXPECT_TRUE(dialog->visible());
    // Becoming the owner of a modal window does not show a hidden window.
    EXPECT_FALSE(parent->visible());
}

TEST_F(WindowModelTest, SettersStoreTheirValuesAndShowThem) {
    auto window = newProbe();
    window->title("Hello World!!!");
    window->x(100);
    window->y(50);
    window->width(800);
    window->height(600);
    window->alwaysOnTop(true);
    window->iconPath("C:\\icons\\app.png");
    EXPECT_EQ(window->title(), "Hello World!!!");
    EXPECT_EQ(window->x(), 100);
    EXPECT_EQ(window->y(), 50);
    EXPECT_EQ(window->width(), 800);
    EXPECT_EQ(window->height(), 600);
    EXPECT_TRUE(window->alwaysOnTop());
    EXPECT_EQ(window->iconPath(), "C:\\icons\\app.png");
    EXPECT_EQ(window->clientWidth(), 0) << "the client size is the backend's to report";
    // Each setter passes on the whole pair with the other half as it stands: x(100) gives
    // "position 100 -1" because y is still unset, and width(800) gives "size 800 480" with the
    // initial height.
    EXPECT_EQ(log, (Log{"title Hello World!!!", "position 100 -1", "position 100 50", "size 800 480",
                        "size 800 600", "alwaysOnTop 1", "icon C:\\icons\\app.png"}));
}

TEST_F(WindowModelTest, AWindowHasOnlyOneControlButItCanBeReplaced) {
    auto window = newProbe();
    auto first = newControl();
    auto second = newControl();
    window->add(first);
    EXPECT_EQ(window->control(), first);
    EXPECT_EQ(first->parentWindow(), window);

    // The refusal comes before anything changes: the first control stays and the second gets no
    // parent.
    EXPECT_EQ(errorMessage([&] { window->add(second); }), "Window can have only one control.");
    EXPECT_EQ(window->control(), first);
    EXPECT_EQ(second->parentWindow(), nullptr);

    // The model peer reports no client size, so it is set by hand. With a real area and a filling
    // control, a relayout on replacement would leave a "relayout" entry in the log compared below.
    window->fClientWidth = 300;
    window->fClientHeight = 200;
    second->fWidthMode = WidthMode_Fill;
    log.clear();
    window->control(second);
    EXPECT_EQ(window->control(), second);
    EXPECT_EQ(second->parentWindow(), window);
    EXPECT_EQ(log, (Log{"content"})) << "replacing the control shows it and does not relay it out";
    // Replacing is not disposing: the old control only loses its parent, whereas disposing the
    // window disposes the control it holds.
    EXPECT_FALSE(first->fDisposed);
    EXPECT_EQ(first->parentWindow(), nullptr) << "the replaced control has left the window";

    EXPECT_EQ(errorMessage([&] { window->control(nullptr); }), "A window's control cannot be null.");
    EXPECT_EQ(window->control(), second);
}

TEST_F(WindowModelTest, RelayoutOffersTheClientAreaToTheContentControl) {
    auto window = newProbe();
    window->fClientWidth = 300;
    window->fClientHeight = 200;
    triggerRelayout(*window);  // no control yet: nothing to do

    auto control = newControl();
    control->fWidthMode = WidthMode_Fill;
    control->fHeightMode = HeightMode_Auto;
    window->add(control);
    log.clear();
    triggerRelayout(*window);
    EXPECT_EQ(log, (Log{"relayout 300 200"}));
    EXPECT_EQ(control->width(), 300);
    // Both dimensions were offered, 300 by 200: the filling width takes its 300, while the
    // automatic height comes to 50 and not to the 200 available.
    EXPECT_EQ(control->height(), 50);
}

// A handler replaces the default disposal, so one that wants the window closed has to dispose it
// itself.
TEST_F(WindowModelTest, CloseClickWithAHandlerLeavesTheDecisionToIt) {
    auto keep = newProbe();
    auto window = newProbe();
    int disposeCalls = 0;
    std::shared_ptr<Window> asked;
    window->onDispose([&](WindowDisposeEvent&) { ++disposeCalls; });
    window->onCloseClick([&](CloseClickEvent& event) { asked = event.window; });

    window->closeClick();
    EXPECT_EQ(asked, window);
    EXPECT_EQ(disposeCalls, 0);
    EXPECT_FALSE(window->fDisposed);
    EXPECT_EQ(windowList.size(), 2u);
}

TEST_F(WindowModelTest, CloseClickOnADisposedWindowAsksNoHandler) {
    auto keep = newProbe();
    auto window = newProbe();
    int asked = 0;
    window->onCloseClick([&](CloseClickEvent&) { ++asked; });
    window->dispose();
    window->closeClick();
    EXPECT_EQ(asked, 0);
}

TEST_F(WindowModelTest, CloseClickWithoutAHandlerDisposes) {
    auto keep = newProbe();
    auto window = newProbe();
    window->closeClick();
    EXPECT_TRUE(window->fDisposed);
    // Only the closed window leaves the list; the other stays open.
    EXPECT_EQ(windowList, (std::vector<std::shared_ptr<Window>>{keep}));
}

TEST_F(WindowModelTest, DisposeNotifiesFirstThenDisposesTheControlAndUnlistsTheWindow) {
    auto first = newProbe();
    auto window = newProbe();
    auto last = newProbe();
    auto control = newControl();
    window->add(control);
    control->onDispose([&](ControlDisposeEvent&) { log.push_back("control.onDispose"); });
    // The handler sees the window still whole: not marked disposed, its control attached and all
    // three windows listed.
    window->onDispose([&](WindowDisposeEvent& event) {
        log.push_back("window.onDispose");
        EXPECT_EQ(event.window, window);
        EXPECT_FALSE(window->fDisposed);
        EXPECT_EQ(window->control(), control);
        EXPECT_EQ(windowList.size(), 3u);
    });
    log.clear();

    window->dispose();
    // The native window goes last, once the controls living in it are gone.
    EXPECT_EQ(log, (Log{"window.onDispose", "control.onDispose", "control.destroy", "window.destroy"}));
    EXPECT_TRUE(window->fDisposed);
    EXPECT_TRUE(control->fDisposed);
    EXPECT_EQ(window->control(), nullptr);
    // The middle window is taken out and its neighbours keep their order.
    EXPECT_EQ(windowList, (std::vector<std::shared_ptr<Window>>{first, last}));
}

TEST_F(WindowModelTest, DisposingTheOnlyReferenceKeepsTheWindowAliveUntilDisposeEnds) {
    auto keep = newProbe();
    // A weak pointer watches the window without owning it, so the test itself does not keep it
    // alive.
    std::weak_ptr<Window> watch;
    {
        auto window = newProbe();
        watch = window;
    }
    ASSERT_FALSE(watch.expired()) << "windowList keeps the window";
    // When this statement ends no owner is left: dispose has taken the window off the list and the
    // pointer from lock is gone.
    watch.lock()->dispose();
    EXPECT_TRUE(watch.expired());
}

TEST_F(WindowModelTest, ASecondDisposeChangesNothing) {
    auto keep = newProbe();
    auto window = newProbe();
    int disposeCalls = 0;
    window->onDispose([&](WindowDisposeEvent&) { ++disposeCalls; });
    window->dispose();
    // Emptied so that a repeated "window.destroy" would be seen.
    log.clear();

    window->dispose();
    EXPECT_EQ(disposeCalls, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(windowList, (std::vector<std::shared_ptr<Window>>{keep}));
}

TEST_F(WindowModelTest, EventEntriesCallTheHandlerWhenOneIsSet) {
    auto window = newProbe();
    ResizeEvent resize{window};
    DropFilesEvent drop{window, {"a.txt", "b.txt"}};
    KeyboardEvent key{window, nullptr, Key_Return, 13, "\r", false};

    // Without handlers nothing happens.
    window->handleResizeEvent(resize);
    window->handleDropFilesEvent(drop);
    window->handleKeyDownEvent(key);
    EXPECT_FALSE(key.handled);

    // Holds the addresses of the records, which shows that each handler gets the caller's own
    // record and not a copy. That is what lets the handled mark reach the caller.
    std::vector<const void*> seen;
    window->onResize([&](ResizeEvent& e) { seen.push_back(&e); });
    window->onDropFiles([&](DropFilesEvent& e) { seen.push_back(&e); });
    window->onKeyDown([&](KeyboardEvent& e) {
        seen.push_back(&e);
        e.handled = true;
    });
    window->handleResizeEvent(resize);
    window->handleDropFilesEvent(drop);
    window->handleKeyDownEvent(key);
    EXPECT_EQ(seen, (std::vector<const void*>{&resize, &drop, &key}));
    EXPECT_TRUE(key.handled) << "the handler marks the caller's record";

    // A null handler removes the one that was set, so passing the resize in again leaves the count
    // at 3.
    window->onResize(nullptr);
    EXPECT_FALSE(window->onResize());
    window->handleResizeEvent(resize);
    EXPECT_EQ(seen.size(), 3u);
}

// Whether the thread's event loop has been asked to end; takes the request.
bool quitRequested() {
    MSG message{};
    // The filter lets only the quit message through, and removing it keeps the request from
    // reaching a later test on the same thread. A test that causes a request should therefore take
    // it before it ends.
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// The last window ends the event loop, not the process: code after dispose
// runs, and so does the program's own main after app.run() returns.
TEST_F(WindowModelTest, DisposingTheLastWindowEndsTheLoopAfterItsHandler) {
    quitOnLastWindowClose = true;
    auto window = test::modelWindow();
    bool handled = false;
    window->onDispose([&](WindowDisposeEvent&) {
        handled = true;
        // An early request would be taken by this very call, and the check after dispose would
        // then fail as well.
        EXPECT_FALSE(quitRequested()) << "not before the handler";
    });
    window->dispose();
    EXPECT_TRUE(handled);
    EXPECT_TRUE(window->fDisposed);
    EXPECT_TRUE(quitRequested());
}

TEST_F(WindowModelTest, ClosingTheLastWindowWithoutAHandlerEndsTheLoop) {
    quitOnLastWindowClose = true;
    auto window = test::modelWindow();
    window->closeClick();
    EXPECT_TRUE(window->fDisposed);
    EXPECT_TRUE(quitRequested());
}

TEST_F(WindowModelTest, TheLoopEndsOnlyWithTheLastOfTwoWindows) {
    quitOnLastWindowClose = true;
    auto first = test::modelWindow();
    auto second = test::modelWindow();
    first->dispose();
    EXPECT_EQ(windowList.size(), 1u);
    // With one window still listed no request may be waiting, although the flag is on.
    EXPECT_FALSE(quitRequested());
    second->dispose();
    EXPECT_TRUE(quitRequested());
}

TEST_F(WindowModelTest, WithoutQuitOnLastWindowCloseTheLoopGoesOn) {
    auto window = test::modelWindow();
    window->dispose();
    EXPECT_TRUE(window->fDisposed);
    EXPECT_TRUE(windowList.empty());
    // SetUp has turned the flag off, so an empty list alone does not end the loop.
    EXPECT_FALSE(quitRequested());
}

}  // namespace
}  // namespace orvo

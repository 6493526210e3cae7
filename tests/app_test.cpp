/*
 * Tests the application object: its defaults after start-up, DPI scaling, message handling,
 * message boxes, quitting, and the way an error leaves the loop. The App fixture starts the
 * toolkit for its suite, and the tests then read or overwrite the toolkit's globals directly, so a
 * test that changes one has to mind what the next test finds. A message box blocks its caller, so
 * a thread timer answers it from inside the box's own loop and reports through a file-level struct
 * that the test resets beforehand. Failures that end a program are provoked in a helper process,
 * whose exit code, output and boxes are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "child_process.h"
#include "model_peer.h"
#include "control.h"
#include "dialogs.h"
#include "error_bridge.h"
#include "system_functions.h"
#include "toolkit_session.h"
#include "wine_paths.h"
#include "window.h"

namespace orvo {
namespace {

using test::prefixDpi;

// init runs once per process (ctest runs each test case in its own).
class App : public ::testing::Test {
protected:
    // The fixtures derived from App inherit this and form suites of their own, so a run of several
    // suites in one process calls it once for each of them.
    static void SetUpTestSuite() {
        test::startToolkit();
    }
};

// GetSysColor gives red, green and blue without an alpha, so 255 is filled in here to make a whole
// Color that can be compared with the toolkit's defaults.
Color systemColor(int index) {
    DWORD value = GetSysColor(index);
    return Color{GetRValue(value), GetGValue(value), GetBValue(value), 255};
}

TEST_F(App, DefaultsAfterInit) {
    EXPECT_EQ(app.defaultFontFamily(), "Arial");
    EXPECT_EQ(fSystemDpi, prefixDpi());
    // At 144 DPI the size is 15 * 144 / 96 = 22.5. Every other DPI falls into the second branch
    // and expects the unscaled 15, which fits a prefix at 96; a prefix at a third DPI would need a
    // case of its own.
    EXPECT_DOUBLE_EQ(app.defaultFontSize(), prefixDpi() == 144 ? 22.5 : 15.0);
    EXPECT_EQ(app.defaultTextColor(), systemColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(fDefaultBackgroundColor, systemColor(COLOR_BTNFACE));
    EXPECT_EQ(fScrollbarSize, prefixDpi() == 144 ? 26 : 17);
    EXPECT_EQ(pTimers.size(), 0u);
    EXPECT_GE(pTimers.bucket_count(), 64u);
}

TEST_F(App, HiddenDefaultParentWindow) {
    ASSERT_NE(pDefaultParentWindow, nullptr);
    EXPECT_FALSE(IsWindowVisible(pDefaultParentWindow));
    EXPECT_EQ(GetParent(pDefaultParentWindow), nullptr);
    // GetParent reports an owner for popup windows but not for overlapped ones, so the owner is
    // asked for separately.
    EXPECT_EQ(GetWindow(pDefaultParentWindow, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(pDefaultParentWindow, GWLP_USERDATA), 0);
    // Room for the one-character name and more: GetClassNameW cuts a name that does not fit, and a
    // cut longer name still differs from the expected one.
    wchar_t className[8] = {};
    GetClassNameW(pDefaultParentWindow, className, 8);
    EXPECT_STREQ(className, L"1");
    // An overlapped window has no style bit of its own (WS_OVERLAPPED is 0), so it is recognised
    // by the absence of the child and popup bits.
    EXPECT_EQ(GetWindowLongW(pDefaultParentWindow, GWL_STYLE) & (WS_CHILD | WS_POPUP | WS_VISIBLE), 0);
}

TEST_F(App, RegistersTheThreeWindowClasses) {
    struct Case {
        const wchar_t* name;
        UINT style;
    };
    // Class "3" alone asks for a full repaint when its width or height changes; the other two must
    // have no class style at all, so the styles are compared whole and not bit by bit.
    for (auto [name, style] : {Case{L"1", 0u}, Case{L"3", UINT(CS_VREDRAW | CS_HREDRAW)}, Case{L"2", 0u}}) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass));
        EXPECT_EQ(windowClass.style, style);
        EXPECT_EQ(windowClass.cbClsExtra, 0);
        EXPECT_EQ(windowClass.cbWndExtra, 0);
        EXPECT_NE(windowClass.hCursor, nullptr);
        EXPECT_NE(windowClass.hbrBackground, nullptr);
    }
}

TEST_F(App, SecondInitFailsAndKeepsTheFirst) {
    // Kept from before the second call, so that the checks at the end can tell the first window
    // from a newly made one.
    HWND parent = pDefaultParentWindow;
    try {
        app.init();
        // FAIL records the failure and returns from the test; it throws nothing the catch below
        // could take for the expected error.
        FAIL() << "a second init must raise";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "'app.init()' must not be called a second time.");
    }
    EXPECT_EQ(pDefaultParentWindow, parent);
    EXPECT_TRUE(IsWindow(parent));
    EXPECT_EQ(app.defaultFontFamily(), "Arial");
}

// Needs no running toolkit, since scaleToDpi is steered here through fSystemDpi alone. The value
// found is put back after each test, so other suites in the same process keep their DPI.
class DpiScaling : public ::testing::Test {
protected:
    void SetUp() override { savedDpi = fSystemDpi; }
    void TearDown() override { fSystemDpi = savedDpi; }
    int64_t savedDpi = 96;
};

TEST_F(DpiScaling, IntegersTruncateTowardsZero) {
    struct Case {
        int64_t dpi, value, expected;
    };
    // The cases with a remainder settle the rounding: 5 at 144 DPI is 7.5 and gives 7, and -5
    // gives -7 where rounding down would give -8. A DPI below 96 shrinks: 3 * 72 / 96 = 2.25 gives
    // 2.
    for (auto [dpi, value, expected] : {Case{96, 10, 10}, Case{120, 10, 12}, Case{120, 1, 1}, Case{144, 5, 7},
                                        Case{144, 50, 75}, Case{144, -5, -7}, Case{192, 0, 0}, Case{72, 3, 2}}) {
        fSystemDpi = dpi;
        EXPECT_EQ(scaleToDpi(value), expected) << value << " at " << dpi;
    }
}

TEST_F(DpiScaling, FloatsKeepTheirFraction) {
    struct Case {
        int64_t dpi;
        double value, expected;
    };
    // The double overload keeps what the integer one cuts off: 5.0 at 144 DPI stays 7.5.
    for (auto [dpi, value, expected] : {Case{96, 15.0, 15.0}, Case{144, 15.0, 22.5}, Case{120, 1.0, 1.25},
                                        Case{144, 5.0, 7.5}}) {
        fSystemDpi = dpi;
        EXPECT_DOUBLE_EQ(scaleToDpi(value), expected) << value << " at " << dpi;
    }
}

class HighDpiSupport : public App {
protected:
    void SetUp() override {
        // The suite's start-up has already applied the system's DPI to both globals. They go back
        // to the unscaled values before each test, so that what is checked afterwards is the work
        // of pEnableHighDpiSupport alone.
        fSystemDpi = 96;
        fDefaultFontSize = 15.0;
    }

    // The system's loader, with one library or function missing.
    static SystemLoader without(std::string missing) {
        const SystemLoader& system = systemDirectoryLoader();
        // Both lambdas capture by value, so each holds its own copy of the name and of the system
        // loader and the result outlives this call. One name serves libraries and functions alike:
        // it is compared with both and matches the one it belongs to.
        return SystemLoader{
            [=](const char* library) { return missing == library ? nullptr : system.loadLibrary(library); },
            [=](HMODULE library, const char* function) {
                return missing == function ? nullptr : system.getProcAddress(library, function);
            },
        };
    }
};

TEST_F(HighDpiSupport, ReadsTheSystemDpiWhenTheSystemOffersIt) {
    pEnableHighDpiSupport();
    EXPECT_EQ(fSystemDpi, prefixDpi());
    EXPECT_DOUBLE_EQ(fDefaultFontSize, 15.0 * prefixDpi() / 96);
}

TEST_F(HighDpiSupport, StaysUnscaledWhenAPieceIsMissing) {
    // Nothing is reset between the two rounds: the second one starts from 96 and 15.0 because the
    // first must have left them alone.
    for (const char* missing : {"Shcore.dll", "SetProcessDpiAwareness"}) {
        pEnableHighDpiSupport(without(missing));
        EXPECT_EQ(fSystemDpi, 96) << "without " << missing;
        EXPECT_DOUBLE_EQ(fDefaultFontSize, 15.0) << "without " << missing;
    }
}

// On Windows a window's DPI awareness is fixed when it is made, and every
// control is made under the hidden parent window and moved into its
// window: the process must be aware before that first window exists. (Wine
// neither changes a running process's awareness nor checks moves across
// it, so the order of the calls is what is checked here.)
std::vector<std::string> initCalls;

// Uses no fixture, because App's set-up would already have run the one init a process allows. The
// functions are bound first, and then two of their pointers are replaced by recorders that pass
// the call on.
TEST(AppInit, SwitchesTheDpiAwarenessBeforeItMakesAnyWindow) {
    bindSystemFunctions();
    // Static, so that the lambdas below can use the saved pointers without capturing them: a
    // lambda with a capture does not convert to a plain function pointer.
    static decltype(sys::GetDeviceCaps) getDeviceCaps = sys::GetDeviceCaps;
    static decltype(sys::CreateWindowExW) createWindow = sys::CreateWindowExW;
    sys::GetDeviceCaps = [](HDC deviceContext, int index) {
        initCalls.push_back("read the screen's DPI");
        return getDeviceCaps(deviceContext, index);
    };
    sys::CreateWindowExW = [](DWORD extended, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int width,
                              int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
        initCalls.push_back("make a window");
        return createWindow(extended, className, name, style, x, y, width, height, parent, menu, instance, parameter);
    };
    app.init();
    // The real functions go back before the first assertion, which may leave the test early.
    sys::GetDeviceCaps = getDeviceCaps;
    sys::CreateWindowExW = createWindow;
    ASSERT_GE(initCalls.size(), 2u);
    EXPECT_EQ(initCalls.front(), "read the screen's DPI");
    EXPECT_EQ(fScrollbarSize, GetSystemMetrics(SM_CXVSCROLL));
}

// A window procedure that counts its messages and raises on WM_APP.
int appMessages = 0;

LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // An exception must not travel through the system's code that calls a window procedure, so
    // pGuard holds it here and processEvents raises it again later. The return type is spelled out
    // because the branches return an int and an LRESULT, from which a lambda cannot deduce one
    // type.
    return pGuard<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_APP) {
            // Counted before the raise, so a message whose handling fails is counted too.
            ++appMessages;
            if (wParam == 1) raiseError("raised inside a window procedure");
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

HWND countingWindow() {
    // A static initialiser runs once, and registering the same class name a second time would
    // fail.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = countingProcedure;
        windowClass.lpszClassName = L"orvo-test-counting";
        return RegisterClassExW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    // HWND_MESSAGE makes a message-only window: it is not shown and receives no broadcasts, so
    // WM_APP reaches it only when a test posts it.
    return CreateWindowExW(0, L"orvo-test-counting", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

TEST_F(App, ProcessEventsHandlesWhatIsQueuedAndReturns) {
    HWND window = countingWindow();
    appMessages = 0;
    app.processEvents();  // an empty queue returns at once
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    app.processEvents();
    EXPECT_EQ(appMessages, 2);
    DestroyWindow(window);
}

TEST_F(App, ErrorInAWindowProcedureSurfacesFromProcessEvents) {
    HWND window = countingWindow();
    appMessages = 0;
    PostMessageW(window, WM_APP, 1, 0);
    try {
        app.processEvents();
        FAIL() << "the handler's error must surface";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "raised inside a window procedure");
    }
    EXPECT_EQ(appMessages, 1);
    EXPECT_NO_THROW(app.processEvents()) << "the error is reported once";
    DestroyWindow(window);
}

// Reads and closes the thread's message box from a timer inside its modal loop.
struct BoxReport {
    bool seen = false;
    // Starts as true, the opposite of what the alert test expects, so a timer that found no box
    // cannot pass for an unowned one.
    bool owned = true;
    std::wstring title;
    std::wstring text;
} boxReport;

// Other test programs may show boxes at the same time: only this thread's counts.
HWND visibleBoxOfThisThread() {
    HWND found = nullptr;
    // The address of the result travels through the LPARAM, as the callback can capture nothing.
    // Returning FALSE ends the walk at the first match; with no match the result stays null.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            // #32770 is the system's window class for dialogs, message boxes included.
            if (IsWindowVisible(window) && std::wstring(className) == L"#32770") {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK closeBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = visibleBoxOfThisThread();
    // The box may not be up at this tick. The timer is left running then, and the next tick looks
    // again.
    if (!box) return;
    KillTimer(nullptr, timer);
    boxReport.seen = true;
    boxReport.owned = GetWindow(box, GW_OWNER) != nullptr;
    wchar_t buffer[256] = {};
    GetWindowTextW(box, buffer, 256);
    boxReport.title = buffer;
    GetDlgItemTextW(box, 0xFFFF, buffer, 256);
    boxReport.text = buffer;
    // Posted and not sent, so this callback returns before the box handles the command and closes.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(App, AlertWithoutWindowShowsAnUnownedBox) {
    boxReport = {};
    // A timer without a window belongs to the thread: the system picks its id and hands it to the
    // callback, which needs it to stop the timer. It must be set before alert, which does not
    // return until the box is closed.
    SetTimer(nullptr, 0, 20, closeBox);
    alert(nullptr, "こんにちは, Ā", "Notice");
    EXPECT_TRUE(boxReport.seen);
    EXPECT_FALSE(boxReport.owned);
    EXPECT_EQ(boxReport.title, L"Notice");
    EXPECT_EQ(boxReport.text, L"こんにちは, Ā");
}

// A box to answer: which buttons and icon it shows, and the button a timer
// inside its modal loop presses.
struct BoxPress {
    int button = IDOK;
    std::vector<int> buttonsShown;
    HICON icon = nullptr;
} boxPress;

void CALLBACK pressBoxButton(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = visibleBoxOfThisThread();
    if (!box) return;
    KillTimer(nullptr, timer);
    // The ids are probed in this order, so buttonsShown follows it and not the order on screen.
    // The expected lists below are written the same way, with Cancel before Yes and No.
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
        if (GetDlgItem(box, id)) boxPress.buttonsShown.push_back(id);
    // The box's icon is a static control of its own.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0))) boxPress.icon = icon;
    PostMessageW(GetDlgItem(box, boxPress.button), BM_CLICK, 0, 0);
}

TEST_F(App, MessageBoxesShowTheirButtonsAndIconAndReturnThePressedOne) {
    struct Case {
        MessageBoxButtons buttons;
        MessageBoxIcon icon;
        std::vector<int> shown;
        int systemIcon;  // the system icon's resource number; 0 for none
        int pressed;
        MessageBoxResult result;
    };
    std::vector<Case> cases{
        {MessageBoxButtons_Ok, MessageBoxIcon_Information, {IDOK}, 32516, IDOK, MessageBoxResult_Ok},
        {MessageBoxButtons_OkCancel, MessageBoxIcon_Warning, {IDOK, IDCANCEL}, 32515, IDOK, MessageBoxResult_Ok},
        {MessageBoxButtons_OkCancel, MessageBoxIcon_Error, {IDOK, IDCANCEL}, 32513, IDCANCEL,
         MessageBoxResult_Cancel},
        {MessageBoxButtons_YesNo, MessageBoxIcon_Question, {IDYES, IDNO}, 32514, IDYES, MessageBoxResult_Yes},
        {MessageBoxButtons_YesNo, MessageBoxIcon_None, {IDYES, IDNO}, 0, IDNO, MessageBoxResult_No},
        {MessageBoxButtons_YesNoCancel, MessageBoxIcon_Question, {IDCANCEL, IDYES, IDNO}, 32514, IDCANCEL,
         MessageBoxResult_Cancel},
        {MessageBoxButtons_YesNoCancel, MessageBoxIcon_Question, {IDCANCEL, IDYES, IDNO}, 32514, IDNO,
         MessageBoxResult_No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", pressing " << c.pressed);
        // Names the button to press and empties the last case's findings; it must come before the
        // timer, whose callback appends to them.
        boxPress = BoxPress{c.pressed, {}, nullptr};
        boxReport = {};
        SetTimer(nullptr, 0, 20, pressBoxButton);
        EXPECT_EQ(messageBox(nullptr, "Save the changes to \"日本.txt\"?", "Editor", c.buttons, c.icon), c.result);
        EXPECT_EQ(boxPress.buttonsShown, c.shown);
        // LoadIconW hands out a shared handle for a system icon, so the same icon means the same
        // handle and comparing the two is enough.
        EXPECT_EQ(boxPress.icon, c.systemIcon ? LoadIconW(nullptr, MAKEINTRESOURCEW(c.systemIcon)) : nullptr);
    }
}

TEST_F(App, MessageBoxRefusesUnknownButtonsAndIcons) {
    EXPECT_EQ(test::errorOf([] { messageBox(nullptr, "text", "title", static_cast<MessageBoxButtons>(4)); }),
              "Unknown message box buttons 4.");
    EXPECT_EQ(test::errorOf([] {
                  messageBox(nullptr, "text", "title", MessageBoxButtons_Ok, static_cast<MessageBoxIcon>(-1));
              }),
              "Unknown message box icon -1.");
    // No timer is set in this test, so the refusal has to come before a box opens: an open box
    // would block the test for good.
    EXPECT_EQ(visibleBoxOfThisThread(), nullptr);
}

// The loop ends at a quit with the code it names, windows open or not, and
// starts again at the next run.
TEST_F(App, QuitEndsTheLoopWithItsExitCode) {
    auto window = newWindow("Open");
    window->show();
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit an int
    // before it is negated.
    for (int64_t code : {int64_t{7}, int64_t{0}, int64_t{-2147483647 - 1}}) {
        app.startTimer(20, [code](TimerEvent&) { app.quit(code); }, false);
        app.run();
        EXPECT_EQ(app.exitCode(), code);
        EXPECT_TRUE(window->visible());
    }
    // 2^31 is one more than the largest signed 32-bit value. The refused call must leave the exit
    // code of the last run in place, as the next check shows.
    EXPECT_EQ(test::errorOf([] { app.quit(int64_t{1} << 31); }), "Value 2147483648 is out of the signed 32-bit range.");
    EXPECT_EQ(app.exitCode(), -2147483647 - 1);
    // With the flag on, disposing of the last window would ask for a quit that nothing here waits
    // for, so it is off during the dispose.
    quitOnLastWindowClose = false;
    window->dispose();
    quitOnLastWindowClose = true;
}

// Outside app.run(), the quit the last window's dispose asks for waits for
// the loop only until another window is made: the later window's messages
// (its paint) are handled by processEvents, and the loop ends at its own
// dispose, not before.
TEST_F(App, AWindowMadeAfterTheLastOnesDisposeTakesBackItsQuit) {
    ASSERT_TRUE(quitOnLastWindowClose);
    ASSERT_TRUE(windowList.empty());
    auto first = newWindow("First");
    first->show();
    first->dispose();
    app.processEvents();
    MSG quit{};
    // PM_NOREMOVE looks at the quit and leaves it queued, so the window made next has something to
    // take back.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the quit is for the loop";

    auto later = newWindow("Later");
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "a quit waits";
    auto drawn = newControl();
    int paints = 0;
    drawn->onDraw([&](DrawEvent&) { ++paints; });
    later->add(drawn);
    later->show();
    EXPECT_TRUE(test::pumpUntil([&] { return paints > 0; })) << "the later window was never painted";

    bool disposed = false;
    int64_t disposer = app.startTimer(200, [&](TimerEvent&) {
        disposed = true;
        later->dispose();
    }, false);
    // Ends a loop the dispose did not end, with a code of its own.
    int64_t guard = app.startTimer(20000, [](TimerEvent&) { app.quit(99); }, false);
    app.run();
    // Both timers are stopped even if one has fired: the disposer's handler refers to locals of
    // this test, and the guard would otherwise still be pending.
    app.stopTimer(disposer);
    app.stopTimer(guard);
    EXPECT_TRUE(disposed) << "the loop ended before the later window's dispose";
    EXPECT_EQ(app.exitCode(), 0) << "the loop went on after the last window's dispose";
    EXPECT_TRUE(windowList.empty());
}

// Changing an application default reaches every control, at any depth, that
// still follows it.
class Branch : public Control {
public:
    // Filled in by the tests directly; childControls passes it on, and that is how a walk from a
    // root reaches the deeper controls.
    std::vector<std::shared_ptr<Control>> children;
    std::vector<std::shared_ptr<Control>> childControls() override { return children; }
};

template <class T>
std::shared_ptr<T> initialised() {
    auto control = test::modelControl<T>();
    control->init();
    return control;
}

class DefaultPropagation : public App {
protected:
    void SetUp() override {
        quitOnLastWindowClose = false;
        for (auto& window : windows) {
            window = test::modelWindow();
        }
        // window 0: root -> {leaf, branch -> {deep}}; window 1: another root.
        root = initialised<Branch>();
        branch = initialised<Branch>();
        leaf = initialised<Control>();
        deep = initialised<Control>();
        other = initialised<Control>();
        // Belongs to no window, to show where the spreading of a default ends.
        loose = initialised<Control>();
        branch->children = {deep};
        root->children = {leaf, branch};
        windows[0]->control(root);
        windows[1]->control(other);
    }

    void TearDown() override {
        // The window list is global, so it is emptied for the next test in this process, and only
        // then does quitting on the last close come back on.
        windowList.clear();
        quitOnLastWindowClose = true;
    }

    std::shared_ptr<Window> windows[2];
    std::shared_ptr<Branch> root, branch;
    std::shared_ptr<Control> leaf, deep, other, loose;

    using Controls = std::vector<std::shared_ptr<Control>>;
};

TEST_F(DefaultPropagation, TextColorReachesDefaultFollowersOnly) {
    leaf->textColor(rgb(1, 2, 3));
    app.defaultTextColor(rgb(200, 0, 0));
    for (const auto& control : Controls{root, branch, deep, other}) EXPECT_EQ(control->textColor(), rgb(200, 0, 0));
    EXPECT_EQ(leaf->textColor(), rgb(1, 2, 3));
    EXPECT_NE(loose->textColor(), rgb(200, 0, 0)) << "a control in no window is not walked";
    // The new value must not count as the control's own, or the next change of the default would
    // pass it by.
    EXPECT_TRUE(deep->fTextColor.followsDefault());
}

TEST_F(DefaultPropagation, BackgroundColorReachesDefaultFollowersOnly) {
    // The control with a colour of its own lies below one that follows the default, so both are
    // met on the same path.
    deep->backgroundColor(rgb(9, 9, 9));
    app.defaultBackgroundColor(rgb(0, 200, 0, 0));
    for (const auto& control : Controls{root, branch, leaf, other}) EXPECT_EQ(control->backgroundColor(), rgb(0, 200, 0, 0));
    EXPECT_EQ(deep->backgroundColor(), rgb(9, 9, 9));
    EXPECT_NE(loose->backgroundColor(), rgb(0, 200, 0, 0));
}

TEST_F(DefaultPropagation, FontFamilyReachesDefaultFollowersOnly) {
    other->fontFamily("Consolas");
    app.defaultFontFamily("Liberation Serif");
    for (const auto& control : Controls{root, branch, leaf, deep}) EXPECT_EQ(control->fontFamily(), "Liberation Serif");
    EXPECT_EQ(other->fontFamily(), "Consolas");
    EXPECT_EQ(loose->fontFamily(), "Arial");
}

using test::runChild;
using test::withoutCarriageReturns;
using test::windowsPath;

TEST(RunErrorPath, HandlerErrorIsShownWrittenAndEndsWithExitCodeOne) {
    auto result = runChild(windowsPath(UNHANDLED_ERROR_EXE), {"handler"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u) << "a failure is not reported as success";
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].title, "Error");
    const std::string& text = result.boxes[0].text;
    // rfind with position 0 can match at the very start only, which makes it a test for a prefix.
    EXPECT_EQ(text.rfind("raised by a handler\r\n\r\n", 0), 0u) << text;
    for (const char* frame : {"main", "run", "handleException", "defaultExceptionHandler"})
        EXPECT_NE(text.find(frame), std::string::npos) << frame << " in the trace:\n" << text;
    // The box's text has its lines ended by \r\n, so the carriage returns are taken out of both
    // sides before they are compared.
    EXPECT_EQ(withoutCarriageReturns(result.standardOutput),
              "Error: unhandled exception: " + withoutCarriageReturns(text) + "\n");
}

TEST(RunErrorPath, OfTwoErrorsKeptAtOnceTheFirstEndsTheProgramAndTheSecondIsNamed) {
    auto result = runChild(windowsPath(UNHANDLED_ERROR_EXE), {"two-errors"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text.rfind("raised by a handler\r\n", 0), 0u) << result.boxes[0].text;
    EXPECT_NE(result.standardError.find("Error lost while another was raised: raised by a second handler"),
              std::string::npos)
        << result.standardError;
}

// A repeating timer whose handler raised with no error handler set is not
// run again inside the error report's loop: the program is ending for that
// error. (The helper's other timer would close the box after twenty ticks
// with it open; the test closes it otherwise.)
TEST(RunErrorPath, NoTimerRunsWhileTheReportOfAnEndingErrorIsOpen) {
    auto result = runChild(windowsPath(UNHANDLED_ERROR_EXE), {"throwing-timer"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text.rfind("raised by a timer\r\n", 0), 0u) << result.boxes[0].text;
    // The prefix allows one tick before the error's text: a second run of the handler would put
    // another line between them.
    EXPECT_EQ(withoutCarriageReturns(result.standardOutput).rfind("tick\nError: unhandled exception: raised by a timer", 0),
              0u)
        << result.standardOutput;
    EXPECT_EQ(result.standardError, "");
}

// The code a program quits with is the process's exit code, through the
// documented start-up.
TEST(RunErrorPath, TheCodeGivenToQuitIsTheExitCode) {
    auto result = runChild(windowsPath(UNHANDLED_ERROR_EXE), {"quit-3"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3u);
    EXPECT_TRUE(result.boxes.empty());
}

// Misuse in the order of the first calls: a clear error, never a crash.
TEST(RunErrorPath, StartingInTheWrongOrderRaisesAClearError) {
    const struct {
        const char* mode;
        const char* error;
    } cases[] = {
        {"init-before-binding", "'bindSystemFunctions()' needs to be called before 'app.init()'."},
        {"control-before-init", "'app.init()' needs to be called before creating a control."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        auto result = runChild(windowsPath(UNHANDLED_ERROR_EXE), {row.mode});
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1u);
        EXPECT_NE(result.standardError.find(row.error), std::string::npos) << result.standardError;
    }
}

TEST(RunErrorPath, ErrorBeforeTheLoopEndsWithExitCodeOne) {
    // Unlike a handler's error, which is shown in a box and written to standard output, one raised
    // before the loop appears on standard error alone.
    auto result = runChild(windowsPath(UNHANDLED_ERROR_EXE), {"before-loop"});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_NE(result.standardError.find("raised before the loop"), std::string::npos) << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
}

}  // namespace
}  // namespace orvo

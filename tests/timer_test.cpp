// Timers and calls queued from other threads, run by the toolkit's own
// event loop (app.run) and by a message box's modal loop.
#include <gtest/gtest.h>

#include <map>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "app_impl.h"
#include "call_queue.h"
#include "child_process.h"
#include "error_bridge.h"
#include "key_input.h"
#include "label.h"
#include "layout_container.h"
#include "native_window_test.h"
#include "platform.h"
#include "text_box.h"
#include "window.h"
#include "toolkit_session.h"
#include "wine_paths.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using test::errorOf;

// Ends a wait that would otherwise hang the test: once the time is up it
// runs its ending (quit the loop, close the box) and remembers it did. A
// thread timer of the system's own, so it does not depend on the code under
// test.
class Deadline {
public:
    Deadline(std::chrono::milliseconds timeout, std::function<void()> ending) {
        sEnding = std::move(ending);
        sExpired = false;
        fTimer = SetTimer(nullptr, 0, UINT(timeout.count()), expire);
    }
    ~Deadline() {
        KillTimer(nullptr, fTimer);
        sEnding = nullptr;
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool expired() const { return sExpired; }

private:
    static void CALLBACK expire(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        sExpired = true;
        if (sEnding) sEnding();
    }

    static inline std::function<void()> sEnding;
    static inline bool sExpired = false;
    UINT_PTR fTimer = 0;
};

// The message box of this thread, shown or about to be; other test
// programs may show boxes at the same time.
HWND boxOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) != L"#32770") return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Whether a box was there to close.
bool closeBox() {
    HWND box = boxOfThisThread();
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    return box != nullptr;
}

// Where the code under test runs: the toolkit's event loop, or the modal
// loop of a message box opened on the GUI thread. Each runs until finish()
// is called or the time is up; run returns false on a timeout.
struct Loop {
    const char* name;
    std::function<bool(std::chrono::milliseconds timeout)> run;
    std::function<void()> finish;
    bool inABox;
};

bool runEventLoop(std::chrono::milliseconds timeout) {
    Deadline deadline(timeout, [] { quitMainLoop(); });
    app.run();
    return !deadline.expired();
}

bool runMessageBox(std::chrono::milliseconds timeout) {
    Deadline deadline(timeout, [] { closeBox(); });
    alert(nullptr, "Waiting for the test", "Busy");
    return !deadline.expired();
}

bool boxClosedByTheTest = false;

const std::array<Loop, 2> loops = {
    Loop{"event loop", runEventLoop, [] { quitMainLoop(); }, false},
    Loop{"message box", runMessageBox, [] { boxClosedByTheTest = closeBox(); }, true},
};

// Every test starts a toolkit of its own (ctest runs each in its own
// process). Errors reaching run's error path are written down; a test that
// expects none finds the list empty at its end.
class Timers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::startToolkit(); }

    void SetUp() override {
        errorsHandled.clear();
        fErrorHandler = [] {
            try {
                std::rethrow_exception(currentError());
            } catch (const std::exception& error) {
                errorsHandled.push_back(error.what());
            }
        };
    }

    void TearDown() override {
        fErrorHandler = nullptr;
        EXPECT_EQ(errorsHandled, std::vector<std::string>{}) << "errors no test expected";
        // Nothing is left running, in the table or in the system.
        EXPECT_TRUE(pTimers.empty());
        for (int64_t id : started) EXPECT_FALSE(KillTimer(pDefaultParentWindow, UINT_PTR(id))) << "timer " << id;
    }

    int64_t start(int64_t intervalMs, std::function<void(TimerEvent&)> handler, bool repeat = true) {
        int64_t id = app.startTimer(intervalMs, std::move(handler), repeat);
        started.push_back(id);
        return id;
    }

    static inline std::vector<std::string> errorsHandled;
    std::vector<int64_t> started;
};

// Runs before any other suite, while app.init() has not run.
TEST(TimersBeforeInit, StartingATimerOrQueueingACallIsAClearError) {
    if (pDefaultParentWindow) GTEST_SKIP() << "app.init() has run in this process already";
    bindSystemFunctions();
    initToolkitGlobals();
    EXPECT_EQ(errorOf([] { app.startTimer(20, [](TimerEvent&) {}); }),
              "'app.init()' needs to be called before starting a timer.");
    EXPECT_EQ(errorOf([] { app.queue([] {}); }), "'app.init()' needs to be called before 'app.queue()'.");
    EXPECT_TRUE(pTimers.empty());
    EXPECT_NO_THROW(app.stopTimer(1)) << "no timer to stop";
}

TEST_F(Timers, ARepeatingTimerFiresAtItsIntervalUntilStopped) {
    std::vector<int64_t> idsSeen;
    int ticksWhenStopped = -1;
    auto begin = std::chrono::steady_clock::now();
    auto fifthTick = begin;
    int64_t id = start(20, [&](TimerEvent& event) {
        idsSeen.push_back(event.id);
        if (idsSeen.size() != 5) return;
        fifthTick = std::chrono::steady_clock::now();
        // Stopped from outside its handler, then the loop runs on a while.
        app.queue([&, id = event.id] {
            ticksWhenStopped = int(idsSeen.size());
            app.stopTimer(id);
            start(200, [](TimerEvent&) { quitMainLoop(); }, false);
        });
    });
    ASSERT_TRUE(runEventLoop(10s));
    EXPECT_EQ(ticksWhenStopped, 5);
    EXPECT_EQ(idsSeen, std::vector<int64_t>(5, id)) << "no tick after the stop";
    EXPECT_GE(fifthTick - begin, 70ms) << "five ticks of 20 ms, less the system's rounding";
}

TEST_F(Timers, AOneShotFiresOnceAndHasLeftTheTableWhenItRuns) {
    int runs = 0;
    bool listedWhileRunning = true;
    int64_t id = start(20, [&](TimerEvent& event) {
        ++runs;
        listedWhileRunning = pTimers.contains(event.id);
    }, false);
    EXPECT_TRUE(pTimers.contains(id));
    // Ten of its intervals later, it has had every chance to fire again.
    start(200, [](TimerEvent&) { quitMainLoop(); }, false);
    ASSERT_TRUE(runEventLoop(10s));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(listedWhileRunning);
}

// Writes down its own end, so a handler whose captures were destroyed under
// it reads false.
struct Alive {
    bool alive = true;
    ~Alive() { alive = false; }
};

TEST_F(Timers, AHandlerStopsItsOwnTimerAndStartsAnother) {
    for (bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "repeating" : "one-shot");
        Alive token;
        int runs = 0;
        bool aliveAfterStop = false;
        start(10, [&, token](TimerEvent& event) {
            ++runs;
            app.stopTimer(event.id);
            app.stopTimer(event.id);
            aliveAfterStop = token.alive;
            start(30, [](TimerEvent&) { quitMainLoop(); }, false);
        }, repeat);
        ASSERT_TRUE(runEventLoop(10s));
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(aliveAfterStop);
    }
}

TEST_F(Timers, AHundredTimersAtOnceAllFire) {
    std::set<int64_t> fired;
    std::set<int64_t> ids;
    for (int index = 0; index < 100; ++index) {
        bool repeat = index % 2 == 0;
        ids.insert(start(10 * (1 + index % 5), [&, repeat](TimerEvent& event) {
            fired.insert(event.id);
            if (repeat) app.stopTimer(event.id);
            if (fired.size() == 100) quitMainLoop();
        }, repeat));
    }
    ASSERT_EQ(ids.size(), 100u) << "each timer has its own identifier";
    ASSERT_TRUE(runEventLoop(10s));
    EXPECT_EQ(fired, ids);
}

// processEvents handles what waits and returns, however busy the timers:
// a timer due again within the call waits for the next one. Each handler
// stops its timer after fifty ticks, so that a call that did not return on
// its own would still end, having run a timer more than once.
TEST_F(Timers, ProcessEventsReturnsWhileTimersAreDueAgain) {
    const struct {
        const char* name;
        int timers;
        std::chrono::milliseconds handlerTakes;
    } cases[] = {{"a handler slower than its 10 ms interval", 1, 12ms}, {"a thousand 10 ms timers", 1000, 0ms}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::map<int64_t, int> ticksInTheCall;
        std::map<int64_t, int> ticks;
        bool inTheCall = false;
        int stopped = 0;
        for (int index = 0; index < row.timers; ++index) {
            start(10, [&](TimerEvent& event) {
                if (inTheCall) ++ticksInTheCall[event.id];
                // The work the handler does.
                auto busyUntil = std::chrono::steady_clock::now() + row.handlerTakes;
                while (std::chrono::steady_clock::now() < busyUntil) {
                }
                if (++ticks[event.id] == 50) {
                    app.stopTimer(event.id);
                    ++stopped;
                }
            });
        }
        // Until every timer is due, then one call.
        ASSERT_TRUE(test::pumpUntil([&] {
            MSG message{};
            return PeekMessageW(&message, pDefaultParentWindow, WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE;
        }));
        inTheCall = true;
        app.processEvents();
        inTheCall = false;
        int most = 0;
        for (const auto& [id, count] : ticksInTheCall) most = std::max(most, count);
        EXPECT_EQ(most, 1) << "the most ticks of one timer in one call";
        EXPECT_EQ(stopped, 0) << "timers that ran fifty times";
        for (int64_t id : started) app.stopTimer(id);
    }
}

// Every operation but app.queue belongs to the GUI thread: from another
// thread it raises, changes nothing, and the GUI thread goes on.
TEST_F(Timers, CallsOfTheGuiThreadFromAnotherThreadAreRefused) {
    int64_t id = start(1000, [](TimerEvent&) {});
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"app.startTimer()", [] { app.startTimer(10, [](TimerEvent&) {}); }},
        {"app.stopTimer()", [id] { app.stopTimer(id); }},
        {"app.processEvents()", [] { app.processEvents(); }},
        {"app.run()", [] { app.run(); }},
        {"app.quit()", [] { app.quit(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        std::string error;
        std::thread([&error, &call] { error = errorOf(call); }).join();
        EXPECT_EQ(error, std::string("'") + name +
                             "' was called from a thread other than the GUI thread. Other threads hand work to the "
                             "GUI thread with 'app.queue()'.");
    }
    EXPECT_EQ(pTimers.size(), 1u);
    EXPECT_TRUE(pTimers.contains(id));
    app.stopTimer(id);
}

TEST_F(Timers, RunningTheLoopFromAHandlerIsRefused) {
    std::string error;
    app.queue([&error] {
        error = errorOf([] { app.run(); });
        quitMainLoop();
    });
    ASSERT_TRUE(runEventLoop(10s));
    EXPECT_EQ(error, "'app.run()' is already running: a handler cannot run the event loop again.");
    // The loop that ended runs again.
    app.queue([] { quitMainLoop(); });
    EXPECT_TRUE(runEventLoop(10s));
}

TEST_F(Timers, TimersFireInsideAMessageBox) {
    int ticks = 0;
    int64_t id = start(20, [&](TimerEvent&) {
        if (++ticks == 3) boxClosedByTheTest = closeBox();
    });
    boxClosedByTheTest = false;
    ASSERT_TRUE(runMessageBox(10s));
    app.stopTimer(id);
    EXPECT_TRUE(boxClosedByTheTest);
    EXPECT_GE(ticks, 3);
}

// A repeating timer whose handler opens a message box is not run again from
// the box's loop, however many intervals pass while the box is open: the
// user would get a new box every tick. It runs again once its handler has
// returned.
TEST_F(Timers, ARepeatingTimerDoesNotRunAgainWhileItsHandlerRuns) {
    int entered = 0;
    int running = 0;
    int deepest = 0;
    int64_t id = start(10, [&](TimerEvent&) {
        ++entered;
        deepest = std::max(deepest, ++running);
        if (entered == 1) {
            // Another timer closes the box after five of its 20 ms ticks:
            // ten of this timer's intervals at least.
            int closerTicks = 0;
            int64_t closer = start(20, [&](TimerEvent&) {
                if (++closerTicks == 5) boxClosedByTheTest = closeBox();
            });
            boxClosedByTheTest = false;
            runMessageBox(10s);
            app.stopTimer(closer);
        } else {
            quitMainLoop();
        }
        --running;
    });
    ASSERT_TRUE(runEventLoop(10s));
    app.stopTimer(id);
    EXPECT_TRUE(boxClosedByTheTest);
    EXPECT_EQ(deepest, 1) << "the handler ran again inside its own message box";
    EXPECT_GE(entered, 2);
}

TEST_F(Timers, InvalidArgumentsAreRefusedAndChangeNothing) {
    struct Case {
        int64_t interval;
        const char* error;
    };
    for (auto [interval, error] : {
             Case{-1, "Invalid timer interval: -1 ms. An interval is a number of milliseconds from 0 to 2147483647."},
             Case{2147483648, "Invalid timer interval: 2147483648 ms. An interval is a number of milliseconds from 0 "
                              "to 2147483647."},
             Case{std::numeric_limits<int64_t>::min(),
                  "Invalid timer interval: -9223372036854775808 ms. An interval is a number of milliseconds from 0 to "
                  "2147483647."},
         }) {
        EXPECT_EQ(errorOf([&] { app.startTimer(interval, [](TimerEvent&) {}); }), error);
    }
    EXPECT_EQ(errorOf([] { app.startTimer(20, nullptr); }), "A timer needs a handler.");
    EXPECT_EQ(errorOf([] { app.queue(nullptr); }), "app.queue() needs a callable.");
    EXPECT_TRUE(pTimers.empty());
    // The longest interval is taken; nothing else was started.
    int64_t longest = start(2147483647, [](TimerEvent&) {});
    EXPECT_EQ(pTimers.size(), 1u);
    app.stopTimer(longest);
}

TEST_F(Timers, StoppingAnUnknownOrStoppedTimerDoesNothing) {
    int64_t id = start(1000, [](TimerEvent&) {});
    for (int64_t unknown : {int64_t{0}, int64_t{-1}, id + 1000, std::numeric_limits<int64_t>::max()})
        EXPECT_NO_THROW(app.stopTimer(unknown)) << unknown;
    EXPECT_TRUE(pTimers.contains(id)) << "the running one is untouched";
    app.stopTimer(id);
    EXPECT_NO_THROW(app.stopTimer(id));
    EXPECT_FALSE(KillTimer(pDefaultParentWindow, UINT_PTR(id))) << "the system's timer went with it";
}

// Errors of timer handlers and queued calls reach run's error path; the
// loop then goes on, and so do the calls queued after the failing one.
TEST_F(Timers, HandlerErrorsReachRunsErrorPath) {
    std::vector<std::string> ran;
    start(10, [](TimerEvent&) { raiseError("raised by a timer"); }, false);
    for (const char* name : {"first", "failing", "third", "fourth"}) {
        app.queue([&ran, name] {
            ran.push_back(name);
            if (ran.size() == 2) raiseError("raised by a queued call");
        });
    }
    start(100, [](TimerEvent&) { quitMainLoop(); }, false);
    ASSERT_TRUE(runEventLoop(10s));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "failing", "third", "fourth"}));
    std::multiset<std::string> errors(errorsHandled.begin(), errorsHandled.end());
    EXPECT_EQ(errors, (std::multiset<std::string>{"raised by a queued call", "raised by a timer"}));
    errorsHandled.clear();
}

// Each worker queues its calls in bursts of a thousand and waits for the GUI
// thread to have run them all before the next: the loop goes idle between
// bursts, and the bursts of the four workers overlap.
constexpr int workerCount = 4;
constexpr int callsPerWorker = 10000;
constexpr int burst = 1000;

TEST_F(Timers, CallsFromFourThreadsAllRunInEachThreadsOrder) {
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        DWORD guiThread = GetCurrentThreadId();
        std::array<std::vector<int>, workerCount> received;
        std::array<std::atomic<int>, workerCount> ranOfWorker{};
        int total = 0;
        int offThread = 0;
        std::vector<std::thread> workers;
        for (int worker = 0; worker < workerCount; ++worker) {
            workers.emplace_back([&, worker] {
                auto giveUp = std::chrono::steady_clock::now() + 60s;
                for (int call = 0; call < callsPerWorker; ++call) {
                    app.queue([&, worker, call] {
                        received[worker].push_back(call);
                        ++ranOfWorker[worker];
                        if (GetCurrentThreadId() != guiThread) ++offThread;
                        if (++total == workerCount * callsPerWorker) loop.finish();
                    });
                    if (call % burst != burst - 1) continue;
                    while (ranOfWorker[worker] <= call && std::chrono::steady_clock::now() < giveUp)
                        std::this_thread::sleep_for(1ms);
                }
            });
        }
        boxClosedByTheTest = false;
        bool finished = loop.run(60s);
        for (auto& worker : workers) worker.join();
        ASSERT_TRUE(finished) << total << " calls ran";
        EXPECT_EQ(offThread, 0);
        std::vector<int> inOrder(callsPerWorker);
        for (int call = 0; call < callsPerWorker; ++call) inOrder[call] = call;
        for (int worker = 0; worker < workerCount; ++worker)
            EXPECT_TRUE(received[worker] == inOrder) << "worker " << worker << ": " << received[worker].size();
        if (loop.inABox) {
            EXPECT_TRUE(boxClosedByTheTest) << "the calls ran while the box was open";
        }
    }
}

// The wake-up messages that wait in this thread's queue, taken out and
// dispatched.
int dispatchWakeUps() {
    int wakeUps = 0;
    MSG message{};
    while (PeekMessageW(&message, pDefaultParentWindow, pRunQueuedCallsMessage, pRunQueuedCallsMessage, PM_REMOVE)) {
        ++wakeUps;
        DispatchMessageW(&message);
        pRethrowPendingError();
    }
    return wakeUps;
}

TEST_F(Timers, ABatchOfCallsPostsOneWakeUp) {
    int ran = 0;
    for (int batch = 1; batch <= 2; ++batch) {
        SCOPED_TRACE(batch);
        std::thread([&] {
            for (int call = 0; call < 1000; ++call) app.queue([&] { ++ran; });
        }).join();
        EXPECT_EQ(ran, (batch - 1) * 1000) << "nothing runs before the GUI thread handles its messages";
        EXPECT_EQ(dispatchWakeUps(), 1);
        EXPECT_EQ(ran, batch * 1000);
    }
}

TEST_F(Timers, ACallThatOpensAModalLoopKeepsTheOrder) {
    std::vector<int> order;
    app.queue([&] {
        order.push_back(1);
        // Queued while this call runs; the box's loop runs what follows.
        app.queue([&] {
            order.push_back(3);
            boxClosedByTheTest = closeBox();
        });
        runMessageBox(10s);
    });
    app.queue([&] { order.push_back(2); });
    boxClosedByTheTest = false;
    ASSERT_TRUE(test::pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(boxClosedByTheTest);
}

// Calls that keep coming until stopped, each updating a label: a call that
// queues the next, or workers each keeping a few thousand waiting. A flood
// the GUI thread never stops gives up after a while, so that a loop it
// starves still ends, and the test reads that it did.
struct FloodKind {
    const char* name;
    int workers;  // 0: a call that queues the next
};

const FloodKind floods[] = {{"a call that queues the next", 0}, {"eight threads queueing label updates", 8}};

class Flood {
public:
    Flood(const FloodKind& kind, std::shared_ptr<Label> label)
        : fLabel(std::move(label)), fGiveUp(std::chrono::steady_clock::now() + 20s) {
        if (kind.workers == 0) {
            queueNext();
            return;
        }
        for (int worker = 0; worker < kind.workers; ++worker) {
            fWorkers.emplace_back([this] {
                while (going()) {
                    // Paced so that the backlog stays bounded.
                    if (fWaiting > 4000) {
                        std::this_thread::sleep_for(1ms);
                        continue;
                    }
                    ++fWaiting;
                    app.queue([this] {
                        --fWaiting;
                        update();
                    });
                }
            });
        }
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;
    // Stopped, and every call of its queued so far run.
    ~Flood() {
        stop();
        EXPECT_TRUE(test::pumpUntil([this] { return fWaiting == 0; }, 60s));
    }

    void stop() {
        fStopped = true;
        for (auto& worker : fWorkers) worker.join();
        fWorkers.clear();
    }
    // Whether it stopped on its own, the GUI thread having not stopped it.
    bool gaveUp() const { return fGaveUp; }
    int ran() const { return fRan; }
    bool waiting() const { return fWaiting > 0; }

private:
    bool going() {
        if (fStopped) return false;
        if (std::chrono::steady_clock::now() < fGiveUp) return true;
        fGaveUp = true;
        return false;
    }
    void update() { fLabel->text(std::to_string(++fRan)); }
    void queueNext() {
        ++fWaiting;
        app.queue([this] {
            --fWaiting;
            update();
            if (going()) queueNext();
        });
    }

    std::shared_ptr<Label> fLabel;
    const std::chrono::steady_clock::time_point fGiveUp;
    std::atomic<bool> fStopped = false;
    std::atomic<bool> fGaveUp = false;
    std::atomic<int> fWaiting = 0;
    int fRan = 0;  // the GUI thread's
    std::vector<std::thread> fWorkers;
};

// While calls keep coming, a repeating timer ticks, typed keys reach the
// focused text box and a timer's quit ends the loop, all before the flood
// would give up; calls go on running meanwhile.
TEST_F(Timers, RealInputTimersKeysAndAQuitHaveTheirTurnWhileCallsKeepComing) {
    quitOnLastWindowClose = false;
    for (const auto& kind : floods) {
        SCOPED_TRACE(kind.name);
        auto window = newWindow("Calls keep coming");
        auto column = newLayoutContainer(Layout_Vertical);
        auto label = newLabel("0");
        auto box = newTextBox("");
        column->add(label);
        column->add(box);
        window->add(column);
        window->show();
        ASSERT_TRUE(test::focusForRealInput(test::handleOf(window), test::handleOf(box)));
        int ticks = 0;
        bool floodingAtQuit = false;
        int ranAtQuit = 0;
        {
            Flood flood(kind, label);
            int64_t ticker = start(100, [&](TimerEvent&) { ++ticks; });
            test::typeKeys(std::vector<test::KeyStroke>(10, test::keyA));
            int64_t quitter = start(50, [&](TimerEvent&) {
                if (ticks < 5 || box->text() != "aaaaaaaaaa") return;
                floodingAtQuit = !flood.gaveUp();
                ranAtQuit = flood.ran();
                quitMainLoop();
            });
            bool ended = runEventLoop(60s);
            bool gaveUp = flood.gaveUp();
            flood.stop();
            app.stopTimer(ticker);
            app.stopTimer(quitter);
            ASSERT_TRUE(ended);
            EXPECT_TRUE(floodingAtQuit) << "the ticks and keys came only once the calls stopped";
            EXPECT_FALSE(gaveUp) << "the loop ended only once the calls stopped";
            EXPECT_GE(ranAtQuit, 10) << "calls ran meanwhile";
        }
        EXPECT_GE(ticks, 5);
        EXPECT_EQ(box->text(), "aaaaaaaaaa");
        window->dispose();
    }
    quitOnLastWindowClose = true;
}

// processEvents runs one batch of calls, those queued before it began, and
// returns while more keep coming: a call that queues the next runs once per
// call.
TEST_F(Timers, ProcessEventsReturnsWhileCallsKeepComing) {
    for (const auto& kind : floods) {
        SCOPED_TRACE(kind.name);
        auto label = newLabel("0");
        Flood flood(kind, label);
        auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!flood.waiting() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(flood.waiting());
        for (int call = 1; call <= 3; ++call) {
            SCOPED_TRACE(call);
            int before = flood.ran();
            app.processEvents();
            EXPECT_FALSE(flood.gaveUp()) << "processEvents returned only once the calls stopped coming";
            if (kind.workers == 0) {
                EXPECT_EQ(flood.ran(), before + 1);
                continue;
            }
            // Workers starved of the processor (a loaded machine) may have
            // queued nothing since the last batch: the next call that finds
            // their calls runs them, and returns as well.
            auto deadline = std::chrono::steady_clock::now() + 10s;
            while (flood.ran() == before && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
                app.processEvents();
            }
            EXPECT_GT(flood.ran(), before);
            EXPECT_FALSE(flood.gaveUp()) << "processEvents returned only once the calls stopped coming";
        }
    }
}

TEST(QueueAtExit, CallsLeftQueuedAreDroppedAndLaterOnesAreHarmless) {
    auto result = test::runChild(test::windowsPath(QUEUE_AT_EXIT_EXE), {}, {}, 30s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(test::withoutCarriageReturns(result.standardOutput), "ending\n");
    EXPECT_EQ(result.standardError, "");
}

// A program keeping its window and controls in globals, the window still
// open when main returns: they go after the toolkit's own statics would.
TEST(ProgramEnd, ControlsKeptInGlobalsEndCleanly) {
    auto result = test::runChild(test::windowsPath(CONTROLS_IN_GLOBALS_EXE), {}, {}, 30s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(result.standardError, "");
}

// The last reference to a control or window let go on a worker thread: the
// process goes on, the worker leaves the GUI thread's windows alone, and the
// GUI thread destroys them at its next turn (the helper's output).
TEST(ProgramEnd, WhatAWorkerDropsLastIsDestroyedOnTheGuiThread) {
    struct Case {
        const char* dropped;
        const char* output;
    };
    const Case cases[] = {
        {"parked-button", "kept\ndestroyed\ndone\n"},
        {"unplaced-button", "kept\ndestroyed\ndone\n"},
        {"tool-bar", "kept\ndestroyed\ndone\n"},
        {"column-with-a-text-box", "kept\ndestroyed\ndone\n"},
        {"button-of-a-disposed-window", "done\n"},
        {"disposed-window", "done\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.dropped);
        auto result = test::runChild(test::windowsPath(DROPPED_OFF_THREAD_EXE), {row.dropped}, {}, 30s);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_EQ(test::withoutCarriageReturns(result.standardOutput), row.output);
        EXPECT_EQ(result.standardError, "");
    }
}

}  // namespace
}  // namespace orvo

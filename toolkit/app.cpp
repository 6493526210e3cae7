#include "app.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "call_trace.h"
#include "container.h"
#include "control.h"
#include "frame.h"
#include "gui_thread_owned.h"
#include "platform.h"
#include "value_range.h"
#include "window.h"

namespace orvo {

App app;

std::vector<std::shared_ptr<Window>> windowList;
bool quitOnLastWindowClose = true;
bool lastWindowQuitPending = false;
std::function<void()> fErrorHandler;
std::string fDefaultFontFamily;
double fDefaultFontSize = 15.0;
Color fDefaultTextColor;
Color fDefaultBackgroundColor;
int64_t fSystemDpi = 96;
int64_t fScrollbarSize = -1;
std::unordered_map<int64_t, TimerEntry> pTimers;

namespace {

std::thread::id guiThread;
// Whether app.run() is running: a handler cannot run the loop again.
bool loopRunning = false;

std::exception_ptr handledError;
// The default handler's report of an error that ends the program is open:
// no timer runs from its loop (one that raised would raise again, at every
// tick, until the report is closed).
bool endingForAnError = false;
// What the loop's last quit carried.
int64_t lastExitCode = 0;

// Identifiers are never reused, so a stopped timer's late tick finds nothing.
int64_t lastTimerId = 0;
constexpr int64_t maxTimerInterval = 2147483647;

// The control, its container's frame, and everything inside, depth first.
template <class Visit>
void visitTree(const std::shared_ptr<Control>& control, Visit visit) {
    visit(*control);
    if (auto container = std::dynamic_pointer_cast<Container>(control); container && container->frame())
        visit(*container->frame());
    for (const auto& child : control->childControls()) visitTree(child, visit);
}

// Applies a changed default to every control of every window that still
// follows the default; controls with their own value keep it.
template <class Visit>
void forEachControlInWindows(Visit visit) {
    // Copy: a setter may dispatch messages whose handlers change the list.
    auto windows = windowList;
    for (const auto& window : windows) {
        if (auto control = window->control()) visitTree(control, visit);
    }
}

void updateTextColor(Control& control) {
    if (control.fTextColor.followsDefault() && control.textColor() != fDefaultTextColor)
        control.setTextColor(fDefaultTextColor);
}

void updateBackgroundColor(Control& control) {
    if (control.fBackgroundColor.followsDefault() && control.backgroundColor() != fDefaultBackgroundColor)
        control.setBackgroundColor(fDefaultBackgroundColor);
}

void updateFontFamily(Control& control) {
    if (control.fFontFamily.followsDefault() && control.fontFamily() != fDefaultFontFamily)
        control.setFontFamily(fDefaultFontFamily);
}

std::string messageOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

}  // namespace

void raiseError(const std::string& message) { throw Exception(message); }

void initToolkitGlobals() {
    fErrorHandler = nullptr;
    windowList.clear();
    fDefaultFontFamily.clear();
    pTimers = std::unordered_map<int64_t, TimerEntry>(64);
}

int64_t scaleToDpi(int64_t value) { return value * fSystemDpi / 96; }

double scaleToDpi(double value) { return static_cast<double>(fSystemDpi) * value / 96.0; }

std::string App::defaultFontFamily() { return fDefaultFontFamily; }

void App::defaultFontFamily(const std::string& family) {
    fDefaultFontFamily = family;
    forEachControlInWindows(updateFontFamily);
}

double App::defaultFontSize() { return fDefaultFontSize; }

Color App::defaultTextColor() { return fDefaultTextColor; }

void App::defaultTextColor(Color color) {
    fDefaultTextColor = color;
    forEachControlInWindows(updateTextColor);
}

void App::defaultBackgroundColor(Color color) {
    fDefaultBackgroundColor = color;
    forEachControlInWindows(updateBackgroundColor);
}

void settleGuiThread() { guiThread = std::this_thread::get_id(); }

void deleteOnGuiThread(void* object, void (*deleteObject)(void*)) noexcept {
    if (guiThread == std::thread::id{} || guiThread == std::this_thread::get_id()) {
        deleteObject(object);
        return;
    }
    try {
        queueCall([object, deleteObject] { deleteObject(object); });
    } catch (...) {
        // Out of memory: the object stays, its windows with it.
    }
}

void requireGuiThread(const char* call) {
    if (guiThread == std::thread::id{} || guiThread == std::this_thread::get_id()) return;
    raiseError(std::string("'") + call +
               "' was called from a thread other than the GUI thread. Other threads hand work to the GUI thread "
               "with 'app.queue()'.");
}

int64_t App::startTimer(int64_t intervalMs, std::function<void(TimerEvent&)> handler, bool repeat) {
    requireGuiThread("app.startTimer()");
    if (intervalMs < 0 || intervalMs > maxTimerInterval)
        raiseError("Invalid timer interval: " + std::to_string(intervalMs) +
                   " ms. An interval is a number of milliseconds from 0 to 2147483647.");
    if (!handler) raiseError("A timer needs a handler.");
    int64_t id = lastTimerId + 1;
    startNativeTimer(id, intervalMs);
    lastTimerId = id;
    pTimers.emplace(id, TimerEntry{std::move(handler), nullptr, repeat});
    return id;
}

void App::stopTimer(int64_t id) {
    requireGuiThread("app.stopTimer()");
    if (pTimers.erase(id) == 0) return;
    stopNativeTimer(id);
}

namespace {

// Marks a repeating timer's handler as running until it returns or raises.
// The entry is looked up again at the end: the handler may have stopped the
// timer.
class RunningTimer {
public:
    explicit RunningTimer(int64_t id) : fId(id) { pTimers.at(id).running = true; }
    ~RunningTimer() {
        if (auto entry = pTimers.find(fId); entry != pTimers.end()) entry->second.running = false;
    }
    RunningTimer(const RunningTimer&) = delete;
    RunningTimer& operator=(const RunningTimer&) = delete;

private:
    int64_t fId;
};

}  // namespace

void fireTimer(int64_t id) {
    auto entry = pTimers.find(id);
    if (entry == pTimers.end() || endingForAnError) return;
    // A handler that opens a modal loop (a message box, a file dialog) would
    // be run again from it at every tick: a tick while it runs is dropped.
    if (entry->second.running) return;
    // A copy: stopping the timer inside its handler destroys the entry.
    auto handler = entry->second.timerProc;
    TimerEvent event{id};
    if (!entry->second.repeat) {
        app.stopTimer(id);
        handler(event);
        return;
    }
    RunningTimer running(id);
    handler(event);
}

void App::queue(std::function<void()> call) {
    if (!call) raiseError("app.queue() needs a callable.");
    queueCall(std::move(call));
}

void App::quit(int64_t exitCode) {
    requireGuiThread("app.quit()");
    quitMainLoop(static_cast<int>(checkInt32Range(exitCode)));
}

int64_t App::exitCode() { return lastExitCode; }

void App::run() {
    requireGuiThread("app.run()");
    if (loopRunning) raiseError("'app.run()' is already running: a handler cannot run the event loop again.");
    loopRunning = true;
    struct LoopEnd {
        ~LoopEnd() { loopRunning = false; }
    } loopEnd;
    TraceFrame frame;
    for (;;) {
        std::exception_ptr error;
        try {
            lastExitCode = runMainLoop();
            lastWindowQuitPending = false;
            return;
        } catch (...) {
            error = std::current_exception();
        }
        // Handled outside the catch so that the loop can start again cleanly.
        handledError = error;
        handleException();
        handledError = nullptr;
    }
}

std::exception_ptr currentError() { return handledError; }

void handleException() {
    TraceFrame frame;
    if (fErrorHandler) {
        fErrorHandler();
        return;
    }
    defaultExceptionHandler();
}

void defaultExceptionHandler() {
    TraceFrame frame;
    std::string text = messageOf(handledError) + "\r\n\r\n" + renderCallTrace();
    endingForAnError = true;
    try {
        alert(nullptr, text, "Error");
    } catch (...) {
        // A second error raised while the report is open: the process ends
        // for the first one anyway.
    }
    // The stream turns each line feed into CR LF on Windows; writing the
    // report's CR LF pairs as plain line feeds keeps them single.
    std::string line = "Error: unhandled exception: " + text + "\n";
    for (auto at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) line.erase(at, 1);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    // A program that failed does not report success to whoever started it.
    std::_Exit(1);
}

}  // namespace orvo

// The application object: initialisation, the event loop, timers and calls
// from other threads, the style defaults every control starts from, DPI
// scaling and the toolkit's one error kind.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "types.h"

namespace orvo {

// The toolkit's single error kind.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void raiseError(const std::string& message);

class App {
public:
    virtual ~App() = default;

    // Must run once, before the first window is created.
    virtual void init();
    // Runs the event loop until the last window is disposed (when
    // quitOnLastWindowClose is set); an error escaping a handler goes to
    // handleException.
    virtual void run();
    // Handles the messages already queued and returns without waiting.
    virtual void processEvents();
    // Ends the event loop once the message being handled returns, whatever
    // windows are open; run() then returns and exitCode() is exitCode.
    virtual void quit(int64_t exitCode = 0);
    // The code the last quit gave; 0 until then, and when the loop ended
    // because the last window went.
    virtual int64_t exitCode();

    // Runs handler on the GUI thread every intervalMs milliseconds (0 to
    // 2147483647; the system fires at most every 10 ms), or once when repeat
    // is false, until stopTimer. Returns the timer's identifier: positive and
    // never reused within the process. The handler's errors take the same
    // path as any handler's.
    virtual int64_t startTimer(int64_t intervalMs, std::function<void(TimerEvent&)> handler, bool repeat = true);
    // Stopping an unknown or already stopped identifier does nothing; a
    // handler may stop its own timer.
    virtual void stopTimer(int64_t id);
    // The one operation open to every thread: runs call on the GUI thread
    // soon (also inside a message box or a window drag), in the order each
    // thread queued its calls. Calls still queued when the process ends
    // never run.
    virtual void queue(std::function<void()> call);

    virtual std::string defaultFontFamily();
    virtual void defaultFontFamily(const std::string& family);
    virtual double defaultFontSize();
    virtual Color defaultTextColor();
    virtual void defaultTextColor(Color color);
    // Controls read fDefaultBackgroundColor directly; there is no getter.
    virtual void defaultBackgroundColor(Color color);
};

extern App app;

// Process-wide toolkit state; everything lives on the one GUI thread.
extern std::vector<std::shared_ptr<Window>> windowList;
// Default true: disposing the last window ends the event loop.
extern bool quitOnLastWindowClose;
// The last window's dispose asked the loop to end, and no loop has ended
// since: a window made meanwhile withdraws the quit.
extern bool lastWindowQuitPending;
extern std::function<void()> fErrorHandler;
extern std::string fDefaultFontFamily;
extern double fDefaultFontSize;
extern Color fDefaultTextColor;
extern Color fDefaultBackgroundColor;
extern int64_t fSystemDpi;
extern int64_t fScrollbarSize;
extern std::unordered_map<int64_t, TimerEntry> pTimers;

// The toolkit's module initialiser, run once during start-up before the
// program's own code.
void initToolkitGlobals();

// Scale a pixel value given for 96 DPI to the system DPI.
int64_t scaleToDpi(int64_t value);
double scaleToDpi(double value);

// The error path of run; not for programs. While an error is being handled,
// currentError() returns it (an installed fErrorHandler may rethrow it).
// Without a handler the error is shown in a box titled "Error", written to
// standard output with the call trace, and the process ends with exit code 1.
void handleException();
[[noreturn]] void defaultExceptionHandler();
std::exception_ptr currentError();

// The thread calling app.init() is the GUI thread; every operation but
// app.queue belongs to it. requireGuiThread raises, naming call, on any
// other thread once there is a GUI thread.
void settleGuiThread();
void requireGuiThread(const char* call);

// A tick of the timer id, from the backend on the GUI thread; not for
// programs. A stopped timer's late tick does nothing.
void fireTimer(int64_t id);

// A modal message box with one OK button; window may be null (no owner).
void alert(const std::shared_ptr<Window>& window, const std::string& message, const std::string& title);

}  // namespace orvo

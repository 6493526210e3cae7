// Lets an error escape, for the tests of the process-ending paths.
//   unhandled_error handler              a handler dispatched by the event loop raises
//   unhandled_error before-loop          the main routine raises before run
//   unhandled_error init-before-binding  app.init without the system functions bound
//   unhandled_error control-before-init  a control made before app.init
//   unhandled_error two-errors           two handlers of one message raise
//   unhandled_error quit-3               a handler ends the loop with app.quit(3), no error
//   unhandled_error throwing-timer       a repeating timer's handler raises; writes "tick" each
//                                        run; another timer closes the error box after 20 ticks
//                                        seen with the box open
#include <cstdio>
#include <string>

#include <orvo.h>

#include "error_bridge.h"
#include "system_functions.h"

namespace {

void CALLBACK raiseFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    orvo::pGuard(0, [] {
        orvo::raiseError("raised by a handler");
        return 0;
    });
}

void CALLBACK raiseTwiceFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    for (const char* text : {"raised by a handler", "raised by a second handler"})
        orvo::pGuard(0, [text] {
            orvo::raiseError(text);
            return 0;
        });
}

// The error report, once it is open.
HWND errorBox() { return FindWindowW(L"#32770", L"Error"); }

void startThrowingTimers() {
    orvo::app.startTimer(10, [](orvo::TimerEvent&) {
        std::puts("tick");
        std::fflush(stdout);
        orvo::raiseError("raised by a timer");
    });
    orvo::app.startTimer(10, [seen = 0](orvo::TimerEvent&) mutable {
        HWND box = errorBox();
        if (box && ++seen == 20) PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    orvo::TraceFrame frame;
    std::string mode = argc > 1 ? argv[1] : "handler";
    if (mode != "init-before-binding") orvo::bindSystemFunctions();
    orvo::initToolkitGlobals();
    return orvo::runProgram([&] {
        if (mode == "control-before-init") orvo::newButton("too early");
        orvo::app.init();
        if (mode == "before-loop") orvo::raiseError("raised before the loop");
        if (mode == "quit-3")
            orvo::app.queue([] { orvo::app.quit(3); });
        else if (mode == "throwing-timer")
            startThrowingTimers();
        else
            SetTimer(nullptr, 0, 0, mode == "two-errors" ? raiseTwiceFromTimer : raiseFromTimer);
        orvo::app.run();
    });
}
